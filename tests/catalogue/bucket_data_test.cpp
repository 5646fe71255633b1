/*
 * Checks where the catalogue takes the address of its content server and the public keys of its
 * index from. An override set through BucketData stands in for the bucket.json of the current
 * asset folder, and clearing it brings the file's values back. Overrides are set through static
 * calls and outlast them, so a test that sets one clears it again before it checks the file's
 * values. The tests of bad settings hand a file straight to ReadSetting or ReadKeysSetting, row by
 * row, and look in the exception text for the reason and the path.
 */
#include "catalogue/bucket_data.h"

#include <gtest/gtest.h>

#include "catalogue/folder_to_save.h"
#include "catalogue/index_public_key.h"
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
    BucketData::SetBucketUrl("http://cdn.example.org/bucket//");
    EXPECT_EQ(BucketData::BucketURL(), "http://cdn.example.org/bucket");
    BucketData::SetBucketUrl("");
    // The packaged asset of this repository is the default.
    EXPECT_EQ(BucketData::ReadSetting(loaders::test::SourceDir() / "assets/settings/bucket.json"),
              "http://127.0.0.1:8080");
    // The member is spelt bucketurl here and BucketURL in the next file, so its name has to match
    // in either case. The slash after the port is dropped, as both trailing slashes of the
    // override were.
    Write(AssetsFolder() / "settings" / "bucket.json", R"({"bucketurl": "http://10.0.0.2:81/"})");
    EXPECT_EQ(BucketData::SettingsFile(), AssetsFolder() / "settings" / "bucket.json");
    EXPECT_EQ(BucketData::BucketURL(), "http://10.0.0.2:81");
    // Another asset folder has its own setting.
    Write(Root() / "other" / "settings" / "bucket.json", R"({"BucketURL": "http://10.0.0.3"})");
    platform::storage::AppFolders::Instance().Configure(
        {Root() / "cache", Root() / "data", Root() / "other"});
    EXPECT_EQ(BucketData::BucketURL(), "http://10.0.0.3");
}

// Mirrors: a list in the setting, or --bucket-url more than once, kept in order.
TEST_F(BucketDataTest, SeveralAddressesAreMirrorsInTheirOrder) {
    BucketData::SetBucketUrls({});
    Write(AssetsFolder() / "settings" / "bucket.json",
          R"({"BucketURL": ["http://10.0.0.2/", "http://10.0.0.3"]})");
    EXPECT_EQ(BucketData::BucketURLs(),
              (std::vector<std::string>{"http://10.0.0.2", "http://10.0.0.3"}));
    EXPECT_EQ(BucketData::BucketURL(), "http://10.0.0.2");
    // The new pair replaces the file's two addresses instead of joining them. With b.example ahead
    // of a.example, a list that got sorted on the way would fail the next check.
    BucketData::SetBucketUrls({"http://b.example/", "http://a.example"});
    EXPECT_EQ(BucketData::BucketURLs(),
              (std::vector<std::string>{"http://b.example", "http://a.example"}));
    EXPECT_EQ(BucketData::Location().mirrors(), BucketData::BucketURLs());
    BucketData::SetBucketUrls({});
    EXPECT_EQ(BucketData::BucketURL(), "http://10.0.0.2");
}

TEST_F(BucketDataTest, AnUnusableSettingIsAClearErrorNamingTheFile) {
    // Each row pairs a setting with a part of the message it must cause. A lone "/" loses its
    // trailing slash and counts as missing, while the same "/" inside a list is reported as an
    // empty address, so one bad mirror refuses the whole list.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"BucketURL": 8080})", "must be a string"},
        {R"({"Other": "x"})", "missing or empty"},
        {R"({"BucketURL": ["http://x", 1]})", "must be a string or a list of strings"},
        {R"({"BucketURL": ["http://x", "/"]})", "lists an empty address"},
        {R"({"BucketURL": []})", "missing or empty"},
        {R"({"BucketURL": "/"})", "missing or empty"},
        {R"(["http://x"])", "expected an object"},
        {R"({"BucketURL": )", "not valid JSON"},
    };
    auto file = AssetsFolder() / "settings" / "bucket.json";
    for (const auto& [json, reason] : cases) {
        SCOPED_TRACE(json);
        Write(file, json);
        try {
            BucketData::ReadSetting(file);
            // ADD_FAILURE does not leave the test, so the remaining rows still run. An exception
            // that is not a runtime_error would pass the handler and end the test as failed.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(reason), std::string::npos) << message;
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        }
    }
    EXPECT_THROW(BucketData::ReadSetting(Root() / "missing.json"), std::runtime_error);
}

// Two keys while an author moves from one to the other; none configured leaves the index
// unsigned as before; the command line's keys stand in for the packaged ones.
TEST_F(BucketDataTest, PublicKeysComeFromTheSettingOrTheCommandLine) {
    const std::string first = "RWQBAgMEBQYHCAECAwQFBgcIAQIDBAUGBwgBAgMEBQYHCAECAwQFBgcI";
    const std::string second = "RWQICAgICAgICAECAwQFBgcIAQIDBAUGBwgBAgMEBQYHCAECAwQFBgcI";
    const auto file = AssetsFolder() / "settings" / "bucket.json";
    // A raw literal ends at the bracket and quote, so the quotes around both keys belong to the
    // JSON. The lower-case publickeys must be found too.
    Write(file,
          R"({"BucketURL": "http://x", "publickeys": [")" + first + R"(", ")" + second + R"("]})");
    const std::vector<IndexPublicKey> keys = BucketData::PublicKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].ToText(), first);
    EXPECT_EQ(keys[1].KeyIdText(), "808080808080808");

    // The override replaces the two keys of the file: one key must come back, not three. The empty
    // list below restores the two.
    BucketData::SetPublicKeys({IndexPublicKey::Parse(second)});
    ASSERT_EQ(BucketData::PublicKeys().size(), 1u);
    EXPECT_EQ(BucketData::PublicKeys()[0].ToText(), second);
    BucketData::SetPublicKeys({});
    EXPECT_EQ(BucketData::PublicKeys().size(), 2u);

    // A setting without keys is valid and gives an empty list, unlike a missing address, which
    // throws.
    EXPECT_TRUE(
        BucketData::ReadKeysSetting(loaders::test::SourceDir() / "assets/settings/bucket.json")
            .empty());
}

TEST_F(BucketDataTest, AnUnusableKeySettingIsAClearErrorNamingTheFileAndTheKey) {
    // No row has a BucketURL, so reading the keys must not ask for one. Positions count from zero:
    // in the third row the first key is well formed and the error names PublicKeys[1]. The last
    // key has 24 base64 characters, which carry 24 * 3 / 4 = 18 bytes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"PublicKeys": "RWQ"})", "member PublicKeys must be an array"},
        {R"({"PublicKeys": [7]})", "member PublicKeys[0] must be a string"},
        {R"({"PublicKeys": ["RWQBAgMEBQYHCAECAwQFBgcIAQIDBAUGBwgBAgMEBQYHCAECAwQFBgcI", "RWQ!"]})",
         "member PublicKeys[1]: not a minisign public key"},
        {R"({"PublicKeys": ["RWQBAgMEBQYHCAECAwQFBgcI"]})", "18 bytes where a key has 42"},
    };
    const auto file = AssetsFolder() / "settings" / "bucket.json";
    for (const auto& [json, reason] : cases) {
        SCOPED_TRACE(json);
        Write(file, json);
        try {
            BucketData::ReadKeysSetting(file);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(reason), std::string::npos) << message;
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace catalogue
