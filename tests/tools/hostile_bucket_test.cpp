// The whole app against a content bucket that does its worst: an item whose name file is a
// portal's web page, whose description is close to a megabyte of text, whose pictures claim
// 60000 x 60000 pixels, whose screenshot keys climb out of the cache folder or redirect for
// ever, and whose download is cut. The run must go through the list, the item page and the
// download to the failure line, and end on its own, small, writing nothing outside its cache.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_http_server.h"
#include "tool_process.h"

namespace tools_tests {
namespace {

namespace fs = std::filesystem;
using testing_support::TestHttpServer;

std::string Be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string PngHeaderOnly(uint32_t width, uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(width) + Be32(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + Be32(0);
}

std::string Repeat(const std::string& text, size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

TEST(HostileBucketTest, TheAppBrowsesABucketThatDoesItsWorstAndEndsCleanly) {
    TempDir folder;
    TestHttpServer server;
    server.AddBody("/v12/objectsList.json", R"([{
        "AddonNameFileKey": "v12/x/name.txt",
        "DescriptionKey": "v12/x/description.txt",
        "PreviewImageKey": "v12/x/icon.png",
        "ImageKeys": ["v12/x/scr/0.png", "../../outside.png", "v12/x/loop.png", "v12/x/cut.png"],
        "AddonKey": "v12/x/item.addonpack"}])");
    server.AddBody("/v12/x/name.txt", "<html><body>Please log in to the Wi-Fi</body></html>");
    server.AddBody("/v12/x/description.txt", R"({"Description":[{"Language":10,"Item":")" +
                                                 Repeat("word ", 180000) +
                                                 R"("}],"Versions":"1.20"})");
    server.AddBody("/v12/x/icon.png", PngHeaderOnly(60000, 60000), "image/png");
    server.AddBody("/v12/x/scr/0.png", PngHeaderOnly(20000, 20000), "image/png");
    server.AddRedirect("/v12/x/loop.png", "/v12/x/loop.png");
    server.AddCutBody("/v12/x/cut.png", 100000, 5000);
    server.AddCutBody("/v12/x/item.addonpack", 1 << 20, 4096);

    const fs::path script = folder.Path() / "run.automation";
    // A rewarded video is watched to its reward (7 s) before it is closed, as a user would.
    WriteAll(script,
             "wait AcceptButton 60\ntap AcceptButton\nwait ToAddonsButton 60\n"
             "tap ToAddonsButton\nwait AddonsListCard_0 60\nframes 30\ntap AddonsListCard_0\n"
             "wait RewardButton 60\nframes 60\ntap RewardButton\nframes 30\n"
             "tap-if YesButton 2\nframes 420\ntap-if \"Ad Close Button\" 3\nframes 10\n"
             "tap-if \"Ad Close Button\" 1\nwait OpenModPage 60\n"
             "wait-text \"The download did not finish.\" 60\nframes 30\nquit\n");
    const fs::path cache = folder.Path() / "cache";
    const fs::path log = folder.Path() / "app.log";
    // Without the limits on texts the item page takes minutes and gigabytes here; a slow
    // 2-core machine needs about 50 s with them.
    const ToolResult run =
        RunTool({"/usr/bin/timeout", "300", (BuildDir() / "addon-catalogue").string(), "--headless",
                 "--record-shell", "--bucket-url", server.Url(""), "--cache-dir", cache.string(),
                 "--data-dir", (folder.Path() / "data").string(), "--log-file", log.string(),
                 "--automation", script.string()});
    const std::string text = ReadAll(log);
    ASSERT_EQ(run.exitCode, 0) << run.err << "\n" << text;

    for (const char* expected :
         {"addon name file: not valid JSON", "screenshot 0", "declares 20000x20000 pixels",
          "refused content key \"../../outside.png\"", "Maximum (10) redirects followed",
          "No connection to the server"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 1024L * 1024) << "kilobytes at the most";

    // Only the cache, data and our own files; no partial or temporary file left in the cache.
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
        const fs::path& path = entry.path();
        EXPECT_NE(path.filename(), "outside.png") << path;
        EXPECT_NE(path.extension(), ".temp") << path;
        EXPECT_NE(path.filename(), "item.addonpack") << path;
    }
    EXPECT_FALSE(fs::exists(folder.Path().parent_path() / "outside.png"));
}

}  // namespace
}  // namespace tools_tests
