/*
 * Turns exceptions and error texts into reports, hands each one to the registered captures and,
 * when a file is set, appends it there as a JSON line. The public report calls fill in the fields
 * of their kind and end in Submit, which stamps the time and makes both deliveries under one
 * mutex. The same mutex guards the file path and the capture list, so these can change while other
 * threads report.
 */
#include "engine/core/analytics.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "engine/core/json_escape.h"
#include "engine/core/log.h"

namespace engine::core {

namespace {

struct AnalyticsState {
    std::mutex mutex;
    std::filesystem::path file;
    bool isFileBroken = false;
    std::vector<AnalyticsCapture*> captures;
};

AnalyticsState& State() {
    // Never destroyed: reports may come from worker threads while the program exits.
    static AnalyticsState& state = *new AnalyticsState();
    return state;
}

// The ABI call allocates its result with malloc, so the pointer releases it with free. A name it
// cannot decode is returned as it came.
std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    // The remainder keeps only the part below one second: 5123 ms since the epoch gives 123, while
    // the calendar fields come from second 5.
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    // The _r form fills our own struct; plain gmtime shares one buffer between threads.
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

std::string ToJsonLine(const AnalyticsReport& report) {
    std::string line = "{\"kind\":";
    AppendJsonString(line, report.kind);
    if (report.kind == "error") {
        line += ",\"condition\":";
        AppendJsonString(line, report.condition);
        line += ",\"stack_trace\":";
        AppendJsonString(line, report.stackTrace);
    } else {
        line += ",\"type\":";
        AppendJsonString(line, report.type);
        line += ",\"message\":";
        AppendJsonString(line, report.message);
    }
    line += ",\"time\":";
    AppendJsonString(line, report.time);
    line += "}\n";
    return line;
}

void Submit(AnalyticsReport report) {
    report.time = UtcNow();
    auto& state = State();
    // Held through the captures and the file write, so lines from two threads cannot mix and a
    // capture cannot leave the list during its Append. The capture's own mutex is taken inside
    // this one; keep that order.
    std::lock_guard lock(state.mutex);
    for (auto* capture : state.captures) {
        capture->Append(report);
    }
    if (state.file.empty()) {
        return;
    }
    std::ofstream out(state.file, std::ios::app | std::ios::binary);
    out << ToJsonLine(report);
    out.flush();
    // The flush above pushes the buffered line out, so a failed write is already known here.
    // SetFile clears the flag, so a new file can complain once again.
    if (!out && !state.isFileBroken) {
        // Said once, so a full disk does not flood the log.
        state.isFileBroken = true;
        Log::Error("Analytics: cannot write reports to " + state.file.string());
    }
}

}  // namespace

void Analytics::ReportUnhandledException(std::exception_ptr error) {
    AnalyticsReport report{.kind = "unhandled_exception"};
    // std::rethrow_exception must not be given a null pointer, so that case gets a report of its
    // own.
    if (!error) {
        report.type = "none";
        report.message = "no exception";
    } else {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            // typeid of a reference to a polymorphic class gives the thrown type, so a
            // std::runtime_error is not reported as std::exception.
            report.type = Demangle(typeid(e).name());
            report.message = e.what();
        } catch (...) {
            // Reached by values not derived from std::exception, which have no what(): `throw 42`
            // reports the type "int".
            const std::type_info* type = abi::__cxa_current_exception_type();
            report.type = type ? Demangle(type->name()) : "unknown";
            report.message = "unknown exception";
        }
    }
    Submit(std::move(report));
}

void Analytics::ReportUnhandledException(const std::exception& error) {
    Submit(AnalyticsReport{.kind = "unhandled_exception",
                           .type = Demangle(typeid(error).name()),
                           .message = error.what()});
}

void Analytics::ReportError(std::string condition, std::string stackTrace) {
    Submit(AnalyticsReport{
        .kind = "error", .condition = std::move(condition), .stackTrace = std::move(stackTrace)});
}

void Analytics::SetFile(const std::filesystem::path& path) {
    if (path.has_parent_path()) {
        // A folder that cannot be created is not reported here; the first write in Submit then
        // fails and logs it.
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.file = path;
    state.isFileBroken = false;
}

std::string Analytics::JsonString(std::string_view text) {
    return core::JsonString(text);
}

void Analytics::AddCapture(AnalyticsCapture* capture) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The list does not own the capture, which must be removed before it is destroyed.
    state.captures.push_back(capture);
}

void Analytics::RemoveCapture(AnalyticsCapture* capture) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, capture);
}

}  // namespace engine::core
