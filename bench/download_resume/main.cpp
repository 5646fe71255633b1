// A resumed download on the app's own loader path: the item's resumable FileLoader fetches URL,
// is cancelled once half of it has arrived (as the open-mod page's Cancel does), and loads again,
// which asks only for the rest. Frames run back to back, so the cancel lands close to the half.
// Prints "size=S kept=K" (K: the bytes kept at the cancel); the server's log tells what the
// second load fetched. The file is checked against SIZE and SHA256 as the item's file is.
//
// usage: bench_download_resume BASE_URL KEY CACHE_DIR SIZE SHA256
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/synchronization_context.h"
#include "engine/scene/frame_loop.h"
#include "loaders/file_loader.h"
#include "platform/storage/app_folders.h"

namespace {

bool RunUntil(const engine::core::Task<loaders::LoadStatus>& load) {
    auto& loop = engine::scene::FrameLoop::Instance();
    for (long frame = 0; frame < 100'000'000 && !load.IsDone(); ++frame) {
        loop.RunFrame(1.0 / 60.0);
    }
    return load.IsDone();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s BASE_URL KEY CACHE_DIR SIZE SHA256\n", argv[0]);
        return 2;
    }
    const std::string baseUrl = argv[1];
    const std::string key = argv[2];
    const std::filesystem::path cache = argv[3];
    const uint64_t size = std::stoull(argv[4]);
    engine::core::SynchronizationContext::FrameThread().BindToCurrentThread();
    platform::storage::AppFolders::Instance().Configure({cache, cache / "data", {}});
    std::filesystem::remove_all(cache);

    loaders::ContentLocation location{[baseUrl] { return baseUrl; }, cache / "FillData", {}};
    loaders::FileLoader loader(key, location, platform::web::ExpectedBody{size, argv[5]});
    loader.SetResumable(true);
    loader.OnProgressUpdate.Subscribe([&loader](int32_t percent) {
        if (percent >= 50) {
            loader.Cancel();
        }
    });
    auto first = loader.Load();
    if (!RunUntil(first) || first.Result() != loaders::LoadStatus::Cancel) {
        std::fprintf(stderr, "download_resume: the first load did not end cancelled\n");
        return 1;
    }
    const std::filesystem::path part = loaders::FileLoader::PartPath(loader.LocalPath());
    const uint64_t kept = std::filesystem::exists(part) ? std::filesystem::file_size(part) : 0;

    loaders::FileLoader again(key, location, platform::web::ExpectedBody{size, argv[5]});
    again.SetResumable(true);
    auto second = again.Load();
    if (!RunUntil(second) || second.Result() != loaders::LoadStatus::Success) {
        std::fprintf(stderr, "download_resume: the second load ended with %s\n",
                     std::string(loaders::ToString(second.Result())).c_str());
        return 1;
    }
    std::printf("size=%llu kept=%llu\n", static_cast<unsigned long long>(size),
                static_cast<unsigned long long>(kept));
    return 0;
}
