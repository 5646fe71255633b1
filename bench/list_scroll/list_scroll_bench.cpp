// The app's own addons list over real catalogue records, headless at 540 × 960 with drawing:
// the whole app scene is built as the program builds it, its start road fetches the catalogue
// index from the bucket given (nginx, see bench/list-scroll.sh), the automation opens the list,
// and the list is flung down (press, eight moves, release, one frame each, then 20 frames of
// glide) until its end or kFlings flings, then back up the same way. The cards fetch their names
// and previews as they come into view, as in the app.
//
// Measured per frame of the flings: the frame's whole work (updates, layout, drawing). Also the
// cards passed, and the resident memory once the list is open and after the flings, from before
// the scene was built: the records, the index and the loaders of what was shown are all in it.
//
//   bench_list_scroll --bucket-url URL --cache-dir DIR --data-dir DIR --log-file FILE --label L
// Prints "figure NAME_L VALUE UNIT" lines, the 99th percentile of the frame work last.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/page_stack.h"
#include "app/ui_base_page.h"
#include "catalogue/addon_page_data_storage.h"
#include "catalogue/bucket_data.h"
#include "engine/automation/app_host.h"
#include "engine/automation/automation_runner.h"
#include "engine/automation/command_source.h"
#include "engine/automation/scene_query.h"
#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "pages/addons_list/addons_list_dynamic_scroll_rect.h"
#include "platform/ads_sdk/admob_event_thread.h"
#include "platform/ads_sdk/house_ad_library.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/stored_settings.h"
#include "startup/app_scene.h"
#include "widgets/adaptive_scroll_rect_for_pivot.h"
#include "widgets/ui_sprites.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::automation::AutomationRunner;
using engine::automation::CommandSource;

constexpr double kFrameTime = 1.0 / 60.0;
constexpr int kDragPixels = 640;
constexpr int kGlideFrames = 20;
constexpr int kFlings = 150;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    auto at = static_cast<size_t>(q * static_cast<double>(values.size() - 1));
    return values[at];
}

class Run {
public:
    // Runs frames with the script until it ends; false when it failed.
    bool Script(std::vector<std::string> lines, bool isMeasured) {
        AutomationRunner runner;
        runner.Attach(CommandSource::FromLines(std::move(lines)));
        int code = runner.RunWith([&] { Frame(isMeasured); }, 200000);
        if (code != 0) {
            std::fprintf(stderr, "list-scroll: %s\n", runner.FailureMessage().c_str());
        }
        return code == 0;
    }

    void Frame(bool isMeasured) {
        const auto start = Clock::now();
        engine::scene::FrameLoop::Instance().RunFrame(kFrameTime);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (isMeasured) {
            frameMs.push_back(ms);
        }
    }

    std::vector<double> frameMs;
};

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) {
        args[argv[i]] = argv[i + 1];
    }
    for (const char* needed :
         {"--bucket-url", "--cache-dir", "--data-dir", "--log-file", "--label"}) {
        if (args.count(needed) == 0) {
            std::fprintf(stderr,
                         "usage: bench_list_scroll --bucket-url URL --cache-dir DIR --data-dir DIR "
                         "--log-file FILE --label L\n");
            return 2;
        }
    }
    const std::string label = args["--label"];
    const double baseline = ResidentMegabytes();

    auto& folders = platform::storage::AppFolders::Instance();
    folders.Configure({args["--cache-dir"], args["--data-dir"], {}});
    engine::core::Log::SetFile(args["--log-file"]);
    engine::core::Log::SetMinimumLevel(engine::core::LogLevel::Error);
    engine::core::Analytics::SetFile(folders.DataFolder() / "analytics.jsonl");
    platform::ads_sdk::HouseAdLibrary::SetFolder(folders.AssetsFolder() / "ads");
    catalogue::BucketData::SetBucketUrl(args["--bucket-url"]);
    platform::storage::StoredSettings::Instance();

    engine::automation::HostOptions hostOptions;
    hostOptions.isHeadless = true;
    engine::automation::AppHost host(hostOptions);
    std::string error;
    if (!host.Open(&error)) {
        std::fprintf(stderr, "list-scroll: %s\n", error.c_str());
        return 1;
    }
    startup::AppScene::Build({});

    Run run;
    if (!run.Script({"tap-if AcceptButton 2", "wait ToAddonsButton 600", "tap ToAddonsButton",
                     "wait AddonsListCard_0 600", "frames 120"},
                    false)) {
        return 1;
    }
    auto found = engine::automation::SceneQuery::FindByName("AddonsScrollRect");
    auto* list =
        found ? found->object->GetComponent<pages::addons_list::AddonsListDynamicScrollRect>()
              : nullptr;
    if (list == nullptr || list->ScrollRect() == nullptr) {
        std::fprintf(stderr, "list-scroll: the list is not on screen\n");
        return 1;
    }
    const size_t records = catalogue::AddonPageDataStorage::Instance().Count();
    const double openMb = ResidentMegabytes();

    int flings = 0;
    int32_t furthest = 0;
    const auto started = Clock::now();
    for (int fling = 0; fling < kFlings && list->IsElementsToAddAtBottomExist(); ++fling) {
        if (!run.Script({"drag AddonsScrollRect 0 " + std::to_string(kDragPixels),
                         "frames " + std::to_string(kGlideFrames)},
                        true)) {
            return 1;
        }
        furthest = std::max(furthest, list->LastUsedIndex());
        ++flings;
    }
    for (int fling = 0; fling < kFlings && list->IsElementsToAddAtTopExist(); ++fling) {
        if (!run.Script({"drag AddonsScrollRect 0 -" + std::to_string(kDragPixels),
                         "frames " + std::to_string(kGlideFrames)},
                        true)) {
            return 1;
        }
        ++flings;
    }
    const bool isBackAtTop = !list->IsElementsToAddAtTopExist();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const double endMb = ResidentMegabytes();

    std::printf("# %s: %zu records, %d flings, %zu frames in %.1f s, furthest card %d, %s\n",
                label.c_str(), records, flings, run.frameMs.size(), seconds, furthest,
                isBackAtTop ? "back at the top" : "not back at the top");
    auto figure = [&](const char* name, double value, const char* unit) {
        std::printf("figure %s_%s %.4g %s\n", name, label.c_str(), value, unit);
    };
    figure("list_records", static_cast<double>(records), "records");
    figure("list_cards_passed", furthest + 1, "cards");
    figure("list_resident_open_mb", openMb - baseline, "MB");
    figure("list_resident_mb", endMb - baseline, "MB");
    figure("list_frame_p50_ms", Percentile(run.frameMs, 0.5), "ms");
    figure("list_frame_max_ms", Percentile(run.frameMs, 1.0), "ms");
    figure("list_frame_p99_ms", Percentile(run.frameMs, 0.99), "ms");

    startup::AppScene::TearDown();
    return 0;
}
