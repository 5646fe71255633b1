/*
 * Checks how a list of language and text pairs turns into a map keyed by language: each pair
 * becomes an entry, and a repeated language is refused with an error.
 */
#include "localization/localization_converter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace localization {
namespace {

TEST(LocalizationConverterTest, EveryEntryBecomesOneLanguageOfTheMap) {
    auto map = LocalizationConverter::Convert({{LanguageId::Russian, "Привет"},
                                               {LanguageId::English, "Hello"},
                                               {LanguageId::Spanish, ""}});
    // The empty Spanish text has to stay as an entry of its own. A std::map sorts its keys, so the
    // order of the list doesn't matter.
    EXPECT_EQ(map, (std::map<LanguageId, std::string>{{LanguageId::English, "Hello"},
                                                      {LanguageId::Russian, "Привет"},
                                                      {LanguageId::Spanish, ""}}));
    EXPECT_TRUE(LocalizationConverter::Convert({}).empty());
}

TEST(LocalizationConverterTest, ALanguageNamedTwiceIsAnErrorThatNamesIt) {
    try {
        LocalizationConverter::Convert({{LanguageId::Portuguese, "Olá"},
                                        {LanguageId::English, "Hello"},
                                        {LanguageId::Portuguese, "Oi"}});
        // Reached just when Convert returns without throwing.
        FAIL() << "a duplicate language was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("Portuguese (28)"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace localization
