/*
 * Hands a file to the desktop's opener program once a chain of checks has passed; a failed check
 * or start throws before the path is recorded. Callers come through Instance, which prefers a
 * replacement if one is set and otherwise gives the desktop opener. The object's own mutex guards
 * the settings and the path list. A separate shared block counts running openers: Start raises the
 * count, the reaping thread lowers it, and WaitForOpeners watches it.
 */
#include "platform/shell/content_opener.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/service_slots.h"
#include "platform/shell/child_process.h"
#include "platform/shell/content_opener_error.h"
#include "platform/shell/default_application_finder.h"
#include "platform/shell/executable_content.h"
#include "platform/shell/mime_type_resolver.h"
#include "platform/shell/shell.h"

namespace platform::shell {

namespace {

std::mutex& InstanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<IContentOpener>& Replacement() {
    return engine::core::ServiceSlots::App().Get<std::shared_ptr<IContentOpener>>();
}

}  // namespace

IContentOpener& ContentOpener::Instance() {
    std::lock_guard lock(InstanceMutex());
    if (auto& replacement = Replacement()) {
        return *replacement;
    }
    return Desktop();
}

void ContentOpener::SetInstance(std::shared_ptr<IContentOpener> opener) {
    std::lock_guard lock(InstanceMutex());
    Replacement() = std::move(opener);
}

ContentOpener& ContentOpener::Desktop() {
    return engine::core::ServiceSlots::App().Get<ContentOpener>(
        [] { return std::unique_ptr<ContentOpener>(new ContentOpener()); });
}

void ContentOpener::Configure(ContentOpenerSettings settings) {
    std::lock_guard lock(_mutex);
    _settings = std::move(settings);
}

void ContentOpener::Open(const std::filesystem::path& absolutePath) {
    const std::string path = absolutePath.string();
    if (!absolutePath.is_absolute()) {
        throw ContentOpenerError("Cannot open \"" + path + "\": not an absolute path");
    }
    // stat follows symbolic links, so a link to a regular file passes, while a directory or a pipe
    // gets the same error as a missing file.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        throw ContentOpenerError("Cannot open \"" + path + "\": no such file");
    }
    // Working on a copy keeps the lock from being held while the databases are read and the
    // program starts; a Configure in the meantime affects the next Open.
    ContentOpenerSettings settings;
    {
        std::lock_guard lock(_mutex);
        settings = _settings;
    }
    const std::string mimeType = MimeTypeResolver(settings.directories).TypeOf(absolutePath);
    // Whatever its name says, a file the system would run is never handed over.
    if (const auto kind = ExecutableContent::KindOf(absolutePath, mimeType)) {
        throw ContentOpenerError("Cannot open \"" + path + "\": it is " + *kind +
                                 ", which the system would run, not content for the game");
    }
    const auto application = DefaultApplicationFinder(settings.directories).Find(mimeType);
    if (!application) {
        throw ContentOpenerError(
            "android.content.ActivityNotFoundException: No application is registered for " +
            mimeType + " (" + path + ")");
    }
    if (!Shell::IsRecordingOnly()) {
        Start(settings.openerProgram, path);
    }
    std::lock_guard lock(_mutex);
    _openedPaths.push_back(path);
}

void ContentOpener::Start(const std::string& program, const std::string& path) {
    {
        // Counted before the start because a quick child may be reaped before ChildProcess::Start
        // returns; counting afterwards could let WaitForOpeners see zero too early.
        std::lock_guard lock(_children->mutex);
        ++_children->running;
    }
    // The reaper owns what it touches, so it may outlive this object at exit.
    auto onExit = [children = _children, program, path](int status) {
        // A child ended by a signal has no exit code and is logged as -1; an exit with 3 is logged
        // as 3, an exit with 0 not at all.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            engine::core::Log::Error(program + " could not open \"" + path + "\" (exit status " +
                                     std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                                     ")");
        }
        std::lock_guard lock(children->mutex);
        --children->running;
        children->exited.notify_all();
    };
    // A failed start never runs onExit, so the count is given back here; otherwise WaitForOpeners
    // would sit out its whole timeout.
    if (const int error = ChildProcess::Start(program, {path}, std::move(onExit))) {
        {
            std::lock_guard lock(_children->mutex);
            --_children->running;
        }
        _children->exited.notify_all();
        throw ContentOpenerError("Cannot start " + program + ": " + std::strerror(error));
    }
}

std::vector<std::string> ContentOpener::OpenedPaths() const {
    std::lock_guard lock(_mutex);
    return _openedPaths;
}

void ContentOpener::ClearOpenedPaths() {
    std::lock_guard lock(_mutex);
    _openedPaths.clear();
}

bool ContentOpener::WaitForOpeners(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_children->mutex);
    // True at once when no opener is running, false when the timeout passes first.
    return _children->exited.wait_for(lock, timeout, [this] { return _children->running == 0; });
}

}  // namespace platform::shell
