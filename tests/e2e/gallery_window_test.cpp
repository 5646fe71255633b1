// The gallery as a person meets it: a real window on a real X server (Xvfb), a real mouse click
// from xdotool at the button's on-screen place taken from the gallery's own scene dump, and the
// changed click count read back from a second dump. Screenshots stay in e2e-artifacts/.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::optional<fs::path> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

// A child process with optional pipes to its standard input and from a chosen descriptor.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    // argv[0] is the program; extraEnv entries are NAME=VALUE added to this process's environment.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               bool isStdinPiped, int readFdInChild = -1) {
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
                // The read end may already sit on the wanted number: dup2 then replaces it.
                if (output[0] != readFdInChild) {
                    ::close(output[0]);
                }
                ::dup2(output[1], readFdInChild);
                if (output[1] != readFdInChild) {
                    ::close(output[1]);
                }
            }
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
        if (readFdInChild >= 0) {
            ::close(output[1]);
            _output = output[0];
        }
        return true;
    }

    bool Write(const std::string& text) const {
        return _stdin >= 0 &&
               ::write(_stdin, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    void CloseInput() {
        if (_stdin >= 0) {
            ::close(_stdin);
            _stdin = -1;
        }
    }
    // Reads one line from the child's extra descriptor (Xvfb's -displayfd), with a deadline.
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
    // Waits for the exit; its status, or nullopt when it was still running at the deadline.
    std::optional<int> Wait(std::chrono::seconds timeout) {
        auto deadline = Clock::now() + timeout;
        while (_pid > 0 && Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }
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
    pid_t _pid = -1;
    int _stdin = -1;
    int _output = -1;
};

// Runs a command line through the shell and gives its standard output.
std::string Capture(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        ::pclose(pipe);
    }
    return output;
}

// Polls for a file that the gallery writes whole (it renames a finished file into place).
std::optional<nlohmann::json> WaitForJson(const fs::path& path, std::chrono::seconds timeout) {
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

const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& name) {
    for (const nlohmann::json& object : dump["objects"]) {
        if (object["name"] == name) {
            return &object;
        }
    }
    return nullptr;
}

TEST(GalleryWindowTest, XdotoolClicksOnTheButtonAndTheLinkChangeWhatTheDumpShows) {
    std::optional<fs::path> xvfb = FindProgram("Xvfb");
    std::optional<fs::path> xdotool = FindProgram("xdotool");
    if (!xvfb || !xdotool) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps installs them)";
    }
    fs::path artifacts = ADDON_E2E_ARTIFACTS_DIR;
    fs::create_directories(artifacts);
    fs::remove(artifacts / "before.json");
    fs::remove(artifacts / "after.json");

    // Xvfb picks a free display itself and writes its number to descriptor 3 once it accepts
    // connections.
    Child server;
    ASSERT_TRUE(server.Start(
        {xvfb->string(), "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {},
        false, 3));
    std::optional<std::string> display = server.ReadLine(std::chrono::seconds(30));
    ASSERT_TRUE(display.has_value()) << "Xvfb did not report a display";
    std::string displayName = ":" + *display;
    ::setenv("DISPLAY", displayName.c_str(), 1);

    Child gallery;
    ASSERT_TRUE(gallery.Start(
        {ADDON_GALLERY_PATH, "--window", "540x960", "--automation", "-"},
        {"DISPLAY=" + displayName, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}, true));
    ASSERT_TRUE(gallery.Write("wait DemoButton 30\nframes 30\ndump " +
                              (artifacts / "before.json").string() + "\n"));
    std::optional<nlohmann::json> before =
        WaitForJson(artifacts / "before.json", std::chrono::seconds(60));
    ASSERT_TRUE(before.has_value()) << "the gallery wrote no first dump";
    const nlohmann::json* button = FindObject(*before, "DemoButton");
    const nlohmann::json* count = FindObject(*before, "ClickCount");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ((*count)["text"], "Clicks: 0");
    EXPECT_EQ((*button)["interactable"], true);

    // --sync waits for the window; the timeout keeps a window that never maps from hanging here.
    std::string window =
        Capture("timeout 30 " + xdotool->string() +
                " search --sync --onlyvisible --name '^Engine Gallery$' | head -1");
    while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) {
        window.pop_back();
    }
    ASSERT_FALSE(window.empty()) << "xdotool found no gallery window";
    int x = static_cast<int>((*button)["windowCenter"]["x"].get<double>());
    int y = static_cast<int>((*button)["windowCenter"]["y"].get<double>());
    std::string click = xdotool->string() + " mousemove --window " + window + " " +
                        std::to_string(x) + " " + std::to_string(y) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0) << click;

    ASSERT_TRUE(gallery.Write("wait-text \"Clicks: 1\" 20\nframes 30\nscreenshot " +
                              (artifacts / "gallery-after-click.png").string() + "\ndump " +
                              (artifacts / "after.json").string() + "\n"));
    std::optional<nlohmann::json> after =
        WaitForJson(artifacts / "after.json", std::chrono::seconds(60));
    ASSERT_TRUE(after.has_value()) << "the gallery wrote no second dump (the click was not seen)";
    const nlohmann::json* counted = FindObject(*after, "ClickCount");
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ((*counted)["text"], "Clicks: 1");

    // The link inside the wrapped paragraph, clicked where the dump says it lies.
    const nlohmann::json* paragraph = FindObject(*after, "LongText");
    ASSERT_NE(paragraph, nullptr);
    ASSERT_TRUE(paragraph->contains("links")) << paragraph->dump();
    const nlohmann::json& link = (*paragraph)["links"][0];
    std::string linkClick =
        xdotool->string() + " mousemove --window " + window + " " +
        std::to_string(static_cast<int>(link["windowCenter"]["x"].get<double>())) + " " +
        std::to_string(static_cast<int>(link["windowCenter"]["y"].get<double>())) + " click 1";
    ASSERT_EQ(std::system(linkClick.c_str()), 0) << linkClick;
    fs::remove(artifacts / "link.json");
    ASSERT_TRUE(gallery.Write("wait-text \"Link tapped: about\" 20\ndump " +
                              (artifacts / "link.json").string() + "\n"));
    ASSERT_TRUE(WaitForJson(artifacts / "link.json", std::chrono::seconds(60)).has_value())
        << "the link click was not seen";

    // A screenshot of the window as the X server shows it, beside the gallery's own one.
    if (std::optional<fs::path> import = FindProgram("import")) {
        std::string shot = import->string() + " -window " + window + " " +
                           (artifacts / "gallery-window.png").string();
        EXPECT_EQ(std::system(shot.c_str()), 0) << shot;
    }
    EXPECT_GT(fs::file_size(artifacts / "gallery-after-click.png"), 1000u);

    ASSERT_TRUE(gallery.Write("quit\n"));
    gallery.CloseInput();
    std::optional<int> status = gallery.Wait(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "the gallery did not quit";
    EXPECT_EQ(*status, 0);
}

}  // namespace
