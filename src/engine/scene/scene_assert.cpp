#include "engine/scene/scene_assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine::scene {

void FailAssertion(const char* condition, const char* message, const char* file, int line) {
    std::string text = std::string("assertion failed: ") + message + " (" + condition + ") at " +
                       file + ":" + std::to_string(line);
    core::Log::Error(text);
    // The log may be quiet in tests; a programmer's mistake must always be visible.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
}

}  // namespace engine::scene
