/*
 * Checks how KeyPath turns a content key into a path below a folder. Accepted keys are appended as
 * they stand, while refused ones make Resolve throw an UnsafeKeyError whose message carries both
 * the reason and the quoted key. Check and IsSafe answer the same question without throwing, so
 * they are compared with Resolve to keep the answers from drifting apart.
 */
#include "loaders/key_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "loaders/unsafe_key_error.h"

namespace loaders {
namespace {

TEST(KeyPathTest, JoinsSafeKeysBelowTheFolder) {
    const std::filesystem::path folder = "/cache/FillData";
    // Two dots are refused only as a whole segment, so "..hidden" and "..b" pass. Path equality
    // compares element by element without normalising, so "a/./b" must keep its dot. The last row
    // sits exactly on the segment limit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"v12/objectsList.json", "/cache/FillData/v12/objectsList.json"},
        {"v12/addons/Mod One/scr/1.png", "/cache/FillData/v12/addons/Mod One/scr/1.png"},
        {"v12/СКР/ключ.zip", "/cache/FillData/v12/СКР/ключ.zip"},
        {"..hidden/x", "/cache/FillData/..hidden/x"},
        {"a/..b", "/cache/FillData/a/..b"},
        {"a/./b", "/cache/FillData/a/./b"},
        {"v12/" + std::string(KeyPath::MaxSegmentBytes, 's'),
         "/cache/FillData/v12/" + std::string(KeyPath::MaxSegmentBytes, 's')},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(KeyPath::Resolve(folder, key), std::filesystem::path(expected)) << key;
    }
}

TEST(KeyPathTest, RefusesKeysThatCouldLeaveTheFolderOrAreNotFileNames) {
    using namespace std::string_literals;
    // The s suffix keeps all three bytes of "a\0b"; a plain literal would end at the NUL and test
    // the key "a". The row of k's is also a single overlong segment, yet the total length must be
    // the reason given.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "it is empty"},
        {"/etc/passwd", "absolute"},
        {"//server/share", "absolute"},
        {"..", "\"..\" segment"},
        {"../x", "\"..\" segment"},
        {"v12/../../x", "\"..\" segment"},
        {"v12/..", "\"..\" segment"},
        {"v12\\..\\x", "backslash"},
        {"a\0b"s, "NUL"},
        {"a\nb", "control character"},
        {"a\x7f", "control character"},
        {"v12/", "names a folder"},
        {"v12/.", "names a folder"},
        {".", "names a folder"},
        {std::string(KeyPath::MaxKeyBytes + 1, 'k'), "longer than 1024 bytes"},
        {"v12/" + std::string(KeyPath::MaxSegmentBytes + 1, 's') + "/x.png", "segment is longer"},
    };
    for (const auto& [key, reason] : cases) {
        SCOPED_TRACE(KeyPath::Quote(key));
        try {
            KeyPath::Resolve("/cache/FillData", key);
            // Reached only when Resolve did not throw; the failure is non-fatal, so the remaining
            // keys still run.
            ADD_FAILURE() << "accepted";
        } catch (const UnsafeKeyError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(reason), std::string::npos) << message;
            EXPECT_NE(message.find(KeyPath::Quote(key)), std::string::npos) << message;
        }
    }
}

// The check the index parser runs on every key says the same as Resolve.
TEST(KeyPathTest, CheckAgreesWithResolve) {
    for (const std::string key : {"v12/a.png", "../a", "/a", "a/", "a\\b", ""}) {
        SCOPED_TRACE(key);
        std::optional<std::string> reason = KeyPath::Check(key);
        EXPECT_EQ(KeyPath::IsSafe(key), !reason.has_value());
        if (reason) {
            EXPECT_THROW(KeyPath::Resolve("/cache", key), UnsafeKeyError);
        } else {
            EXPECT_EQ(KeyPath::Resolve("/cache", key), std::filesystem::path("/cache/" + key));
        }
    }
}

TEST(KeyPathTest, QuoteShowsControlCharactersEscaped) {
    using namespace std::string_literals;
    // Each control byte becomes \x and two uppercase hex digits, so the newline, byte 10, is shown
    // as \x0A.
    EXPECT_EQ(KeyPath::Quote("a\0b\n"s), "\"a\\x00b\\x0A\"");
    EXPECT_EQ(KeyPath::Quote("v12/x.json"), "\"v12/x.json\"");
}

}  // namespace
}  // namespace loaders
