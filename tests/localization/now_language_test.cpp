/*
 * Checks how the app picks its language at start, stores it and announces a change. StartOn builds
 * the language object with a callback in place of the real device, and the settings store has to
 * be set before that, because the start reads the stored number and writes its result back. Tests
 * then call SetLanguage and compare the language kept, the number stored under "Language" and the
 * events raised.
 */
#include "localization/now_language.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/app_context.h"
#include "engine/core/log.h"
#include "platform/storage/memory_stored_settings.h"
#include "platform/storage/stored_settings.h"

namespace localization {
namespace {

using platform::storage::MemoryStoredSettings;
using platform::storage::StoredSettings;

// Stored settings whose writes fail, as a full or read-only disk would.
class FailingStoredSettings : public MemoryStoredSettings {
public:
    // Integer writes alone fail; reads still work, so a start finds nothing stored and goes on to
    // the device.
    void SetInt(std::string_view, int32_t) override { throw std::runtime_error("disk is full"); }
};

class NowLanguageTest : public ::testing::Test {
protected:
    NowLanguageTest() { UseSettings(std::make_unique<MemoryStoredSettings>()); }

    static void UseSettings(std::unique_ptr<platform::storage::IStoredSettings> settings) {
        StoredSettings::SetInstance(std::move(settings));
    }
    static platform::storage::IStoredSettings& Settings() { return StoredSettings::Instance(); }

    // A fresh instance on a device set to this language; counts how often it was asked.
    NowLanguage& StartOn(LanguageId device) {
        // The callback captures the fixture, so it is good only while the test runs. Resetting
        // before Instance is what lets one test start several times.
        NowLanguage::ResetInstance([this, device] {
            ++deviceQuestions;
            return device;
        });
        return NowLanguage::Instance();
    }

    // The language and the settings live here, made afresh for each test.
    engine::core::AppContext appContext;
    int deviceQuestions = 0;
};

TEST_F(NowLanguageTest, PossibleLanguagesAreEnglishRussianPortugueseSpanishInThisOrder) {
    EXPECT_EQ(StartOn(LanguageId::English).PossibleLanguages(),
              (std::vector<LanguageId>{LanguageId::English, LanguageId::Russian,
                                       LanguageId::Portuguese, LanguageId::Spanish}));
    EXPECT_EQ(NowLanguage::LanguageKey, "Language");
}

struct FirstStartCase {
    const char* name;
    // An empty initialiser picks monostate, which means nothing is stored.
    std::variant<std::monostate, int32_t, std::string> stored;
    LanguageId device;
    LanguageId expected;
    // False whenever the key exists, even with an unusable value: a stored 21 gives English
    // although the device says Spanish.
    bool isDeviceAsked;
};

TEST_F(NowLanguageTest, TheStartingLanguageComesFromTheStoreThenTheDeviceThenEnglish) {
    const FirstStartCase cases[] = {
        {"device Portuguese", {}, LanguageId::Portuguese, LanguageId::Portuguese, true},
        {"device Spanish", {}, LanguageId::Spanish, LanguageId::Spanish, true},
        {"device German is not selectable", {}, LanguageId::German, LanguageId::English, true},
        {"device unknown", {}, LanguageId::Unknown, LanguageId::English, true},
        {"stored Russian wins over the device", 30, LanguageId::Portuguese, LanguageId::Russian,
         false},
        {"stored Italian is replaced by English", 21, LanguageId::Spanish, LanguageId::English,
         false},
        {"stored number out of range", 99, LanguageId::Spanish, LanguageId::English, false},
        {"stored as text reads as no number", std::string("30"), LanguageId::Spanish,
         LanguageId::English, false},
    };
    for (const FirstStartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a new store, the value written back by the last case would be read as this one's
        // stored language.
        UseSettings(std::make_unique<MemoryStoredSettings>());
        if (auto* number = std::get_if<int32_t>(&c.stored)) {
            Settings().SetInt("Language", *number);
        } else if (auto* text = std::get_if<std::string>(&c.stored)) {
            Settings().SetString("Language", *text);
        }
        deviceQuestions = 0;
        NowLanguage& now = StartOn(c.device);
        EXPECT_EQ(now.Language(), c.expected);
        // The result is always written back, as an integer.
        EXPECT_EQ(Settings().GetInt("Language", -1), static_cast<int32_t>(c.expected));
        EXPECT_EQ(deviceQuestions, c.isDeviceAsked ? 1 : 0);
    }
}

TEST_F(NowLanguageTest, SettingTheCurrentLanguageRaisesNothingAndWritesNothing) {
    NowLanguage& now = StartOn(LanguageId::Russian);
    std::vector<LanguageId> raised;
    now.OnLanguageChange.Subscribe([&](LanguageId language) { raised.push_back(language); });
    // The start has already stored Russian, so a needless second write of the same number would go
    // unnoticed unless the key is removed first.
    Settings().DeleteKey("Language");

    now.SetLanguage(LanguageId::Russian);
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(Settings().HasKey("Language"));
}

TEST_F(NowLanguageTest, AChangeIsStoredBeforeItsEventAndEveryHandlerSeesIt) {
    NowLanguage& now = StartOn(LanguageId::English);
    std::vector<std::string> seen;
    // The name is captured by value because the parameter is gone when the handler runs. Each
    // entry joins the event's language, the current one and the stored number, as in "first
    // Spanish Spanish 34".
    auto record = [&](const char* who) {
        return [&, who](LanguageId language) {
            seen.push_back(std::string(who) + " " + std::string(ToString(language)) + " " +
                           std::string(ToString(now.Language())) + " " +
                           std::to_string(Settings().GetInt("Language")));
        };
    };
    now.OnLanguageChange.Subscribe(record("first"));
    now.OnLanguageChange.Subscribe(record("second"));

    now.SetLanguage(LanguageId::Spanish);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"first Spanish Spanish 34", "second Spanish Spanish 34"}));

    // The setter leaves the check to its callers: a language outside the list is taken too.
    seen.clear();
    now.SetLanguage(LanguageId::German);
    EXPECT_EQ(now.Language(), LanguageId::German);
    EXPECT_EQ(Settings().GetInt("Language"), 15);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(NowLanguageTest, AStoreThatCannotBeWrittenKeepsTheChoiceForThisRunAndLogsIt) {
    // This store must be in place before the start, which already tries to write.
    UseSettings(std::make_unique<FailingStoredSettings>());
    // Opened before the start so that its failed write is counted too.
    engine::core::LogCapture log;
    NowLanguage& now = StartOn(LanguageId::Portuguese);
    EXPECT_EQ(now.Language(), LanguageId::Portuguese);

    std::optional<LanguageId> raised;
    now.OnLanguageChange.Subscribe([&](LanguageId language) { raised = language; });
    now.SetLanguage(LanguageId::Russian);
    EXPECT_EQ(now.Language(), LanguageId::Russian);
    EXPECT_EQ(raised, LanguageId::Russian);
    // One failure comes from writing Portuguese back at the start, the other from SetLanguage.
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Exception, "disk is full"), 2u);
}

}  // namespace
}  // namespace localization
