// bucket-server: serves a content bucket's files on loopback (see README.md beside this file).

#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "bucket_server.h"

namespace bs = tools::bucket_server;

namespace {

// Mistakes in the arguments exit with 2; failures after they are accepted give 1.
constexpr int kUsageError = 2;

void PrintUsage(std::ostream& out) {
    out << "usage: bucket-server --root DIR [--port N] [--host ADDRESS] [--port-file FILE]\n"
           "                     [--delay-ms N [--delay-pattern TEXT]]\n"
           "                     [--cut-after-bytes N [--cut-pattern TEXT]] [--verbose]\n"
           "\n"
           "Serves the files under DIR for GET and HEAD: the object with key K is at /K.\n"
           "Prints \"listening on http://HOST:PORT\" once it accepts connections; stops on\n"
           "SIGINT or SIGTERM.\n"
           "\n"
           "  --root DIR           the bucket's root folder\n"
           "  --port N             port, 0 for any free port (default 8080)\n"
           "  --host ADDRESS       address to listen on (default 127.0.0.1)\n"
           "  --port-file FILE     write the port to FILE once listening (removed on exit)\n"
           "  --threads N          connections served at once (default 8)\n"
           "  --delay-ms N         pause N ms before every 16 KiB of a body\n"
           "  --delay-pattern TEXT only for keys that contain TEXT\n"
           "  --cut-after-bytes N  send N bytes of a body, then close the connection\n"
           "  --cut-pattern TEXT   only for keys that contain TEXT\n"
           "  --verbose            log every request to standard error\n"
           "  --help               this text\n";
}

[[noreturn]] void Fail(const std::string& message) {
    std::cerr << "bucket-server: " << message << "\n"
              << "Try 'bucket-server --help'.\n";
    std::exit(kUsageError);
}

// from_chars stops at the first character it cannot use, so the end test refuses "80x"; empty
// text, a leading plus and values too big for T fail as well. T comes from low and high, so both
// must have the same type unless the caller names it.
template <typename T>
T ParseNumber(std::string_view option, std::string_view text, T low, T high) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        Fail(std::string(option) + " needs a whole number from " + std::to_string(low) + " to " +
             std::to_string(high) + ", not '" + std::string(text) + "'");
    }
    return value;
}

// An empty portFile means that no port file is wanted.
struct CommandLine {
    bs::BucketServerOptions server;
    std::filesystem::path portFile;
};

CommandLine ParseArguments(int argc, char** argv) {
    CommandLine line;
    bs::BucketServerOptions& o = line.server;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves i past the value, so a branch may call it only once. The next argument is taken as
        // it stands: "--port -1" gets as far as ParseNumber and is refused by the range.
        auto value = [&]() -> std::string_view {
            if (i + 1 >= argc) {
                Fail(std::string(arg) + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            PrintUsage(std::cout);
            std::exit(0);
        } else if (arg == "--root") {
            o.root = std::string(value());
        } else if (arg == "--port") {
            o.port = ParseNumber(arg, value(), 0, 65535);
        } else if (arg == "--host") {
            o.host = std::string(value());
        } else if (arg == "--port-file") {
            line.portFile = std::string(value());
        } else if (arg == "--threads") {
            o.threadCount = ParseNumber(arg, value(), 1, 256);
        } else if (arg == "--delay-ms") {
            o.delayMs = ParseNumber(arg, value(), 0, 600000);
        } else if (arg == "--delay-pattern") {
            o.delayPattern = std::string(value());
        } else if (arg == "--cut-after-bytes") {
            // T is named because 0 and INT64_MAX have different types and deduction would fail.
            o.cutAfterBytes = ParseNumber<std::int64_t>(arg, value(), 0, INT64_MAX);
        } else if (arg == "--cut-pattern") {
            o.cutPattern = std::string(value());
        } else if (arg == "--verbose") {
            o.isVerbose = true;
        } else {
            Fail("unknown option '" + std::string(arg) + "'");
        }
    }
    // Checked after the loop, so that the options can come in any order.
    if (o.root.empty()) {
        Fail("--root DIR is required");
    }
    if (!std::filesystem::is_directory(o.root)) {
        Fail("--root is not a folder: " + o.root.string());
    }
    // A pattern without its fault would silently do nothing. A cut at 0 counts as given, since
    // unset is -1; a delay of 0 is the same as unset.
    if (!o.cutPattern.empty() && o.cutAfterBytes < 0) {
        Fail("--cut-pattern needs --cut-after-bytes");
    }
    if (!o.delayPattern.empty() && o.delayMs == 0) {
        Fail("--delay-pattern needs --delay-ms");
    }
    return line;
}

// Written beside the target and renamed, so that a reader never sees half a number.
void WritePortFile(const std::filesystem::path& path, int port) {
    const std::filesystem::path partial = path.string() + ".partial";
    {
        // The inner block closes the stream, so the number has left its buffer before the rename.
        std::ofstream out(partial, std::ios::trunc);
        out << port << "\n";
        if (!out) {
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, path);
}

// A colon means an IPv6 address, which a URL needs in brackets: "::1" becomes "[::1]".
std::string UrlHost(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = ParseArguments(argc, argv);

    // The stop signals go to one waiting thread (set before any thread exists, so every thread
    // inherits the mask); a handler could not call stop() safely.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // From here a stop signal stays pending until sigwait takes it, so one that arrives during
    // start-up is not lost.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-body would otherwise kill the process with SIGPIPE; with the
    // signal ignored, the write just fails.
    signal(SIGPIPE, SIG_IGN);

    try {
        bs::BucketServer server(line.server);
        const int port = server.Bind();
        // Bind comes first because with --port 0 the number is known only afterwards.
        if (!line.portFile.empty()) {
            WritePortFile(line.portFile, port);
        }
        // Borrows server and stopSignals by reference, so it must be joined before either goes out
        // of scope.
        std::thread stopper([&server, &stopSignals] {
            int received = 0;
            sigwait(&stopSignals, &received);
            server.Stop();
        });
        // The socket is bound and listening, so connections made from now on wait in its queue.
        std::printf("listening on http://%s:%d\n", UrlHost(line.server.host).c_str(), port);
        // stdout is fully buffered when it is a pipe, and a waiting script would not see the line.
        std::fflush(stdout);
        const bool isClean = server.Run();
        // After a normal stop this signal is simply left pending: the thread inherited the blocked
        // mask, and its handle stays valid until join. After a failed Run the woken thread calls
        // Stop, which returns because _hasRunEnded is set.
        pthread_kill(stopper.native_handle(), SIGTERM);  // wakes the stopper if Run failed
        stopper.join();
        if (!line.portFile.empty()) {
            // The error_code form does not throw, so a file already gone leaves the exit code
            // alone.
            std::error_code ignored;
            std::filesystem::remove(line.portFile, ignored);
        }
        return isClean ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "bucket-server: " << error.what() << "\n";
        return 1;
    }
}
