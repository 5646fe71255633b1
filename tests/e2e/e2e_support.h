/*
 * Starts programs and learns what they did by polling from outside, through pipes, loopback
 * connections and dump files. A typical run calls Start on a Child, sends commands with Write,
 * lets WaitForJson pick up the dump they produce, looks inside it with FindObject, then closes the
 * input and collects the exit code with Wait. The polling functions share one pattern: a deadline
 * on the steady clock, a short sleep between tries, and an empty or false result on timeout
 * instead of an exception. Child alone keeps state between calls, so the other functions can be
 * used in any order.
 */
#pragma once

// What the end-to-end tests share: finding programs, child processes with pipes, shell captures,
// loopback ports, and reading the scene dumps that the programs write.

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Looks through the PATH folders in order and returns the first executable match. The two sbin
// folders are added at the end because daemons often live there while a user's PATH leaves them
// out.
inline std::optional<fs::path> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(std::string(path != nullptr ? path : "/usr/bin:/bin") +
                              ":/usr/sbin:/sbin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

// A child process; optionally its standard input is a pipe, and one of its descriptors is a pipe
// back to the test (Xvfb's -displayfd).
class Child {
public:
    Child() = default;
    // A copy would own the same process and descriptors, and both destructors would stop and close
    // them.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    // Success means that the fork worked, not that the program ran: a failed exec shows up later
    // as exit status 127 from Wait. The first argument must be a path, since execv does not search
    // PATH.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               bool isStdinPiped = false, int readFdInChild = -1, const fs::path& outputFile = {}) {
        int input[2] = {-1, -1};
        int output[2] = {-1, -1};
        if ((isStdinPiped && ::pipe(input) != 0) || (readFdInChild >= 0 && ::pipe(output) != 0)) {
            return false;
        }
        _pid = ::fork();
        if (_pid < 0) {
            return false;
        }
        if (_pid == 0) {
            if (isStdinPiped) {
                ::dup2(input[0], STDIN_FILENO);
                ::close(input[0]);
                ::close(input[1]);
            }
            if (readFdInChild >= 0) {
                // With the pipe on descriptors 3 and 4 and 3 wanted, dup2 itself replaces the read
                // end at 3, so only 4 is left to close.
                if (output[0] != readFdInChild) {
                    ::close(output[0]);
                }
                ::dup2(output[1], readFdInChild);
                // If the write end already has the wanted number, dup2 changes nothing and closing
                // it would cut the channel to the test.
                if (output[1] != readFdInChild) {
                    ::close(output[1]);
                }
            }
            if (!outputFile.empty()) {
                int log = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ::dup2(log, STDOUT_FILENO);
                ::dup2(log, STDERR_FILENO);
            }
            // putenv keeps the pointer instead of copying, which works here because the strings
            // live in the child's memory until exec.
            for (const std::string& entry : extraEnv) {
                ::putenv(const_cast<char*>(entry.c_str()));
            }
            std::vector<char*> args;
            for (const std::string& arg : argv) {
                args.push_back(const_cast<char*>(arg.c_str()));
            }
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        if (isStdinPiped) {
            ::close(input[0]);
            _stdin = input[1];
        }
        // The parent must drop its write end, or ReadLine would never see end of file after the
        // child closes its own.
        if (readFdInChild >= 0) {
            ::close(output[1]);
            _output = output[0];
        }
        return true;
    }

    // False when no input pipe is open or when fewer bytes than the whole text were written.
    bool Write(const std::string& text) const {
        return _stdin >= 0 &&
               ::write(_stdin, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // The child sees end of file on its standard input. Resetting the descriptor makes a second
    // call do nothing and later writes return false.
    void CloseInput() {
        if (_stdin >= 0) {
            ::close(_stdin);
            _stdin = -1;
        }
    }
    // Reads a byte at a time so that nothing after the newline is consumed. The newline is
    // dropped, so "99\n" gives "99"; on timeout or end of file a partial line is discarded.
    std::optional<std::string> ReadLine(std::chrono::seconds timeout) const {
        std::string line;
        auto deadline = Clock::now() + timeout;
        ::fcntl(_output, F_SETFL, O_NONBLOCK);
        while (Clock::now() < deadline) {
            char c;
            ssize_t count = ::read(_output, &c, 1);
            if (count == 1) {
                if (c == '\n') {
                    return line;
                }
                line += c;
            } else if (count == 0) {
                return std::nullopt;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        return std::nullopt;
    }
    // Polls without blocking. A normal exit gives its own code and a signal gives 128 plus its
    // number, so SIGTERM (15) gives 143.
    std::optional<int> Wait(std::chrono::seconds timeout) {
        auto deadline = Clock::now() + timeout;
        while (_pid > 0 && Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                // The process is reaped now and its number may be reused, so Stop must not signal
                // it.
                _pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }
    // Closes the pipes first, then asks with SIGTERM and allows five seconds before SIGKILL, which
    // cannot be ignored. The final waitpid leaves no zombie. Calling it again does nothing.
    void Stop() {
        CloseInput();
        if (_output >= 0) {
            ::close(_output);
            _output = -1;
        }
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            if (!Wait(std::chrono::seconds(5))) {
                ::kill(_pid, SIGKILL);
                ::waitpid(_pid, nullptr, 0);
            }
            _pid = -1;
        }
    }

private:
    // In all three fields -1 means there is nothing to stop or close.
    pid_t _pid = -1;
    int _stdin = -1;
    int _output = -1;
};

// A whole file as text (empty when it cannot be read).
inline std::string ReadAll(const fs::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The objects of a scene dump file by name (the first of each name).
inline std::map<std::string, nlohmann::json> ObjectsByName(const fs::path& dumpPath) {
    std::ifstream file(dumpPath);
    nlohmann::json dump = nlohmann::json::parse(file);
    std::map<std::string, nlohmann::json> byName;
    for (const nlohmann::json& object : dump["objects"]) {
        byName.emplace(object["name"].get<std::string>(), object);
    }
    return byName;
}

// Collects only standard output, unless the command redirects the rest. Trailing newlines and
// spaces are cut so that the result can go straight into another command line; a failed popen
// gives an empty string.
inline std::string Capture(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        ::pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) {
        output.pop_back();
    }
    return output;
}

// A loopback port that was free a moment ago (nginx needs a number in its configuration).
inline int FreePort() {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel choose, and getsockname then tells which number it gave.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(socket);
    return port;
}

inline bool WaitForPort(int port, std::chrono::seconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // Each try needs a new socket, as one whose connect failed cannot portably be used again.
        int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        bool isOpen = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(socket);
        if (isOpen) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A file still being written does not parse yet, so it counts as not ready and is tried again. A
// file left from an earlier run would be accepted at once, so callers remove it first.
inline std::optional<nlohmann::json> WaitForJson(const fs::path& path,
                                                 std::chrono::seconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (fs::exists(path)) {
            std::ifstream file(path);
            nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
            if (!json.is_discarded()) {
                return json;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

// The pointer leads into the dump passed in, which must outlive it.
inline const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& name) {
    for (const nlohmann::json& object : dump["objects"]) {
        if (object["name"] == name) {
            return &object;
        }
    }
    return nullptr;
}

inline bool HasText(const nlohmann::json& dump, const std::string& text) {
    for (const nlohmann::json& object : dump["objects"]) {
        // The whole text must be equal, not just a part. The contains check comes first because a
        // const object may not be indexed by a key it lacks.
        if (object.contains("text") && object["text"] == text) {
            return true;
        }
    }
    return false;
}

}  // namespace e2e
