#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/analytics_capture.h"
#include "engine/core/analytics_report.h"

namespace engine::core {

// The analytics SDK stand-in. Each report is one JSON line appended to the file given to SetFile
// (the app uses <data dir>/analytics.jsonl), never to the engine log:
//   {"kind":"unhandled_exception","type":"std::runtime_error","message":"...","time":"..."}
//   {"kind":"error","condition":"...","stack_trace":"...","time":"..."}
// Without a file the reports only reach the captures. Thread safe.
class Analytics {
public:
    static void ReportUnhandledException(std::exception_ptr error);
    static void ReportUnhandledException(const std::exception& error);
    static void ReportError(std::string condition, std::string stackTrace);

    // Appends to this file from now on (created with its folder); an empty path stops writing.
    static void SetFile(const std::filesystem::path& path);

    // The JSON string literal of a text, quotes included (core::JsonString: bytes that are not
    // UTF-8 become U+FFFD).
    static std::string JsonString(std::string_view text);

private:
    friend class AnalyticsCapture;
    static void AddCapture(AnalyticsCapture* capture);
    static void RemoveCapture(AnalyticsCapture* capture);
};

}  // namespace engine::core
