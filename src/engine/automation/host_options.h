#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::automation {

// The command-line options that every program with a window shares:
//   --headless            draw off screen, no window; time advances 1/60 s per frame
//   --window WxH          the window's (or headless surface's) size, 540x960 by default
//   --automation FILE|-   run automation commands from a file or standard input
//   --frame-stats         at the end, one log line: frames run, the longest frame's work in
//                         wall time and in the frame thread's processor time (the first frame,
//                         which builds the scene, apart) and which frame it was
//   --seed N              seed the pseudo-random generator (shuffles, ad choices), so that a
//                         script meets the same order every run
struct HostOptions {
    bool isHeadless = false;
    int width = 540;
    int height = 960;
    std::string automationPath;  // empty: no automation
    bool isLoggingFrameStats = false;
    std::optional<uint32_t> seed;
    std::string title = "Add-on Catalogue";

    // Takes the options above out of args and leaves the rest (the program's own) in place.
    // False with the reason in *error for a bad value or a missing one.
    bool Consume(std::vector<std::string>& args, std::string* error);
    // The lines of --help for these options.
    static std::string Usage();
};

}  // namespace engine::automation
