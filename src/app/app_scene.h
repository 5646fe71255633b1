#pragma once

#include <filesystem>

namespace app {

// What the scene set-up needs from the command line.
struct AppSceneOptions {
    // The index from the packaged asset folder (--packaged).
    bool isLoadingPackagedCatalogue = false;
    // The ad settings asset (settings/ads.json of the asset folder, or --ads-settings).
    std::filesystem::path adsSettingsFile;
};

// The start scene: the camera and canvas pool, one pool and creator per page class, the ads
// controller with its blocking layer, the back-key controller and the application starter.
// Every component is created here, before the first frame, so that every page class has its
// pool before the starter's first-frame hook runs.
class AppScene {
public:
    static void Build(const AppSceneOptions& options);
};

}  // namespace app
