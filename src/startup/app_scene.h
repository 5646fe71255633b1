#pragma once

#include <filesystem>

namespace startup {

// What the scene set-up needs from the command line.
struct AppSceneOptions {
    // The index from the packaged asset folder (--packaged).
    bool isLoadingPackagedCatalogue = false;
    // The ad settings asset: settings/ads.json of the asset folder when empty (--ads-settings).
    std::filesystem::path adsSettingsFile;
    // Tap sounds and particles (off in tests that count frames or sounds).
    bool isWithTapEffects = true;
};

// The start scene, in this order: the camera and the page canvases, one pool and creator per
// page class, the ads controller with its blocking layer, the back-key controller, the tap
// effects and the application starter. Every component is created here, before the first frame,
// so every page class has its pool before the starter's first-frame hook runs.
class AppScene {
public:
    static constexpr int BlockingLayerSortingOrder = 20000;

    // std::runtime_error naming the file when a settings asset cannot be read.
    static void Build(const AppSceneOptions& options);
    // Lets the page stack's interstitial requests reach the ads facade (Build does it).
    static void ConnectInterstitials();
    // As the program ends, in this order: the first ad network's stand-in calls back from its
    // own thread, so it finishes first; the pages are forgotten; the scene's textures go before
    // the renderer they were uploaded to.
    static void TearDown();
};

}  // namespace startup
