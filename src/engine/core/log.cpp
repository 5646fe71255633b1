/*
 * Every entry runs through WriteLocked under one state mutex: first to the live captures, then, if
 * its level passes, to the console and the file. The settings change the same state under the same
 * mutex. When a file write fails, spdlog's error handler leaves its message in the state, and the
 * writer then drops the file and reports that through WriteLocked again. Captures register
 * themselves for their lifetime and guard their own entries with a second mutex.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>

namespace engine::core {

namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    // Any value of the variable, even an empty one, starts with the console off; it is read once,
    // and SetConsole overrides it.
    bool consoleEnabled = std::getenv("ADDON_QUIET_LOG") == nullptr;
    LogLevel minimum = LogLevel::Info;
    // Not owned: each capture adds itself when constructed and removes itself when destroyed.
    std::vector<LogCapture*> captures;
    std::filesystem::path filePath;
    // Set by the file logger's error handler, which spdlog calls inside a write (under mutex).
    std::string fileFailure;
};

LogState& State() {
    // Never destroyed: worker threads may still log while the program exits.
    static LogState& state = *new LogState();
    return state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Exception:
            return spdlog::level::critical;
    }
    // Reached only by a value outside the enum.
    return spdlog::level::info;
}

// The file log's own failure is shown whatever the minimum level: it says where the log went.
enum class Shown { ByLevel, Always };

std::string FileOffText(const std::filesystem::path& path, std::string_view reason) {
    return "The log file " + path.string() + " is off (" + std::string(reason) +
           "); the log goes on to standard error only";
}

// Declared early because it and DropBrokenFile call each other. The caller holds the state mutex.
void WriteLocked(LogState& state, LogLevel level, std::string_view text,
                 Shown shown = Shown::ByLevel);

// A file that stopped taking entries (a full device, a file of /proc) is dropped at once, so
// that its failure is told once instead of with every later entry.
void DropBrokenFile(LogState& state) {
    if (state.fileFailure.empty()) {
        return;
    }
    const std::string reason = std::move(state.fileFailure);
    // A moved-from string need not be empty. With this cleared and the file reset first, the
    // nested WriteLocked finds no file and the recursion ends there.
    state.fileFailure.clear();
    state.file.reset();
    WriteLocked(state, LogLevel::Error, FileOffText(state.filePath, reason), Shown::Always);
}

void WriteLocked(LogState& state, LogLevel level, std::string_view text, Shown shown) {
    for (auto* capture : state.captures) {
        capture->Append({level, std::string(text)});
    }
    // Relies on the enum's order: with minimum Error, Info stops here while Error and Exception go
    // on.
    if (level < state.minimum && shown == Shown::ByLevel) {
        return;
    }
    if (state.consoleEnabled) {
        if (!state.console) {
            state.console = std::make_shared<spdlog::logger>(
                "engine", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
            state.console->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        }
        // The text is an argument, not the format, so braces in it print as they are.
        state.console->log(ToSpdlog(level), "{}", text);
    }
    if (state.file) {
        state.file->log(ToSpdlog(level), "{}", text);
        // Buffered output may fail only when flushed, so this comes before the check for a broken
        // file.
        state.file->flush();
        DropBrokenFile(state);
    }
}

void Write(LogLevel level, std::string_view text) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    WriteLocked(state, level, text);
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::Exception(const std::exception& error) {
    Write(LogLevel::Exception, error.what());
}
void Log::Exception(std::exception_ptr error) {
    Write(LogLevel::Exception, Describe(error));
}

std::string Log::Describe(std::exception_ptr error) {
    if (!error) {
        return "no exception";
    }
    try {
        // Rethrowing is how the type behind the pointer can be examined.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

bool Log::SetFile(const std::filesystem::path& path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // A folder that cannot be made shows up below, when opening the file fails.
    std::error_code ignored;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    // The old file is let go first, so a failed call also ends the previous file log.
    state.file.reset();
    state.fileFailure.clear();
    state.filePath = path;
    if (path.empty()) {
        return true;
    }
    try {
        state.file = std::make_shared<spdlog::logger>(
            "engine-file", std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string()));
    } catch (const spdlog::spdlog_ex& failure) {
        // No file is set here, so this entry reaches captures and, if enabled, the console.
        WriteLocked(state, LogLevel::Error, FileOffText(path, failure.what()), Shown::Always);
        return false;
    }
    state.file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    // Only stores the message: it runs inside a write that holds the mutex, so logging from here
    // would deadlock. The captured state is never destroyed.
    state.file->set_error_handler(
        [&state](const std::string& message) { state.fileFailure = message; });
    return true;
}

void Log::SetMinimumLevel(LogLevel level) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.minimum = level;
}

void Log::SetConsole(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleEnabled = enabled;
}

LogCapture::LogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& state = State();
    // Waits for a write in progress, so no writer still uses this capture afterwards.
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

void LogCapture::Append(LogEntry entry) {
    std::lock_guard lock(_mutex);
    _entries.push_back(std::move(entry));
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    // A copy, so the caller can walk it while other threads log.
    return _entries;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    return std::count_if(_entries.begin(), _entries.end(),
                         [level](const LogEntry& e) { return e.level == level; });
}

size_t LogCapture::Count() const {
    std::lock_guard lock(_mutex);
    return _entries.size();
}

size_t LogCapture::CountContaining(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    // An empty fragment matches every entry of the level.
    return std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

}  // namespace engine::core
