// Linked into every fuzz target: the parsers log what they skip in bad input, and a fuzzing run
// feeds them millions of inputs, so the log stays off the console (the fuzzer's own output is
// what matters). ADDON_FUZZ_LOG=1 keeps it on for a look at one input.
#include <cstdlib>

#include "engine/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::getenv("ADDON_FUZZ_LOG") == nullptr) {
        engine::core::Log::SetConsole(false);
    }
    return 0;
}
