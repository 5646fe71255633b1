#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::automation {

// Lines of automation commands, read without ever blocking the frame thread: a reader thread
// reads the file (or standard input, or a pipe) and queues whole lines; the frame thread takes
// them with TryTake. The source has ended once the input is exhausted and the queue is empty.
class CommandSource {
public:
    ~CommandSource();
    CommandSource(const CommandSource&) = delete;
    CommandSource& operator=(const CommandSource&) = delete;

    // "-" reads standard input. Null with the reason in *error when the file cannot be opened.
    static std::unique_ptr<CommandSource> Open(const std::string& path,
                                               std::string* error = nullptr);
    // Fixed lines (tests, the harness); no thread.
    static std::unique_ptr<CommandSource> FromLines(std::vector<std::string> lines);

    // The next whole line, if one has arrived.
    std::optional<std::string> TryTake();
    // True when no line is queued and none will come.
    bool IsEnded() const;
    // A line is waiting to be taken.
    bool HasLine() const;
    // Where the lines come from, for messages.
    const std::string& Description() const { return _description; }

private:
    explicit CommandSource(std::string description);
    void ReadLoop(int fd, bool isOwned);
    void Push(std::string line);

    std::string _description;
    mutable std::mutex _mutex;
    std::deque<std::string> _lines;
    bool _isInputEnded = false;
    std::atomic<bool> _isStopping{false};
    std::thread _reader;
};

}  // namespace engine::automation
