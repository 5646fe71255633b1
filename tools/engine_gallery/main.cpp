// engine-gallery: every widget of the engine on one scrolling page, in a window or headless,
// optionally driven by automation commands.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/automation/app_host.h"
#include "engine/automation/host_options.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene.h"
#include "tools/engine_gallery/gallery_page.h"

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: engine-gallery [--headless] [--window WxH] [--automation FILE|-]\n"
           "                      [--assets-dir DIR] [--help]\n\n"
        << engine::automation::HostOptions::Usage()
        << "  --assets-dir DIR      the packaged asset folder (default: $ADDON_ASSETS_DIR or\n"
           "                        the source tree's assets/)\n"
           "  --help                this text\n";
}

// The environment variable is only the fallback for a run without --assets-dir, which main applies
// afterwards and which therefore wins.
std::filesystem::path DefaultAssetsDir() {
    if (const char* fromEnvironment = std::getenv("ADDON_ASSETS_DIR")) {
        return fromEnvironment;
    }
    return ADDON_DEFAULT_ASSETS_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::automation::HostOptions options;
    options.title = "Engine Gallery";
    std::string error;
    // Consume takes the host's own options out of args, so whatever remains must be one of this
    // tool's options or an error. Bad usage exits with 2, a host that fails to open with 1.
    if (!options.Consume(args, &error)) {
        std::cerr << "engine-gallery: " << error << "\n";
        PrintUsage(std::cerr);
        return 2;
    }
    std::filesystem::path assetsDir = DefaultAssetsDir();
    // Arguments are read left to right and the first decisive one ends the run: an unknown option
    // before --help gives the error, not the help.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            PrintUsage(std::cout);
            return 0;
        }
        // The name needs a value after it. As the last argument it fails this test and is reported
        // below as an unknown option.
        if (args[i] == "--assets-dir" && i + 1 < args.size()) {
            assetsDir = args[++i];
            continue;
        }
        std::cerr << "engine-gallery: unknown option '" << args[i] << "'\n";
        PrintUsage(std::cerr);
        return 2;
    }

    // Declared before the sprites, so it is destroyed after them, since locals go in reverse
    // order.
    engine::automation::AppHost host(options);
    if (!host.Open(&error)) {
        std::cerr << "engine-gallery: " << error << "\n";
        return 1;
    }
    std::string spriteErrors;
    // Missing pictures or sound are reported but do not stop the program; only the host is
    // essential.
    engine::render::SpriteLibrary sprites =
        engine::render::SpriteLibrary::Load(assetsDir / "ui", &spriteErrors);
    if (!spriteErrors.empty()) {
        std::cerr << "engine-gallery: some pictures are missing; drawing plain shapes:\n"
                  << spriteErrors << "\n";
    }
    // Without a sound device the gallery goes on silently (the audio system says so once).
    engine::audio::AudioSystem::Instance().Open();
    std::string soundError;
    engine::audio::AudioClipPtr tapSound =
        engine::audio::AudioClip::Load(assetsDir / "sounds" / "tap.wav", &soundError);
    if (!tapSound) {
        std::cerr << "engine-gallery: no tap sound: " << soundError << "\n";
    }
    // The clip may be null here; TapEffect tests for that before it plays.
    tools::engine_gallery::GalleryPage::Build(sprites, std::move(tapSound));
    int exitCode = host.Run();
    // The scene's textures go before the renderer they were uploaded to.
    engine::scene::Scene::Instance().Clear();
    // Closed only after the scene is cleared, so no component that holds an audio source outlives
    // the open audio system.
    engine::audio::AudioSystem::Instance().Close();
    return exitCode;
}
