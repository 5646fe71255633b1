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

std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

std::string ToJsonLine(const AnalyticsReport& report) {
    std::string line = "{\"kind\":" + Analytics::JsonString(report.kind);
    if (report.kind == "error") {
        line += ",\"condition\":" + Analytics::JsonString(report.condition);
        line += ",\"stack_trace\":" + Analytics::JsonString(report.stackTrace);
    } else {
        line += ",\"type\":" + Analytics::JsonString(report.type);
        line += ",\"message\":" + Analytics::JsonString(report.message);
    }
    line += ",\"time\":" + Analytics::JsonString(report.time) + "}\n";
    return line;
}

void Submit(AnalyticsReport report) {
    report.time = UtcNow();
    auto& state = State();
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
    if (!out && !state.isFileBroken) {
        // Said once, so a full disk does not flood the log.
        state.isFileBroken = true;
        Log::Error("Analytics: cannot write reports to " + state.file.string());
    }
}

// Length of the valid UTF-8 sequence at text[i], or 0.
size_t Utf8Length(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length = 0;
    unsigned min = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    unsigned code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    bool isSurrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < min || code > 0x10FFFF || isSurrogate ? 0 : length;
}

}  // namespace

void Analytics::ReportUnhandledException(std::exception_ptr error) {
    AnalyticsReport report{.kind = "unhandled_exception"};
    if (!error) {
        report.type = "none";
        report.message = "no exception";
    } else {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            report.type = Demangle(typeid(e).name());
            report.message = e.what();
        } catch (...) {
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
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.file = path;
    state.isFileBroken = false;
}

std::string Analytics::JsonString(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (size_t length = Utf8Length(text, i); length > 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        } else {
            out += "\\ufffd";
        }
        ++i;
    }
    out += '"';
    return out;
}

void Analytics::AddCapture(AnalyticsCapture* capture) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(capture);
}

void Analytics::RemoveCapture(AnalyticsCapture* capture) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, capture);
}

}  // namespace engine::core
