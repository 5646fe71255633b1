/*
 * Checks the stores that keep integer and text values by key. One set of tests runs against both
 * the SQLite store and the in-memory one through their common interface, so that either can stand
 * in for the other. The remaining tests cover what only the file-backed store has: values that
 * survive a reopen or a kill, the replacement of a damaged file, and a shared instance that falls
 * back to memory. That instance takes its folder from AppFolders when it is made, so Configure has
 * to come first.
 */
#include "platform/storage/stored_settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "engine/core/log.h"
#include "platform/platform_test_folder.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/memory_stored_settings.h"
#include "platform/storage/scoped_file_fault.h"

namespace platform::storage {
namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using platform_testing::PlatformTestFolder;

// The contract both stores keep, run against each.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<IStoredSettings>(const std::filesystem::path&)> make;
};

class StoredSettingsContractTest : public ::testing::TestWithParam<StoreKind> {
protected:
    std::unique_ptr<IStoredSettings> Make() { return GetParam().make(_folder / "settings.sqlite"); }

    PlatformTestFolder _folder;
};

TEST_P(StoredSettingsContractTest, ValuesOfOneTypeDoNotReadAsTheOther) {
    auto settings = Make();
    settings->SetInt("Language", 30);
    settings->SetString("IsAdmobNpa", "1");
    settings->SetString("Digits", "42");

    EXPECT_EQ(settings->GetInt("Language"), 30);
    EXPECT_EQ(settings->GetString("Language"), "");
    EXPECT_EQ(settings->GetString("Language", "fallback"), "fallback");
    EXPECT_EQ(settings->GetString("IsAdmobNpa"), "1");
    EXPECT_EQ(settings->GetInt("IsAdmobNpa"), 0);
    // The stored type counts, not the look of the value: a SQLite column with integer affinity
    // would turn the text 42 into a number. Getting -1 back shows that this did not happen.
    EXPECT_EQ(settings->GetInt("Digits", -1), -1) << "a text of digits read as an integer";
    EXPECT_TRUE(settings->HasKey("Language"));
    EXPECT_TRUE(settings->HasKey("IsAdmobNpa"));
    EXPECT_FALSE(settings->HasKey("UserRatedUs"));
    EXPECT_EQ(settings->GetInt("UserRatedUs", 7), 7);
}

TEST_P(StoredSettingsContractTest, ASetReplacesTheValueWhateverItsType) {
    auto settings = Make();
    settings->SetString("IsMute", "yes");
    settings->SetInt("IsMute", 1);
    EXPECT_EQ(settings->GetInt("IsMute"), 1);
    EXPECT_EQ(settings->GetString("IsMute", "none"), "none");
    settings->SetInt("IsMute", INT32_MIN);
    EXPECT_EQ(settings->GetInt("IsMute"), INT32_MIN);

    settings->DeleteKey("IsMute");
    EXPECT_FALSE(settings->HasKey("IsMute"));
    EXPECT_NO_THROW(settings->DeleteKey("IsMute"));
}

TEST_P(StoredSettingsContractTest, EmptyAndUnusualTextsRoundTrip) {
    auto settings = Make();
    using namespace std::string_literals;
    // An empty text is a value, not a missing key, so HasKey is true and the fallback stays
    // unused. The ten bytes of the third text come back whole only if its length is kept, since a
    // zero-terminated copy would end after "nul".
    const std::string texts[] = {""s, "Привет, ¿qué tal?"s, "nul\0inside"s,
                                 std::string(100000, 'x')};
    for (const auto& text : texts) {
        settings->SetString("text", text);
        EXPECT_TRUE(settings->HasKey("text"));
        EXPECT_EQ(settings->GetString("text", "absent"), text);
    }
    settings->SetInt("", 5);
    EXPECT_EQ(settings->GetInt(""), 5);
}

// The last argument names the runs Sqlite and Memory, where gtest would otherwise number them 0
// and 1.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoredSettingsContractTest,
    ::testing::Values(
        StoreKind{"Sqlite",
                  [](const std::filesystem::path& path) -> std::unique_ptr<IStoredSettings> {
                      return std::make_unique<StoredSettings>(path);
                  }},
        StoreKind{"Memory",
                  [](const std::filesystem::path&) -> std::unique_ptr<IStoredSettings> {
                      return std::make_unique<MemoryStoredSettings>();
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

class StoredSettingsTest : public ::testing::Test {
protected:
    std::filesystem::path Path() const { return _folder / "data" / "settings.sqlite"; }

    PlatformTestFolder _folder;
};

TEST_F(StoredSettingsTest, ValuesSurviveReopeningAndTheFolderIsCreated) {
    {
        StoredSettings settings(Path());
        settings.SetInt("Language", 28);
        settings.SetString("IsTesselAdsConsent", "false");
    }
    StoredSettings reopened(Path());
    EXPECT_EQ(reopened.GetInt("Language"), 28);
    EXPECT_EQ(reopened.GetString("IsTesselAdsConsent"), "false");
}

// A child process sets values and is killed at once, without closing anything: what a set
// returned must be on disk.
TEST_F(StoredSettingsTest, EverySetIsDurableWhenItReturns) {
    std::filesystem::create_directories(Path().parent_path());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened only after the fork, because a SQLite connection must not be carried over into a
        // child process.
        StoredSettings settings(Path());
        for (int i = 0; i < 20; ++i) {
            settings.SetInt("counter", i);
        }
        settings.SetString("IsAdmobNpa", "0");
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by SIGKILL shows that the child got through all its sets, so the last counter value is
    // 19.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    StoredSettings settings(Path());
    EXPECT_EQ(settings.GetInt("counter"), 19);
    EXPECT_EQ(settings.GetString("IsAdmobNpa"), "0");
}

TEST_F(StoredSettingsTest, DamagedFileIsMovedAsideAndAFreshOneStarted) {
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    } damages[] = {
        {"not a database",
         [](const auto& path) { PlatformTestFolder::Write(path, std::string(9000, '#')); }},
        {"torn pages",
         [](const auto& path) {
             // The first 4096 bytes stay, so the SQLite header is still valid and the damage lies
             // further in. The other case has no valid header at all.
             std::string bytes = PlatformTestFolder::Read(path);
             for (size_t i = 4096; i < bytes.size(); ++i) {
                 bytes[i] = static_cast<char>(0xA5 ^ i);
             }
             PlatformTestFolder::Write(path, bytes);
         }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Clears away the file that the previous case set aside; otherwise asideCount would reach
        // 2.
        std::filesystem::remove_all(Path().parent_path());
        {
            StoredSettings settings(Path());
            // 200 values of 50 characters take at least 10000 bytes, so the file extends past the
            // 4096 bytes that the second case leaves intact.
            for (int i = 0; i < 200; ++i) {
                settings.SetString("key" + std::to_string(i), std::string(50, 'v'));
            }
        }
        damage.damage(Path());

        // Has to exist before the store, whose constructor notices the damage and logs it.
        LogCapture log;
        StoredSettings settings(Path());
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "damaged"), 1u);
        EXPECT_FALSE(settings.HasKey("key1"));
        settings.SetInt("Language", 34);
        EXPECT_EQ(settings.GetInt("Language"), 34);
        size_t asideCount = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Path().parent_path())) {
            asideCount += entry.path().filename().string().starts_with("settings.sqlite.damaged-");
        }
        EXPECT_EQ(asideCount, 1u);
    }
}

TEST_F(StoredSettingsTest, InstanceUsesTheDataFolderAndFallsBackToMemory) {
    AppFolders::Instance().Configure({"", _folder / "data", ""});
    StoredSettings::SetInstance(nullptr);
    StoredSettings::Instance().SetInt("IsMute", 1);
    // Dropping the instance once more forces the file to be reopened, so the 1 below comes from
    // disk and not from memory.
    StoredSettings::SetInstance(nullptr);
    EXPECT_EQ(StoredSettings::Instance().GetInt("IsMute"), 1);
    EXPECT_TRUE(std::filesystem::exists(_folder / "data" / StoredSettings::FileName));

    // A data folder that cannot be made: the app still starts, without keeping choices.
    AppFolders::Instance().Configure({"", _folder / "refused", ""});
    StoredSettings::SetInstance(nullptr);
    {
        // Both the fault and the capture have to be in place when Instance makes the store, which
        // happens on its first use after SetInstance(nullptr).
        ScopedFileFault refused(FaultRule::AccessDenied(FileOperation::CreateDirectory, "refused"));
        LogCapture log;
        StoredSettings::Instance().SetInt("IsMute", 0);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "Stored settings cannot be kept"), 1u);
    }
    // The memory store stays in use after the fault is gone: 0 is the value set above, while -1
    // would mean that a new store had been made.
    EXPECT_EQ(StoredSettings::Instance().GetInt("IsMute", -1), 0);
    EXPECT_FALSE(std::filesystem::exists(_folder / "refused"));

    // Keeps the memory store and the refused folder from reaching later tests.
    StoredSettings::SetInstance(nullptr);
    AppFolders::Instance().Configure({});
}

}  // namespace
}  // namespace platform::storage
