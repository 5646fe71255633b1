#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

enum class LogLevel { Info, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine log (spdlog underneath). Info, error and exception entries; thread safe.
// Entries go to standard error (and a file when one is set); a LogCapture collects them in tests.
class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    // An exception entry: the exception's type-independent message.
    static void Exception(const std::exception& error);
    static void Exception(std::exception_ptr error);

    // Also write every entry to this file (created with its folder). A file that cannot be
    // opened (a folder, a read-only place) or later written leaves the log on standard error
    // only, with one error entry saying why; false when it could not be opened. An empty path
    // ends the file log.
    static bool SetFile(const std::filesystem::path& path);
    // Entries below this level are not printed to the console or file (captures see all).
    static void SetMinimumLevel(LogLevel level);
    // Console output on or off (tests keep it off unless ADDON_TEST_LOG is set).
    static void SetConsole(bool enabled);

    // The text of an exception pointer: its what(), or a fixed text for non-standard errors.
    static std::string Describe(std::exception_ptr error);
};

// Collects every entry written while it lives. Captures nest: each sees all entries.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    size_t Count(LogLevel level) const;
    size_t Count() const;
    // Entries of the level whose text contains the fragment.
    size_t CountContaining(LogLevel level, std::string_view fragment) const;
    void Clear();

    void Append(LogEntry entry);

private:
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
};

}  // namespace engine::core
