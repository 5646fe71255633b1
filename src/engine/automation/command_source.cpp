/*
 * Feeds command lines from a file, standard input or a fixed list to the frame thread. Open starts
 * a thread running ReadLoop, which cuts the bytes into lines and queues them with Push, while
 * TryTake, HasLine and IsEnded look at the queue from the other side. _mutex guards the queue and
 * the end flag; _isStopping is atomic and is read without it.
 */
#include "engine/automation/command_source.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/frame_signal.h"

namespace engine::automation {

CommandSource::CommandSource(std::string description) : _description(std::move(description)) {}

// The reader works on this object through a raw pointer, so it must be joined before the members
// go. An idle reader notices the flag within one 50 ms poll. A source from FromLines has no thread
// to join.
CommandSource::~CommandSource() {
    _isStopping = true;
    if (_reader.joinable()) {
        _reader.join();
    }
}

std::unique_ptr<CommandSource> CommandSource::Open(const std::string& path, std::string* error) {
    bool isStdin = path == "-";
    int fd = isStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) {
            *error = "cannot open automation file '" + path + "': " + std::strerror(errno);
        }
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<CommandSource> source(
        new CommandSource(isStdin ? "standard input" : "'" + path + "'"));
    source->_reader =
        std::thread([raw = source.get(), fd, isStdin] { raw->ReadLoop(fd, !isStdin); });
    return source;
}

std::unique_ptr<CommandSource> CommandSource::FromLines(std::vector<std::string> lines) {
    std::unique_ptr<CommandSource> source(new CommandSource("script"));
    for (std::string& line : lines) {
        source->_lines.push_back(std::move(line));
    }
    // No lock is needed, as no other thread knows this object yet.
    source->_isInputEnded = true;
    return source;
}

// Polls with a short timeout rather than blocking in read(), so that the destructor can stop the
// thread even while standard input stays open and silent.
void CommandSource::ReadLoop(int fd, bool isOwned) {
    std::string pending;
    char buffer[4096];
    while (!_isStopping) {
        pollfd entry{fd, POLLIN, 0};
        int ready = ::poll(&entry, 1, 50);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            continue;
        }
        ssize_t count = ready < 0 ? -1 : ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the input; a negative count is a failed poll or read. Both end the
        // loop.
        if (count <= 0) {
            break;
        }
        pending.append(buffer, static_cast<size_t>(count));
        size_t newline;
        // One read may hold several lines or part of one: "tap A\nta" queues "tap A" and keeps
        // "ta" for the next read.
        while ((newline = pending.find('\n')) != std::string::npos) {
            Push(pending.substr(0, newline));
            pending.erase(0, newline + 1);
        }
    }
    // A last line without a newline still counts as a command.
    if (!pending.empty()) {
        Push(std::move(pending));
    }
    if (isOwned) {
        ::close(fd);
    }
    {
        // Set after the last Push, so IsEnded cannot report the end while a line is still to come.
        std::lock_guard lock(_mutex);
        _isInputEnded = true;
    }
    // No line comes with the end, so a waiting host has to be woken to notice it.
    core::FrameSignal::Notify();
}

void CommandSource::Push(std::string line) {
    {
        std::lock_guard lock(_mutex);
        _lines.push_back(std::move(line));
    }
    // A host with nothing to do waits; a new command is something to do.
    core::FrameSignal::Notify();
}

bool CommandSource::HasLine() const {
    std::lock_guard lock(_mutex);
    return !_lines.empty();
}

std::optional<std::string> CommandSource::TryTake() {
    std::lock_guard lock(_mutex);
    if (_lines.empty()) {
        return std::nullopt;
    }
    std::string line = std::move(_lines.front());
    _lines.pop_front();
    return line;
}

bool CommandSource::IsEnded() const {
    std::lock_guard lock(_mutex);
    return _isInputEnded && _lines.empty();
}

}  // namespace engine::automation
