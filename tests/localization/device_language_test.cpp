/*
 * Checks how a locale name becomes a LanguageId, first with a table of names passed in directly
 * and then through the environment variables behind DeviceLanguage::Current. The variables belong
 * to the whole process, so LocaleEnvironment saves and clears them before a test sets its own and
 * restores them afterwards.
 */
#include "localization/device_language.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace localization {
namespace {

// Letter case, the separator, the encoding, an @ modifier and later entries of a colon list make
// no difference. The country matters for Chinese: zh_CN, zh_TW and plain zh give three different
// values. Names without a known language give Unknown.
TEST(DeviceLanguageTest, LocaleNamesMapByTheirLanguageCode) {
    const struct {
        const char* locale;
        LanguageId expected;
    } cases[] = {
        {"pt_BR.UTF-8", LanguageId::Portuguese},
        {"pt-PT", LanguageId::Portuguese},
        {"PT_br", LanguageId::Portuguese},
        {"pt_BR:en_US", LanguageId::Portuguese},
        {"ru_RU.KOI8-R", LanguageId::Russian},
        {"es", LanguageId::Spanish},
        {"en_GB.UTF-8@euro", LanguageId::English},
        {"de_DE", LanguageId::German},
        {"it_IT", LanguageId::Italian},
        {"iw_IL", LanguageId::Hebrew},
        {"nb_NO", LanguageId::Norwegian},
        {"zh_CN", LanguageId::ChineseSimplified},
        {"zh_TW", LanguageId::ChineseTraditional},
        {"zh", LanguageId::Chinese},
        {"C", LanguageId::Unknown},
        {"POSIX", LanguageId::Unknown},
        {"", LanguageId::Unknown},
        {"xx_YY", LanguageId::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceLanguage::FromLocaleName(c.locale), c.expected) << c.locale;
    }
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // Each value is copied into a string, since the pointer from getenv may not survive unsetenv.
    // An empty optional records that the variable was not set, which differs from being set to
    // empty text.
    LocaleEnvironment() {
        for (const char* name : Names) {
            const char* value = std::getenv(name);
            _saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~LocaleEnvironment() {
        for (size_t i = 0; i < Names.size(); ++i) {
            if (_saved[i]) {
                ::setenv(Names[i], _saved[i]->c_str(), 1);
            } else {
                ::unsetenv(Names[i]);
            }
        }
    }
    static void Set(const char* name, const char* value) { ::setenv(name, value, 1); }

private:
    // _saved[i] belongs to Names[i]. A variable that a test sets must be listed here, or its value
    // leaks into later tests.
    static constexpr std::array<const char*, 4> Names = {"LANG", "LANGUAGE", "LC_ALL",
                                                         "LC_MESSAGES"};
    std::vector<std::optional<std::string>> _saved;
};

TEST(DeviceLanguageTest, TheDesktopReadsThePreferredLocaleThenTheLocaleVariables) {
    // Has to come before the first Set, or it would save the test's value as the old one.
    LocaleEnvironment environment;
    LocaleEnvironment::Set("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(DeviceLanguage::Current(), LanguageId::Russian);
    LocaleEnvironment::Set("LANG", "pt_BR.UTF-8");
    EXPECT_EQ(DeviceLanguage::Current(), LanguageId::Portuguese);

    // Nothing preferred: the message locale decides.
    ::unsetenv("LANG");
    LocaleEnvironment::Set("LC_ALL", "es_ES.UTF-8");
    EXPECT_EQ(DeviceLanguage::Current(), LanguageId::Spanish);
    ::unsetenv("LC_ALL");
    // With the four variables unset the answer is Unknown, not a default language.
    EXPECT_EQ(DeviceLanguage::Current(), LanguageId::Unknown);
}

}  // namespace
}  // namespace localization
