/*
 * Checks how HostOptions::Consume splits a command line: it fills its fields from the options it
 * knows and removes those, with their values, from the vector it is given. What stays in the
 * vector is for the program itself. When Consume returns false, the error string says what was
 * wrong.
 */
#include "engine/automation/host_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::automation {
namespace {

TEST(HostOptionsTest, TakesItsOwnOptionsAndLeavesTheProgramsInOrder) {
    // Known and foreign options are mixed, and the lone "-" has to be read as the value of
    // --automation. Five of the eight entries are consumed, which leaves three in their old order.
    std::vector<std::string> args = {"--packaged",   "--window", "1080x1920",  "--headless",
                                     "--automation", "-",        "--data-dir", "/tmp/x"};
    HostOptions options;
    std::string error;
    ASSERT_TRUE(options.Consume(args, &error)) << error;
    EXPECT_TRUE(options.isHeadless);
    EXPECT_EQ(options.width, 1080);
    EXPECT_EQ(options.height, 1920);
    EXPECT_EQ(options.automationPath, "-");
    EXPECT_EQ(args, (std::vector<std::string>{"--packaged", "--data-dir", "/tmp/x"}));

    HostOptions defaults;
    std::vector<std::string> none;
    ASSERT_TRUE(defaults.Consume(none, &error));
    EXPECT_FALSE(defaults.isHeadless);
    EXPECT_EQ(defaults.width, 540);
    EXPECT_EQ(defaults.height, 960);
    EXPECT_TRUE(defaults.automationPath.empty());
}

TEST(HostOptionsTest, BadOrMissingValuesAreClearErrors) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--window"}, "--window needs a size"},
        {{"--window", "540"}, "--window needs a size"},
        {{"--window", "0x960"}, "--window needs a size"},
        {{"--window", "540x-1"}, "--window needs a size"},
        {{"--window", "wide x tall"}, "--window needs a size"},
        {{"--automation"}, "--automation needs a file"},
        {{"--automation", ""}, "--automation needs a file"},
    };
    for (const auto& [given, message] : cases) {
        // Consume edits its argument, so each case works on a copy of the constant table entry.
        std::vector<std::string> args = given;
        HostOptions options;
        std::string error;
        EXPECT_FALSE(options.Consume(args, &error)) << given.back();
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_EQ(options.width, 540);  // a bad size leaves the default
    }
}

}  // namespace
}  // namespace engine::automation
