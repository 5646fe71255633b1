#pragma once

// Runs the built tool programs as child processes, and keeps temporary folders for them.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools_tests {

// The test environment names the build and asset folders; when a runner does not pass it on,
// they are found from this program's place in the build tree and this file's in the sources.
inline std::filesystem::path BuildDir() {
    if (const char* build = std::getenv("ADDON_BUILD_DIR")) {
        return build;
    }
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

inline std::filesystem::path AssetsDir() {
    if (const char* assets = std::getenv("ADDON_ASSETS_DIR")) {
        return assets;
    }
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

inline std::filesystem::path ToolPath(const std::string& folder, const std::string& program) {
    return BuildDir() / "tools" / folder / program;
}

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tools-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A child with its standard output and error on pipes.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv) {
        int out[2];
        int err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }
        _pid = fork();
        if (_pid < 0) {
            throw std::runtime_error("fork failed");
        }
        if (_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            std::vector<char*> args;
            for (const std::string& arg : argv) {
                args.push_back(const_cast<char*>(arg.c_str()));
            }
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        _out = out[0];
        _err = err[0];
    }

    ~ChildProcess() {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            Wait();
        }
        CloseFd(_out);
        CloseFd(_err);
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The child's process id; -1 once it has been reaped.
    pid_t Pid() const { return _pid; }

    // One line of standard output without its line break; empty at end of output.
    std::string ReadLine() {
        std::string line;
        char c = 0;
        while (read(_out, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }

    // Only ever our own child: once reaped, the id is gone and nothing is signalled (a pid of
    // -1 or 0 would reach every process we may signal).
    void Signal(int signal) {
        if (_pid > 0) {
            kill(_pid, signal);
        }
    }

    // Drains both pipes to their end, then reaps the child.
    ToolResult Finish() {
        ToolResult result;
        pollfd fds[2] = {{_out, POLLIN, 0}, {_err, POLLIN, 0}};
        std::string* sinks[2] = {&result.out, &result.err};
        int open = 2;
        while (open > 0 && poll(fds, 2, -1) > 0) {
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || fds[i].revents == 0) {
                    continue;
                }
                char buffer[4096];
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n <= 0) {
                    fds[i].fd = -1;
                    --open;
                } else {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                }
            }
        }
        result.exitCode = Wait();
        return result;
    }

    int Wait() {
        if (_pid <= 0) {
            return _status;
        }
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return _status;
    }

private:
    static void CloseFd(int& fd) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }

    pid_t _pid = -1;
    int _out = -1;
    int _err = -1;
    int _status = -1;
};

inline ToolResult RunTool(const std::vector<std::string>& argv) {
    ChildProcess child(argv);
    return child.Finish();
}

}  // namespace tools_tests
