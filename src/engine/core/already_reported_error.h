#pragma once

#include <stdexcept>
#include <string>

namespace engine::core {

// A failure that was logged and reported once already and keeps coming back (the same broken
// file met again in the same run). It still ends what it interrupts, but the last-word handlers
// (ReportUnhandledException, and so TaskExtensions::DontIgnoreException) neither log nor report
// it again.
class AlreadyReportedError : public std::runtime_error {
public:
    explicit AlreadyReportedError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine::core
