/*
 * Checks JsonString and AppendJsonString against a table of exact literals, then feeds each
 * possible byte through a strict parser. Together they fix the rule that control characters and
 * DEL are escaped, valid UTF-8 passes through unchanged, and malformed input becomes U+FFFD
 * instead of an error.
 */
#include "engine/core/json_escape.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace engine::core {
namespace {

TEST(JsonEscapeTest, EscapesWhatJsonNeedsAndKeepsOnlyValidUtf8) {
    struct Case {
        const char* why;
        std::string text;
        std::string json;
    };
    // In these cases each malformed byte gets its own replacement: E2 80 cut off by "x" gives two,
    // and the four bytes above U+10FFFF give four. The string holding a NUL is built with an
    // explicit length, since a plain literal would end there.
    const Case cases[] = {
        {"empty", "", R"("")"},
        {"quote and backslash", "say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
        {"short forms", "tab\tline\nreturn\r", R"("tab\tline\nreturn\r")"},
        {"nul and the rest of C0", std::string("\0\x01\x08\x0c\x1f", 5),
         R"("\u0000\u0001\u0008\u000c\u001f")"},
        {"space and DEL", " \x7f~", R"(" \u007f~")"},
        {"slash needs nothing", "a/b", R"("a/b")"},
        {"two, three and four bytes", "ação Привет … \xF0\x9F\x98\x80",
         "\"ação Привет … \xF0\x9F\x98\x80\""},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},
        {"stray continuation", "a\x80z", R"("a\ufffdz")"},
        {"byte never in UTF-8", "\xFF", R"("\ufffd")"},
        {"sequence cut by the end", "cut \xD0", R"("cut \ufffd")"},
        {"sequence cut by ASCII", "\xE2\x80x", R"("\ufffd\ufffdx")"},
        {"overlong slash", "\xC0\xAF", R"("\ufffd\ufffd")"},
        {"overlong three bytes", "\xE0\x80\xAF", R"("\ufffd\ufffd\ufffd")"},
        {"surrogate", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(JsonString(c.text), c.json);
        std::string appended = "{\"k\":";
        AppendJsonString(appended, c.text);
        EXPECT_EQ(appended, "{\"k\":" + c.json);  // appends; what was there stays
    }
}

// Whatever the bytes, a strict parser accepts the literal, and ASCII reads back unchanged.
TEST(JsonEscapeTest, EveryByteGivesValidJson) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string text = "<" + std::string(1, static_cast<char>(b)) + ">";
        nlohmann::json parsed;
        ASSERT_NO_THROW(parsed = nlohmann::json::parse(JsonString(text)));
        // A single byte from 0x80 up is never valid UTF-8 by itself, so it reads back as one
        // U+FFFD, with both neighbours intact.
        if (b < 0x80) {
            EXPECT_EQ(parsed.get<std::string>(), text);
        } else {
            EXPECT_EQ(parsed.get<std::string>(), "<\xEF\xBF\xBD>");  // U+FFFD
        }
    }
}

}  // namespace
}  // namespace engine::core
