/*
 * Picks the shared options out of a program's argument list and stores them in the struct's
 * fields. Consume walks the arguments once, checks each value as it meets it and collects what it
 * does not know in a second list, which replaces args when the walk succeeds. On an error args
 * keeps its old content, though fields set by earlier options stay set.
 */
#include "engine/automation/host_options.h"

#include <charconv>

namespace engine::automation {

namespace {

// Accepts "540x960" or "540X960". The outputs are written after both halves parse, so a bad size
// leaves the defaults alone.
bool ParseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    // from_chars stops at the first character it cannot use, so last == end rejects trailing text
    // such as "540px". It also fails on an empty half, as in "x960".
    auto parse = [](const char* begin, const char* end, int& out) {
        auto [last, error] = std::from_chars(begin, end, out);
        return error == std::errc() && last == end && out > 0 && out <= 16384;
    };
    int w = 0;
    int h = 0;
    const char* data = text.data();
    if (!parse(data, data + x, w) || !parse(data + x + 1, data + text.size(), h)) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

}  // namespace

bool HostOptions::Consume(std::vector<std::string>& args, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options that take a value must check this before reading args[i + 1], or the last
        // argument would index past the end.
        bool hasValue = i + 1 < args.size();
        if (arg == "--headless") {
            isHeadless = true;
        } else if (arg == "--window") {
            if (!hasValue || !ParseSize(args[i + 1], width, height)) {
                return fail("--window needs a size like 540x960");
            }
            // Steps over the value, which would otherwise land in rest as an argument of the
            // program.
            ++i;
        } else if (arg == "--frame-stats") {
            isLoggingFrameStats = true;
        } else if (arg == "--automation") {
            if (!hasValue || args[i + 1].empty()) {
                return fail("--automation needs a file, or - for standard input");
            }
            automationPath = args[++i];
        } else if (arg == "--seed") {
            uint32_t value = 0;
            // A missing value becomes an empty text, so both cases get the same error.
            const std::string text = hasValue ? args[i + 1] : std::string();
            const auto [end, failure] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text must be digits that fit 32 bits: "12a", "-1" and "4294967296" are all
            // refused, while 0 is a valid seed.
            if (text.empty() || failure != std::errc() || end != text.data() + text.size()) {
                return fail("--seed needs a whole number");
            }
            seed = value;
            ++i;
        } else {
            rest.push_back(arg);
        }
    }
    args = std::move(rest);
    return true;
}

std::string HostOptions::Usage() {
    return "  --headless            draw off screen without a window (time: 1/60 s per frame)\n"
           "  --window WxH          window size in points (default 540x960)\n"
           "  --automation FILE     run automation commands from FILE (- for standard input):\n"
           "                        tap NAME, tap-text TEXT, tap-if NAME [S], drag NAME DX DY,\n"
           "                        back, wait NAME [S], wait-enabled NAME [S],\n"
           "                        wait-text TEXT [S], screenshot FILE, dump [FILE],\n"
           "                        frames N, type TEXT, key [Ctrl+][Shift+]NAME, quit\n"
           "                        (docs/automation.md)\n"
           "  --frame-stats         log the frame count and the longest frame's work at exit\n"

           "  --seed N              seed the shuffles and ad choices (repeatable runs)\n";
}

}  // namespace engine::automation
