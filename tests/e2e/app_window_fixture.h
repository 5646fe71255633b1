#pragma once

// What the app's window tests share: a folder per run, the sample bucket made for it, nginx
// serving it on a loopback port, a virtual X server, and the app started on that display with its
// automation input on a pipe. Skips itself when the app or a program it needs is missing.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace e2e {

class AppWindowFixture : public ::testing::Test {
protected:
    // `name` names the run's temporary folder and its folder under e2e-artifacts/.
    explicit AppWindowFixture(std::string name) : _name(std::move(name)) {}

    void SetUp() override {
#ifndef ADDON_APP_PATH
        GTEST_SKIP() << "the app is not part of this build";
#else
        xvfb = FindProgram("Xvfb");
        xdotool = FindProgram("xdotool");
        nginx = FindProgram("nginx");
        if (!xvfb || !xdotool || !nginx) {
            GTEST_SKIP()
                << "Xvfb, xdotool or nginx is missing (scripts/install-deps installs them)";
        }
        std::random_device random;
        folder = fs::temp_directory_path() /
                 (_name + "-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(folder);
        artifacts = fs::path(ADDON_E2E_ARTIFACTS_DIR) / _name;
        fs::remove_all(artifacts);
        fs::create_directories(artifacts);
        bucket = folder / "bucket";
#endif
    }
    void TearDown() override {
        std::error_code ignored;
        if (!folder.empty()) {
            fs::remove_all(folder, ignored);
        }
    }

    // The sample bucket, made for this run; `options` go to the tool as they stand.
    bool MakeBucket(const std::string& options = "") const {
#ifdef ADDON_SAMPLE_BUCKET_TOOL
        std::string make = std::string(ADDON_SAMPLE_BUCKET_TOOL) + " --out " + bucket.string() +
                           " " + options + " > " + (folder / "make.log").string() + " 2>&1";
        return std::system(make.c_str()) == 0 && fs::exists(bucket / "v12" / "objectsList.json");
#else
        (void)options;
        return false;
#endif
    }

    // nginx in the foreground as this user, serving the bucket on `port` (ETags, precompressed
    // copies); `http` and `server`
    // are extra directives for those blocks (rate limits, keep-alive).
    std::string NginxConfig(int port, const std::string& http, const std::string& server) const {
        std::string f = folder.string();
        return "daemon off;\nmaster_process off;\npid " + f + "/nginx.pid;\nerror_log " + f +
               "/nginx-error.log;\nevents { worker_connections 64; }\nhttp {\n  access_log " + f +
               "/nginx-access.log;\n  client_body_temp_path " + f + "/body;\n  proxy_temp_path " +
               f + "/proxy;\n  fastcgi_temp_path " + f + "/fastcgi;\n  uwsgi_temp_path " + f +
               "/uwsgi;\n  scgi_temp_path " + f + "/scgi;\n" +
               // As a bucket is hosted: validators for conditional requests, and the .gz
               // copies the bucket tool writes for clients that take gzip.
               "  etag on;\n  gzip_static on;\n" + http +
               "  server {\n    listen 127.0.0.1:" + std::to_string(port) + ";\n    root " +
               bucket.string() + ";\n" + server + "  }\n}\n";
    }

    // Writes the configuration, starts nginx with it and waits until the port answers.
    bool StartServer(Child& server, int port, const std::string& http,
                     const std::string& location) const {
        { std::ofstream(folder / "nginx.conf") << NginxConfig(port, http, location); }
        return server.Start(
                   {nginx->string(), "-p", folder.string(), "-c", (folder / "nginx.conf").string()},
                   {}, false, -1, folder / "nginx.out") &&
               WaitForPort(port, std::chrono::seconds(10));
    }

    // Starts Xvfb and keeps the display it reports in `displayName`.
    bool StartDisplay(Child& display) {
        if (!display.Start({xvfb->string(), "-displayfd", "3", "-screen", "0", "1280x1024x24",
                            "-nolisten", "tcp"},
                           {}, false, 3)) {
            return false;
        }
        std::optional<std::string> number = display.ReadLine(std::chrono::seconds(30));
        if (!number.has_value()) {
            return false;
        }
        displayName = ":" + *number;
        return true;
    }

    // The app in a 540×960 window on the display, reading automation commands from its input;
    // `options` and `environment` come after the common ones.
    bool StartApp(Child& app, int port, const std::vector<std::string>& options,
                  const std::vector<std::string>& environment) const {
#ifdef ADDON_APP_PATH
        std::vector<std::string> arguments = {ADDON_APP_PATH,
                                              "--window",
                                              "540x960",
                                              "--bucket-url",
                                              "http://127.0.0.1:" + std::to_string(port),
                                              "--data-dir",
                                              (folder / "data").string(),
                                              "--cache-dir",
                                              (folder / "cache").string(),
                                              "--log-file",
                                              (artifacts / "app.log").string(),
                                              "--automation",
                                              "-"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<std::string> variables = {"DISPLAY=" + displayName, "SDL_VIDEODRIVER=x11",
                                              "SDL_AUDIODRIVER=dummy",
                                              "ADDON_ASSETS_DIR=" ADDON_APP_ASSETS_DIR};
        variables.insert(variables.end(), environment.begin(), environment.end());
        return app.Start(arguments, variables, true);
#else
        (void)app;
        (void)port;
        (void)options;
        (void)environment;
        return false;
#endif
    }

    // The app's own window, as xdotool names it; empty when none appeared.
    std::string FindAppWindow() const {
        return Capture("DISPLAY=" + displayName + " timeout 30 " + xdotool->string() +
                       " search --sync --onlyvisible --name '^Add-on Catalogue$' | head -1");
    }

    std::string AppLog() const {
        std::ifstream log(artifacts / "app.log");
        return {std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    }

    // A path in this run's artifacts folder.
    std::string At(const std::string& name) const {
        return (artifacts / name).string();
    }

    std::optional<fs::path> xvfb;
    std::optional<fs::path> xdotool;
    std::optional<fs::path> nginx;
    fs::path folder;
    fs::path artifacts;
    fs::path bucket;
    std::string displayName;

private:
    std::string _name;
};

}  // namespace e2e
