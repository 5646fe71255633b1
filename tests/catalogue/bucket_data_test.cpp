/*
 * Checks where the bucket address comes from and how a settings file is turned into one. An
 * address set in code wins; without one the value is read from the settings file of the current
 * asset folder, so moving that folder changes the answer. The tests write their own settings files
 * below the fixture's folders, and a file without a usable address must end in an error that names
 * it.
 */
#include "catalogue/bucket_data.h"

#include <gtest/gtest.h>

#include "catalogue/folder_to_save.h"
#include "loaders/loader_test_fixture.h"
#include "loaders/loader_test_paths.h"

namespace catalogue {
namespace {

class BucketDataTest : public loaders::test::LoaderTest {};

TEST_F(BucketDataTest, TheIndexKeyAndTheCacheFolderFollowTheContentLayout) {
    EXPECT_EQ(BucketData::ObjectsListFileKey(), "v12/objectsList.json");
    EXPECT_EQ(FolderToSave::FolderPath(), Root() / "cache" / "FillData");
}

TEST_F(BucketDataTest, TheAddressIsTheOverrideElseThePackagedSetting) {
    // Both trailing slashes are dropped: "bucket//" reads back as "bucket".
    BucketData::SetBucketUrl("http://cdn.example.org/bucket//");
    EXPECT_EQ(BucketData::BucketURL(), "http://cdn.example.org/bucket");
    BucketData::SetBucketUrl("");
    // The packaged asset of this repository is the default.
    EXPECT_EQ(BucketData::ReadSetting(loaders::test::SourceDir() / "assets/settings/bucket.json"),
              "http://127.0.0.1:8080");
    // The member is spelled in lower case because its name is matched in any letter case.
    Write(AssetsFolder() / "settings" / "bucket.json", R"({"bucketurl": "http://10.0.0.2:81/"})");
    EXPECT_EQ(BucketData::SettingsFile(), AssetsFolder() / "settings" / "bucket.json");
    EXPECT_EQ(BucketData::BucketURL(), "http://10.0.0.2:81");
    // Another asset folder has its own setting.
    Write(Root() / "other" / "settings" / "bucket.json", R"({"BucketURL": "http://10.0.0.3"})");
    // The switch must show at once, so an address read from the earlier asset folder may not be
    // reused.
    platform::storage::AppFolders::Instance().Configure(
        {Root() / "cache", Root() / "data", Root() / "other"});
    EXPECT_EQ(BucketData::BucketURL(), "http://10.0.0.3");
}

TEST_F(BucketDataTest, AnUnusableSettingIsAClearErrorNamingTheFile) {
    // The "/" row counts as empty because trimming its slash leaves nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"BucketURL": 8080})", "must be a string"}, {R"({"Other": "x"})", "missing or empty"},
        {R"({"BucketURL": "/"})", "missing or empty"},  {R"(["http://x"])", "expected an object"},
        {R"({"BucketURL": )", "not valid JSON"},
    };
    auto file = AssetsFolder() / "settings" / "bucket.json";
    for (const auto& [json, reason] : cases) {
        SCOPED_TRACE(json);
        Write(file, json);
        try {
            BucketData::ReadSetting(file);
            // Reached when nothing was thrown; it does not stop the loop, so the remaining rows
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(reason), std::string::npos) << message;
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        }
    }
    EXPECT_THROW(BucketData::ReadSetting(Root() / "missing.json"), std::runtime_error);
}

}  // namespace
}  // namespace catalogue
