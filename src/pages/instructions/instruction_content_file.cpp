/*
 * Reads instruction content from JSON and checks it strictly before any of it is used. Load reads
 * the file and passes its text to Parse, which has ReadBlock check each array element and
 * ReadTexts its languages. The first fault stops the whole file by an exception whose message
 * gathers the place on the way down. Packaged sits on top, turns such an exception into a log
 * entry and caches the result by name.
 */
#include "pages/instructions/instruction_content_file.h"

#include <simdjson.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "platform/storage/app_folders.h"

namespace pages::instructions {

namespace {

using localization::LanguageId;

std::optional<LanguageId> LanguageNamed(std::string_view name) {
    // The index is cast straight to LanguageId, so LanguageIdNames must list the names in the
    // order of the enumerators' values, from 0. The comparison is exact: case matters.
    for (size_t i = 0; i < localization::LanguageIdNames.size(); ++i) {
        if (localization::LanguageIdNames[i] == name) {
            return static_cast<LanguageId>(i);
        }
    }
    return std::nullopt;
}

// A new kind needs a branch here, and its name belongs in the error text of ReadBlock as well.
std::optional<InstructionBlockKind> KindNamed(std::string_view name) {
    if (name == "Heading") {
        return InstructionBlockKind::Heading;
    }
    if (name == "Paragraph") {
        return InstructionBlockKind::Paragraph;
    }
    if (name == "Step") {
        return InstructionBlockKind::Step;
    }
    if (name == "Tip") {
        return InstructionBlockKind::Tip;
    }
    return std::nullopt;
}

[[noreturn]] void Fail(const std::string& where, const std::string& fault) {
    throw std::runtime_error(where + ": " + fault);
}

std::vector<localization::LocalizedString> ReadTexts(simdjson::dom::element value,
                                                     const std::string& where) {
    simdjson::dom::object languages;
    if (value.get(languages) != simdjson::SUCCESS) {
        Fail(where, "Text is not an object of languages");
    }
    std::vector<localization::LocalizedString> texts;
    bool hasEnglish = false;
    for (auto [languageName, item] : languages) {
        std::optional<LanguageId> language = LanguageNamed(languageName);
        if (!language) {
            Fail(where, "unknown language \"" + std::string(languageName) + "\"");
        }
        // A JSON object may repeat a key and simdjson's DOM keeps both entries, so duplicates must
        // be looked for by hand.
        for (const auto& earlier : texts) {
            if (earlier.Language == *language) {
                Fail(where, std::string(languageName) + " is given twice");
            }
        }
        std::string_view text;
        if (item.get(text) != simdjson::SUCCESS) {
            Fail(where, "Text." + std::string(languageName) + " is not a text");
        }
        hasEnglish = hasEnglish || *language == LanguageId::English;
        // The view points into the parser's memory, which ends with Parse, so the text is copied
        // into a string of its own.
        texts.emplace_back(*language, std::string(text));
    }
    // An empty object also ends here, so a block that passes has at least one text.
    if (!hasEnglish) {
        Fail(where, "Text has no English entry");
    }
    return texts;
}

InstructionBlock ReadBlock(simdjson::dom::element value, const std::string& where) {
    simdjson::dom::object members;
    if (value.get(members) != simdjson::SUCCESS) {
        Fail(where, "not an object");
    }
    InstructionBlock block;
    bool hasKind = false;
    bool hasText = false;
    for (auto [key, member] : members) {
        if (key == "Kind") {
            std::string_view name;
            std::optional<InstructionBlockKind> kind;
            // A Kind that is not a string leaves the optional empty and gets the same message as
            // an unknown name.
            if (member.get(name) == simdjson::SUCCESS) {
                kind = KindNamed(name);
            }
            if (!kind) {
                Fail(where, "Kind is not one of Heading, Paragraph, Step, Tip");
            }
            block.kind = *kind;
            hasKind = true;
        } else if (key == "Text") {
            block.texts = ReadTexts(member, where);
            hasText = true;
        } else if (key == "Picture") {
            std::string_view picture;
            if (member.get(picture) != simdjson::SUCCESS) {
                Fail(where, "Picture is not a text");
            }
            block.picture = std::string(picture);
        } else {
            // Unknown members are refused, so a misspelt "Picure" is reported instead of silently
            // losing the picture.
            Fail(where, "unknown member \"" + std::string(key) + "\"");
        }
    }
    if (!hasKind || !hasText) {
        // When both are missing, only the Kind is reported.
        Fail(where, hasKind ? "no Text" : "no Kind");
    }
    return block;
}

}  // namespace

std::vector<InstructionBlock> InstructionContentFile::Load(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    if (!input) {
        throw std::runtime_error(file.string() + ": cannot be read");
    }
    std::stringstream text;
    text << input.rdbuf();
    return Parse(text.str(), file.string());
}

std::vector<InstructionBlock> InstructionContentFile::Parse(std::string_view json,
                                                            const std::string& sourceName) {
    simdjson::dom::parser parser;
    simdjson::dom::array root;
    // The error of parse carries through get, so malformed JSON and a root that is not an array
    // are both caught by the one check below.
    auto error = parser.parse(json.data(), json.size()).get(root);
    if (error != simdjson::SUCCESS) {
        Fail(sourceName,
             std::string("not a JSON array of blocks (") + simdjson::error_message(error) + ")");
    }
    std::vector<InstructionBlock> blocks;
    for (simdjson::dom::element value : root) {
        // The number is the count of blocks already read, so it starts at 0: a fault in the third
        // element reads "<source>: block 2: ...".
        blocks.push_back(ReadBlock(value, sourceName + ": block " + std::to_string(blocks.size())));
    }
    return blocks;
}

const std::vector<InstructionBlock>& InstructionContentFile::Packaged(std::string_view name) {
    // Frame thread only, like every page template.
    static std::map<std::string, std::vector<InstructionBlock>, std::less<>> loaded;
    // std::less<> lets the map be searched with the string_view directly, without building a
    // string for a name already loaded.
    auto found = loaded.find(name);
    if (found != loaded.end()) {
        return found->second;
    }
    std::filesystem::path file = platform::storage::AppFolders::Instance().AssetsFolder() /
                                 "instructions" / (std::string(name) + ".json");
    std::vector<InstructionBlock> blocks;
    try {
        // The assignment happens only if Load returns, so a fault in a late block leaves the list
        // empty, never half filled.
        blocks = Load(file);
    } catch (const std::exception& error) {
        engine::core::Log::Error(std::string("Instruction content: ") + error.what());
    }
    // An empty list from a failure is stored too, so that file is neither read nor logged again.
    // Map nodes do not move on later insertions, which keeps the returned references valid.
    return loaded.emplace(std::string(name), std::move(blocks)).first->second;
}

}  // namespace pages::instructions
