#include "platform/shell/content_opener.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "engine/core/log.h"
#include "platform/shell/content_opener_error.h"
#include "platform/shell/default_application_finder.h"
#include "platform/shell/mime_type_resolver.h"
#include "platform/shell/shell.h"

extern char** environ;

namespace platform::shell {

namespace {

std::mutex& InstanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<IContentOpener>& Replacement() {
    static std::shared_ptr<IContentOpener> opener;
    return opener;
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
    static ContentOpener opener;
    return opener;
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
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        throw ContentOpenerError("Cannot open \"" + path + "\": no such file");
    }
    ContentOpenerSettings settings;
    {
        std::lock_guard lock(_mutex);
        settings = _settings;
    }
    const std::string mimeType = MimeTypeResolver(settings.directories).TypeOf(absolutePath);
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
    std::string programArgument = program;
    std::string pathArgument = path;
    char* arguments[] = {programArgument.data(), pathArgument.data(), nullptr};
    // The opener, and the game it hands the file to, start clean: our descriptors (sockets,
    // the settings database, downloads being written) stay ours, and the signals we ignore or
    // block (SIGPIPE for the network) are theirs to handle again.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int error =
        ::posix_spawnp(&child, program.c_str(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw ContentOpenerError("Cannot start " + program + ": " + std::strerror(error));
    }
    {
        std::lock_guard lock(_children->mutex);
        ++_children->running;
    }
    // The reaper owns what it touches, so it may outlive this object at exit.
    std::thread([children = _children, child, program, path] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            engine::core::Log::Error(program + " could not open \"" + path + "\" (exit status " +
                                     std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                                     ")");
        }
        std::lock_guard lock(children->mutex);
        --children->running;
        children->exited.notify_all();
    }).detach();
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
    return _children->exited.wait_for(lock, timeout, [this] { return _children->running == 0; });
}

}  // namespace platform::shell
