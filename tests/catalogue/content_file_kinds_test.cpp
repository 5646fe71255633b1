/*
 * Checks which content keys ContentFileKinds accepts by their extension, using the settings file
 * from the source tree, and that Parse refuses a list of the wrong shape with an error naming its
 * source.
 */
#include "catalogue/content_file_kinds.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "loaders/loader_test_paths.h"
#include "platform/storage/file_system.h"

namespace catalogue {
namespace {

// The packaged list decides: the four kinds the catalogue offers, nothing the system would run.
TEST(ContentFileKindsTest, OnlyKeysEndingInAContentKindsExtensionAreContentFiles) {
    const std::string asset = platform::storage::FileSystem::Instance().ReadAllText(
        loaders::test::SourceDir() / "assets" / "settings" / "content_kinds.json");
    const ContentFileKinds kinds = ContentFileKinds::Parse(asset, "content_kinds.json");
    // Compared as a list, so a kind that is added, removed or moved in the asset has to be changed
    // here too.
    EXPECT_EQ(kinds.Extensions(),
              (std::vector<std::string>{".addonpack", ".worldpack", ".skinpack", ".shaderpack"}));
    const std::vector<std::pair<std::string, bool>> keys = {
        {"v12/addons/00/Stone Bridge.addonpack", true},
        {"v12/worlds/a.worldpack", true},
        {"v12/skins/a.SKINPACK", true},  // extensions compare without case
        {"shader.shaderpack", true},
        {"v12/addons/run.sh", false},
        {"v12/addons/run.addonpack.sh", false},
        {"v12/addons/open.desktop", false},
        {"v12/addons/noextension", false},
        {"v12/addons.addonpack/run", false},  // a folder's dot is not the file's
        {"v12/addons/.addonpack", false},     // a hidden name, not an extension
        {"", false},
    };
    for (const auto& [key, expected] : keys) {
        EXPECT_EQ(kinds.IsContentFileKey(key), expected) << key;
    }
    // The refusal text has to quote the key, so that a log line shows which file was turned down.
    EXPECT_NE(kinds.RefusalOf("v12/run.sh").find("\"v12/run.sh\""), std::string::npos);
}

TEST(ContentFileKindsTest, AnAssetThatIsNotAListOfExtensionsFailsNamingItsSource) {
    // In turn: the member is missing, it is a single string, an extension lacks its dot, an
    // extension contains a slash, and the document is a bare array.
    for (const char* json : {R"({})", R"({"ContentFileExtensions": ".addonpack"})",
                             R"({"ContentFileExtensions": ["addonpack"]})",
                             R"({"ContentFileExtensions": [".a/b"]})", R"([".addonpack"])"}) {
        SCOPED_TRACE(json);
        try {
            ContentFileKinds::Parse(json, "kinds.json");
            // Reached only when Parse returned without throwing. An exception of another type is
            // not caught below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("kinds.json"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace catalogue
