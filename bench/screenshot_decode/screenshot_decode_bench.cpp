// The addon page opened for an item with 8 screenshots of 1920 × 1080 (JPEG, as the content
// bucket holds them) served by nginx on loopback, headless at 540 × 960 (or the size given)
// through the app's own frame host: every frame's work is timed, from the frame's start to its
// present, from the page's first frame until all eight pictures show. Not counted: the host's
// wait for something to do and its pause that keeps to about 60 frames a second.
// The downloads run on the network thread and the decoding on workers; the frame thread polls,
// uploads the decoded pictures and draws. Its peer, in the same run, is the same page with eight
// 192 × 108 screenshots, so the difference is what the large pictures cost the frame thread.
//
//   bench_screenshot_decode --prepare DIR          writes the two items' files under DIR
//   bench_screenshot_decode --bucket-url URL [--size WxH]
//                                                  runs both (the bucket served from DIR)
//
// Prints "figure NAME VALUE UNIT" lines, the headline (the longest frame's work with the large
// pictures) last; with --size, the names carry the size (decode_1080x2400_...).
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ads_controller.h"
#include "ads/general_ad_settings.h"
#include "app/canvas_creator.h"
#include "app/canvas_for_page.h"
#include "app/canvas_pool.h"
#include "app/page_stack.h"
#include "app/ui_base_page.h"
#include "app/ui_pages_controller.h"
#include "catalogue/addon_page_data_from_server.h"
#include "catalogue/addon_page_data_keys.h"
#include "catalogue/bucket_data.h"
#include "engine/automation/app_host.h"
#include "engine/core/log.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "pages/addon_page/addon_page.h"
#include "pages/addons_list/browse_pages_scene.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/memory_stored_settings.h"
#include "platform/storage/stored_settings.h"
#include "widgets/page_style.h"
#include "widgets/ui_sprites.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::scene::SceneObject;

constexpr int kScreenshots = 8;

struct PictureSet {
    const char* name;
    int width;
    int height;
};
constexpr PictureSet kLarge{"large", 1920, 1080};
constexpr PictureSet kSmall{"small", 192, 108};

// A picture with detail everywhere (gradients and ripples), so that it compresses and decodes
// like a real screenshot rather than a flat colour.
bool WritePicture(const fs::path& path, int width, int height, int seed) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        return false;
    }
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            const double v = static_cast<double>(y) / height;
            const double ripple = std::sin((u * 37 + v * 23 + seed) * 3.1) * 0.5 + 0.5;
            row[3 * x] = static_cast<uint8_t>(255 * u);
            row[3 * x + 1] = static_cast<uint8_t>(255 * ripple);
            row[3 * x + 2] = static_cast<uint8_t>(255 * v * (1 - ripple * 0.5));
        }
    }
    fs::create_directories(path.parent_path());
    const bool isSaved = IMG_SaveJPG(surface, path.c_str(), 90) == 0;
    SDL_FreeSurface(surface);
    return isSaved;
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

int Prepare(const fs::path& root) {
    for (const PictureSet& set : {kLarge, kSmall}) {
        const fs::path folder = root / "v12" / "bench" / set.name;
        WriteText(folder / "name.json", R"({"Name": [{"Language": 10, "Item": "Bench"}]})");
        WriteText(folder / "description.json",
                  R"({"Description": [{"Language": 10, "Item": "Eight screenshots."}],)"
                  R"( "Versions": "1.20"})");
        for (int i = 0; i < kScreenshots; ++i) {
            if (!WritePicture(folder / "scr" / (std::to_string(i) + ".jpg"), set.width, set.height,
                              i)) {
                std::fprintf(stderr, "cannot write a picture: %s\n", IMG_GetError());
                return 1;
            }
        }
    }
    return 0;
}

// The item of one picture set, its keys pointing into `keys`.
std::unique_ptr<catalogue::AddonPageData> Item(const PictureSet& set,
                                               std::vector<std::string>& keys) {
    const std::string folder = std::string("v12/bench/") + set.name + "/";
    keys.reserve(kScreenshots + 4);
    auto key = [&](std::string text) -> std::string_view {
        keys.push_back(std::move(text));
        return keys.back();
    };
    catalogue::AddonPageDataKeys links;
    links.AddonNameFileKey = key(folder + "name.json");
    links.DescriptionKey = key(folder + "description.json");
    links.PreviewImageKey = key(folder + "scr/0.jpg");
    links.AddonKey = key(folder + "name.json");
    for (int i = 0; i < kScreenshots; ++i) {
        links.ImageKeys.push_back(key(folder + "scr/" + std::to_string(i) + ".jpg"));
    }
    return std::make_unique<catalogue::AddonPageDataFromServer>(links,
                                                                catalogue::RewardAdType::InterAd);
}

// The app's page canvases and the browsing pages' pools, ads off.
void BuildScene() {
    SceneObject& cameraObject = SceneObject::Create("PageCamera");
    auto& camera = cameraObject.AddComponent<engine::ui::CanvasCamera>();
    SceneObject& canvases = SceneObject::Create("PageCanvases");
    auto& canvasPool = canvases.AddComponent<app::CanvasPool>();
    auto& creator = canvases.AddComponent<app::CanvasCreator>();
    creator.cameraForCanvas = &camera;
    creator.canvasTemplate = [](SceneObject* parent) -> SceneObject& {
        SceneObject& canvas = SceneObject::Create("PageCanvas", parent);
        canvas.AddComponent<engine::ui::Canvas>();
        canvas.AddComponent<engine::ui::CanvasScaler>().referenceResolution = {
            widgets::PageStyle::ReferenceWidth, widgets::PageStyle::ReferenceHeight};
        canvas.AddComponent<app::CanvasForPage>();
        return canvas;
    };
    pages::addons_list::BrowsePagesScene::Build(canvasPool);
    ads::GeneralAdSettings settings;
    settings.admobSettingParameters.isEnabled = false;
    settings.tesselAdsSettingParameters.isEnabled = false;
    SceneObject::Create("AdsController").AddComponent<ads::AdsController>(settings);
    SceneObject::Create("UIPagesController").AddComponent<app::UIPagesController>();
}

bool AreAllShown(const pages::addon_page::AddonPage& page) {
    const auto& images = page.ElementsContainer().Images();
    return images.size() == kScreenshots &&
           std::all_of(images.begin(), images.end(), [](const auto* image) {
               return image->template GetComponent<engine::ui::Image>()->Sprite() != nullptr;
           });
}

struct Run {
    std::vector<double> frameMs;
    double seconds = 0;
    bool isComplete = false;
};

// Opens the page for the item and times every frame until its pictures show, then closes it.
Run Measure(engine::automation::AppHost& host, catalogue::AddonPageData& item) {
    app::PageStack& stack = app::PageStack::MainPageStack();
    auto page = std::make_shared<pages::addon_page::AddonPage>(stack);
    page->SetData(item);
    stack.ShowPageLast(page);
    Run run;
    const auto start = Clock::now();
    while (!AreAllShown(*page) && Clock::now() - start < std::chrono::seconds(30)) {
        host.RunOneFrame();
        run.frameMs.push_back(host.LastFrameWorkSeconds() * 1000);
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.isComplete = AreAllShown(*page);
    stack.HideLastPage();
    // Until the page is gone and the scene at rest: the host would wait for a reason after that.
    for (int i = 0; i < 600 && engine::scene::FrameLoop::Instance().IsFrameWanted(); ++i) {
        host.RunOneFrame();
    }
    return run;
}

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))];
}

int RunBench(const std::string& bucketUrl, int width, int height, const std::string& prefix) {
    const fs::path work =
        fs::temp_directory_path() / ("bench-screenshots-" + std::to_string(::getpid()));
    const char* assets = std::getenv("ADDON_ASSETS_DIR");
    platform::storage::AppFolders::Instance().Configure(
        {work / "cache", work / "data", assets != nullptr ? fs::path(assets) : fs::path("assets")});
    platform::storage::StoredSettings::SetInstance(
        std::make_unique<platform::storage::MemoryStoredSettings>());
    catalogue::BucketData::SetBucketUrl(bucketUrl);

    engine::automation::HostOptions options;
    options.isHeadless = true;
    options.width = width;
    options.height = height;
    engine::automation::AppHost host(options);
    std::string error;
    if (!host.Open(&error)) {
        std::fprintf(stderr, "cannot open the host: %s\n", error.c_str());
        return 1;
    }
    BuildScene();
    // The page's container is made on the first opening: not part of what is measured.
    std::vector<std::string> warmKeys;
    auto warm = Item(kSmall, warmKeys);
    Measure(host, *warm);

    std::vector<std::string> largeKeys;
    std::vector<std::string> smallKeys;
    auto large = Item(kLarge, largeKeys);
    auto small = Item(kSmall, smallKeys);
    fs::remove_all(work / "cache");
    Run smallRun = Measure(host, *small);
    Run largeRun = Measure(host, *large);

    app::PageStack::ResetMainPageStack();
    app::UIBasePage::ForgetPagesAwaitingDisposal();
    engine::scene::Scene::Instance().Clear();
    widgets::UiSprites::Release();
    std::error_code ignored;
    fs::remove_all(work, ignored);
    if (!smallRun.isComplete || !largeRun.isComplete) {
        std::fprintf(stderr, "the pictures did not all show within 30 s\n");
        return 1;
    }
    auto longest = [](const Run& run) {
        return *std::max_element(run.frameMs.begin(), run.frameMs.end());
    };
    const char* p = prefix.c_str();
    std::printf("figure %s_small_longest_frame_work_ms %.2f ms\n", p, longest(smallRun));
    std::printf("figure %s_small_seconds_until_shown %.3f s\n", p, smallRun.seconds);
    std::printf("figure %s_frame_work_p50_ms %.2f ms\n", p, Percentile(largeRun.frameMs, 0.5));
    std::printf("figure %s_frame_work_p99_ms %.2f ms\n", p, Percentile(largeRun.frameMs, 0.99));
    std::printf("figure %s_frames_until_shown %zu frames\n", p, largeRun.frameMs.size());
    std::printf("figure %s_seconds_until_shown %.3f s\n", p, largeRun.seconds);
    std::printf("figure %s_longest_frame_work_ms %.2f ms\n", p, longest(largeRun));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::core::Log::SetMinimumLevel(engine::core::LogLevel::Error);
    if (args.size() == 2 && args[0] == "--prepare") {
        return Prepare(args[1]);
    }
    int width = 540;
    int height = 960;
    std::string prefix = "decode";
    if (args.size() == 4 && args[2] == "--size" &&
        std::sscanf(args[3].c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
        prefix = "decode_" + args[3];
        args.resize(2);
    }
    if (args.size() == 2 && args[0] == "--bucket-url") {
        return RunBench(args[1], width, height, prefix);
    }
    std::fprintf(stderr,
                 "usage: bench_screenshot_decode --prepare DIR\n"
                 "       bench_screenshot_decode --bucket-url URL [--size WxH]\n");
    return 2;
}
