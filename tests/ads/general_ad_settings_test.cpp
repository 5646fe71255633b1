/*
 * Checks how ad settings come out of JSON, once from the packaged file through ReadFromFile and
 * otherwise from short documents handed to Parse. Parse takes an origin beside the text, and the
 * fault cases expect a std::runtime_error whose message carries that origin together with the
 * reason.
 */
#include "ads/general_ad_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace ads {
namespace {

TEST(GeneralAdSettingsTest, ThePackagedSettingsRunBothNetworksInTestMode) {
    // The environment must define ADDON_ASSETS_DIR: getenv gives null for an unset variable, and a
    // path cannot be built from null.
    auto file = std::filesystem::path(std::getenv("ADDON_ASSETS_DIR")) / "settings" / "ads.json";
    GeneralAdSettings settings = GeneralAdSettings::ReadFromFile(file);
    EXPECT_TRUE(settings.IsTestAds());
    EXPECT_TRUE(settings.AdmobSettingParameters().IsEnabled());
    EXPECT_TRUE(settings.TesselAdsSettingParameters().IsEnabled());
    EXPECT_FALSE(settings.TesselAdsSettingParameters().GameId().empty());
    EXPECT_FALSE(settings.AdmobSettingParameters().AdmobKeys().NativeAdId.empty());
    EXPECT_GT(settings.InterAdCoolDown(), 0);
    EXPECT_GT(settings.VideoAdCoolDown(), 0);
}

TEST(GeneralAdSettingsTest, MembersMatchInAnyLetterCaseAndMissingOnesKeepTheirDefaults) {
    // The keys differ from the members' own spelling in letter case alone. interAdCoolDown and
    // both isEnabled members are left out, which is what leaves them at 5 and false.
    GeneralAdSettings settings = GeneralAdSettings::Parse(
        R"({"ISTESTADS": true, "videoadcooldown": 2.5,
            "AdmobSettingParameters": {"admobKeys": {"bannerid": "b"}}})",
        "inline");
    EXPECT_TRUE(settings.IsTestAds());
    EXPECT_FLOAT_EQ(settings.VideoAdCoolDown(), 2.5f);
    EXPECT_FLOAT_EQ(settings.InterAdCoolDown(), 5) << "default";
    EXPECT_FALSE(settings.AdmobSettingParameters().IsEnabled()) << "default";
    EXPECT_EQ(settings.AdmobSettingParameters().AdmobKeys().BannerId, "b");
    EXPECT_FALSE(settings.TesselAdsSettingParameters().IsEnabled());
}

TEST(GeneralAdSettingsTest, FaultsNameTheOriginAndTheMember) {
    // Each pair holds a document and a fragment of the message it must cause. A misspelt member is
    // refused rather than skipped, since skipping it would silently leave the default in force.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not valid JSON"},
        {"[]", "the document must be an object"},
        {R"({"isTestAds": "yes"})", "isTestAds must be true or false"},
        {R"({"interAdCoolDown": -1})", "interAdCoolDown must be between 0 and 86400"},
        {R"({"videoAdCoolDown": "5"})", "videoAdCoolDown must be a number of seconds"},
        {R"({"interAdCooldowns": 5})", "unknown member \"interAdCooldowns\""},
        {R"({"admobSettingParameters": []})", "admobSettingParameters must be an object"},
        {R"({"admobSettingParameters": {"admobKeys": {"NativeAdId": 1}}})",
         "NativeAdId must be a string"},
        {R"({"tesselAdsSettingParameters": {"gameId": 5512347}})", "gameId must be a string"},
    };
    for (auto [json, fault] : cases) {
        SCOPED_TRACE(json);
        try {
            GeneralAdSettings::Parse(json, "ads-test.json");
            // Reached only when Parse returns normally; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            std::string message = error.what();
            EXPECT_NE(message.find("ads-test.json"), std::string::npos) << message;
            EXPECT_NE(message.find(fault), std::string::npos) << message;
        }
    }
    EXPECT_THROW(GeneralAdSettings::ReadFromFile("/nonexistent/ads.json"), std::runtime_error);
}

}  // namespace
}  // namespace ads
