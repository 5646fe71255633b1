#pragma once

#include <string>

namespace engine::ui {

// The system clipboard (SDL's) when a video subsystem runs, else one of this process's own, so
// copy and paste also work headless and in tests.
class Clipboard {
public:
    static std::string Get();
    static void Set(const std::string& text);
};

}  // namespace engine::ui
