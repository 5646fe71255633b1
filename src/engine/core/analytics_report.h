#pragma once

#include <string>

namespace engine::core {

// One report as the analytics stand-in wrote it (and as AnalyticsCapture hands it to tests).
struct AnalyticsReport {
    // "unhandled_exception" or "error".
    std::string kind;
    // Unhandled exceptions: the exception's type ("engine::core::OperationCanceledError") and
    // message.
    std::string type;
    std::string message;
    // Errors: the condition text and the stack trace text.
    std::string condition;
    std::string stackTrace;
    // UTC, ISO 8601 with milliseconds.
    std::string time;
};

}  // namespace engine::core
