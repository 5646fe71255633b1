// One download through the engine's web request, polled by a 60-frames-per-second loop the
// way the raw loader polls it. Prints "seconds=S bytes=B frames=F poll_max_us=P". Given the
// body's SHA-256 and size, the download is verified while it streams, as the item's file is.
//
// usage: bench_download URL OUTPUT_FILE [SHA256 SIZE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/web/web_request.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s URL OUTPUT_FILE [SHA256 SIZE]\n", argv[0]);
        return 2;
    }
    platform::web::ExpectedBody expected;
    if (argc == 5) {
        expected.sha256 = argv[3];
        expected.size = std::stoull(argv[4]);
    }
    const std::filesystem::path output = argv[2];
    std::filesystem::remove(output);
    auto request = platform::web::WebRequest::Get(argv[1]);
    request->SetDownloadHandler(std::make_shared<platform::web::DownloadHandlerFile>(
        output, platform::web::FileOnAbort::Remove, expected));

    constexpr auto frame = std::chrono::nanoseconds(1'000'000'000 / 60);
    const auto start = Clock::now();
    request->Send();
    auto nextFrame = start + frame;
    long frames = 0;
    Clock::duration pollMax{};
    for (;;) {
        // The frame's own work: one read of the request's state, as the loader does.
        const auto pollStart = Clock::now();
        const bool isDone = request->IsDone();
        const float progress = request->DownloadProgress();
        pollMax = std::max(pollMax, Clock::now() - pollStart);
        ++frames;
        if (isDone) {
            break;
        }
        (void)progress;
        // The rest of the frame is idle (vsync on a device). Waking on completion instead of
        // at the frame boundary keeps a frame's rounding out of the measured time.
        const auto idle =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - Clock::now());
        request->WaitUntilDone(std::max(idle, 0ms));
        nextFrame += frame;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!request->Error().empty()) {
        std::fprintf(stderr, "download failed: %s\n", request->Error().c_str());
        return 1;
    }
    std::printf("seconds=%.6f bytes=%llu frames=%ld poll_max_us=%.1f\n", seconds,
                static_cast<unsigned long long>(std::filesystem::file_size(output)), frames,
                std::chrono::duration<double, std::micro>(pollMax).count());
    return 0;
}
