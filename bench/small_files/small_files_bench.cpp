// Loads COUNT small files through FileLoader, all started in one frame, from a server given on
// the command line, with the frame loop paced at 60 frames per second as on a device; then the
// same with frames back to back, which shows the loaders' own overhead. Each mode runs REPEAT
// times into a fresh cache folder; the median run is printed:
//   paced seconds=S frames=F
//   unpaced seconds=S frames=F
// usage: bench_small_files BASE_URL KEY_PREFIX COUNT REPEAT CACHE_DIR
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/bucket_data.h"
#include "engine/core/synchronization_context.h"
#include "engine/scene/frame_loop.h"
#include "loaders/file_loader.h"
#include "platform/storage/app_folders.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Run {
    double seconds;
    long frames;
};

Run LoadAll(const std::string& prefix, int count, bool isPaced,
            const std::filesystem::path& cache) {
    std::filesystem::remove_all(cache);
    std::vector<std::unique_ptr<loaders::FileLoader>> loaders;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/%03d.bin", i);
        loaders.push_back(std::make_unique<loaders::FileLoader>(prefix + name,
                                                                catalogue::BucketData::Location()));
    }
    constexpr auto frame = std::chrono::nanoseconds(1'000'000'000 / 60);
    auto& loop = engine::scene::FrameLoop::Instance();
    const auto start = SteadyClock::now();
    std::vector<engine::core::Task<loaders::LoadStatus>> loads;
    // All started inside one frame's work, as a list page starts its cards' loaders.
    for (auto& loader : loaders) {
        loads.push_back(loader->Load());
    }
    long frames = 0;
    auto last = start;
    auto nextFrame = start + frame;
    for (;;) {
        if (isPaced) {
            std::this_thread::sleep_until(nextFrame);
            nextFrame += frame;
        }
        const auto now = SteadyClock::now();
        loop.RunFrame(std::chrono::duration<double>(now - last).count());
        last = now;
        ++frames;
        bool isDone = std::all_of(loads.begin(), loads.end(), [](auto& t) { return t.IsDone(); });
        if (isDone) {
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    for (auto& load : loads) {
        if (load.Result() != loaders::LoadStatus::Success) {
            std::fprintf(stderr, "small_files: a load ended with %s\n",
                         std::string(loaders::ToString(load.Result())).c_str());
            std::exit(1);
        }
    }
    return {seconds, frames};
}

Run Median(std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
    return runs[runs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s BASE_URL KEY_PREFIX COUNT REPEAT CACHE_DIR\n", argv[0]);
        return 2;
    }
    const std::string baseUrl = argv[1];
    const std::string prefix = argv[2];
    const int count = std::stoi(argv[3]);
    const int repeat = std::max(1, std::stoi(argv[4]));
    const std::filesystem::path cache = argv[5];
    engine::core::SynchronizationContext::FrameThread().BindToCurrentThread();
    platform::storage::AppFolders::Instance().Configure({cache, cache / "data", {}});
    catalogue::BucketData::SetBucketUrl(baseUrl);

    for (bool isPaced : {true, false}) {
        std::vector<Run> runs;
        for (int i = 0; i < repeat; ++i) {
            runs.push_back(LoadAll(prefix, count, isPaced, cache / "FillData"));
        }
        Run median = Median(runs);
        std::printf("%s seconds=%.6f frames=%ld\n", isPaced ? "paced" : "unpaced", median.seconds,
                    median.frames);
    }
    return 0;
}
