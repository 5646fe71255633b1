#pragma once

namespace engine::scene {

// A programmer's mistake in using the scene (changing a list under iteration, a cycle in the
// tree, touching a missing object): writes an error entry naming the check, then aborts.
[[noreturn]] void FailAssertion(const char* condition, const char* message, const char* file,
                                int line);

}  // namespace engine::scene

#define SCENE_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0)  \
                 : ::engine::scene::FailAssertion(#condition, message, __FILE__, __LINE__))
