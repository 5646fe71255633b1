#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/bucket_data.h"
#include "catalogue/folder_to_save.h"
#include "engine/core/analytics_capture.h"
#include "engine/core/log.h"
#include "engine/core/task.h"
#include "loaders/i_loader.h"
#include "loaders/loader_test_paths.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/fault_injector.h"
#include "support/engine_harness.h"
#include "support/test_http_server.h"

namespace loaders::test {

namespace fs = std::filesystem;

// Writes what a loader raises, in order: "start", "progress 50", "success", "end Success".
class EventRecorder {
public:
    explicit EventRecorder(ILoader& loader) {
        loader.OnLoadingStart.Subscribe([this] { _events.push_back("start"); });
        loader.OnProgressUpdate.Subscribe([this](int32_t percent) {
            _events.push_back("progress " + std::to_string(percent));
            _progress.push_back(percent);
        });
        loader.OnSuccessLoadEnd.Subscribe([this] { _events.push_back("success"); });
        loader.OnLoadEnd.Subscribe([this](LoadStatus status) {
            _events.push_back("end " + std::string(ToString(status)));
        });
    }

    const std::vector<std::string>& Events() const { return _events; }
    // The events with the progress ones left out (their number depends on the transfer).
    std::vector<std::string> Milestones() const {
        std::vector<std::string> milestones;
        for (const auto& event : _events) {
            if (event.rfind("progress", 0) != 0) {
                milestones.push_back(event);
            }
        }
        return milestones;
    }
    const std::vector<int32_t>& Progress() const { return _progress; }
    void Clear() {
        _events.clear();
        _progress.clear();
    }

private:
    std::vector<std::string> _events;
    std::vector<int32_t> _progress;
};

// A fresh engine on virtual time, app folders in a fresh temporary folder, the content server
// address pointing at an in-process server, and captures of the log and of the reports.
class LoaderTest : public ::testing::Test {
protected:
    LoaderTest() {
        std::random_device random;
        _root = fs::temp_directory_path() /
                ("loaders-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(_root / "assets" / "settings");
        // The kinds of item file the records may fetch come from the packaged settings.
        fs::copy_file(SourceDir() / "assets" / "settings" / "content_kinds.json",
                      _root / "assets" / "settings" / "content_kinds.json");
        platform::storage::AppFolders::Instance().Configure(
            {_root / "cache", _root / "data", _root / "assets"});
        catalogue::BucketData::SetBucketUrl(server.Url(""));
    }

    ~LoaderTest() override {
        platform::storage::FaultInjector::Instance().Clear();
        catalogue::BucketData::SetBucketUrl("");
        platform::storage::AppFolders::Instance().Configure({});
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }

    const fs::path& Root() const { return _root; }
    fs::path AssetsFolder() const { return _root / "assets"; }
    static fs::path CacheFolder() { return catalogue::FolderToSave::FolderPath(); }
    // The content server and cache folder that the app's file loaders are given.
    static loaders::ContentLocation Location() { return catalogue::BucketData::Location(); }

    // Runs frames until the task is done (results of the network thread and workers arrive
    // through the frame queue).
    template <class T>
    bool RunUntilDone(const engine::core::Task<T>& task, int maxFrames = 3000) {
        return harness.RunUntil([&] { return task.IsDone(); }, maxFrames);
    }

    static void Write(const fs::path& path, std::string_view bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Read(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // Every file below the folder, relative to it, sorted (none when the folder is missing).
    static std::vector<std::string> FilesUnder(const fs::path& folder) {
        std::vector<std::string> files;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file()) {
                files.push_back(fs::relative(it->path(), folder).string());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    engine::testing::EngineHarness harness;
    engine::core::LogCapture log;
    engine::core::AnalyticsCapture reports;
    testing_support::TestHttpServer server;

private:
    fs::path _root;
};

}  // namespace loaders::test
