/*
 * Builds error report text from the calling stack and a caught exception, with the C++ ABI's
 * demangler and the backtrace functions of execinfo.h.
 */
#include "loaders/stack_trace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/log.h"

namespace loaders {

namespace {

std::string Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter. A name it cannot
    // read is returned as it came.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

std::string TypeOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // typeid on this reference gives the class actually thrown, not std::exception.
        return Demangle(typeid(e).name());
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

std::string StackTrace::Current() {
    constexpr int MaxFrames = 64;
    void* frames[MaxFrames];
    const int count = backtrace(frames, MaxFrames);
    // One malloc block holds the pointers and their texts, so only the outer pointer is freed.
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::string trace;
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i) {
        trace += "  at ";
        trace += symbols ? symbols.get()[i] : "?";
        trace += '\n';
    }
    return trace;
}

std::string StackTrace::Describe(const std::exception_ptr& error) {
    return TypeOf(error) + ": " + engine::core::Log::Describe(error) + "\n" + Current();
}

}  // namespace loaders
