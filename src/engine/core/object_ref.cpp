#include "engine/core/object_ref.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine::core {

// A programmer's mistake (touching a destroyed or null object): an error entry, then abort.
void FailMissingObject(const char* file, int line) {
    std::string text =
        std::string(
            "assertion failed: the object behind this handle is missing (destroyed or "
            "null) at ") +
        file + ":" + std::to_string(line);
    Log::Error(text);
    // The log may be quiet in tests; a programmer's mistake must always be visible.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
}

}  // namespace engine::core
