#pragma once

#include <string>

#include "platform/shell/xdg_directories.h"

namespace platform::shell {

struct ContentOpenerSettings {
    // Started with the file's path as its one argument, found on PATH.
    std::string openerProgram = "xdg-open";
    // Where the file associations are read; taken from the environment by default.
    XdgDirectories directories = XdgDirectories::FromEnvironment();
};

}  // namespace platform::shell
