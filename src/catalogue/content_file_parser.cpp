/*
 * Turns the JSON text of an item's name or description file into plain structures. Both entry
 * points parse the root object, walk its members and pass language lists to ReadList, which calls
 * ReadEntry for each element. The file kind and a growing place text travel down through these
 * calls, so that Fail can say where the fault lies. Any fault throws, so a caller gets a whole
 * result or none.
 */
#include "catalogue/content_file_parser.h"

#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <set>
#include <sstream>

#include "catalogue/content_file_parse_error.h"
#include "catalogue/json_type_name.h"
#include "engine/core/ascii.h"
#include "localization/language_id.h"

namespace catalogue {

namespace {

using localization::LanguageId;
using localization::LocalizedString;
using simdjson::dom::element;
using simdjson::dom::element_type;

constexpr std::string_view NameFile = "addon name file";
constexpr std::string_view DescriptionFile = "addon description file";
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Builds "file: place: what"; an empty place, used for faults of the whole document, is left out
// with its colon.
[[noreturn]] void Fail(std::string_view file, const std::string& place, const std::string& what) {
    std::string message(file);
    message += ": ";
    if (!place.empty()) {
        message += place + ": ";
    }
    message += what;
    throw ContentFileParseError(message);
}

[[noreturn]] void FailType(std::string_view file, const std::string& place, const char* expected,
                           element_type found) {
    Fail(file, place, std::string("expected ") + expected + ", found " + JsonTypeName(found));
}

// Cuts a validated UTF-8 text after maxCharacters code points and marks the cut with "…".
std::string Clip(std::string_view text, size_t maxCharacters) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes of the form 10xxxxxx continue a character, so only first bytes are counted and a
        // cut cannot split one. With maxCharacters 2, "añb" reaches b with two characters counted
        // and returns the three bytes before it plus the mark; "añ" comes back whole. The mark is
        // added on top of the limit.
        if ((byte & 0xC0) != 0x80 && characters++ == maxCharacters) {
            return std::string(text.substr(0, i)) + "\xE2\x80\xA6";
        }
    }
    return std::string(text);
}

bool IsMember(std::string_view key, std::string_view name) {
    return key == name || engine::core::EqualsIgnoreCase(key, name);
}

// The document's root object; the parser must outlive what it returns.
simdjson::dom::object ParseRoot(simdjson::dom::parser& parser, std::string_view json,
                                std::string_view file) {
    if (json.starts_with(Utf8Bom)) {
        json.remove_prefix(Utf8Bom.size());
    }
    element root;
    // The true makes simdjson copy the text into a padded buffer, because it reads past the end
    // and a string_view does not promise such room.
    if (auto error = parser.parse(json.data(), json.size(), true).get(root)) {
        Fail(file, "", std::string("not valid JSON: ") + simdjson::error_message(error));
    }
    if (root.type() != element_type::OBJECT) {
        FailType(file, "", "an object at the top", root.type());
    }
    // value_unsafe skips the error check, which is allowed because the type was tested just above;
    // the later calls rely on the same order.
    return root.get_object().value_unsafe();
}

LanguageId ReadLanguage(std::string_view file, const std::string& place, element value) {
    std::optional<LanguageId> language;
    switch (value.type()) {
        case element_type::INT64:
            language = localization::LanguageIdFromNumber(value.get_int64().value_unsafe());
            break;
        case element_type::UINT64:
            break;  // beyond every language number
        default:
            FailType(file, place, "a language number", value.type());
    }
    if (!language) {
        Fail(file, place, "no language has the number " + simdjson::to_string(value));
    }
    return *language;
}

std::string ReadOptionalString(std::string_view file, const std::string& place, element value,
                               size_t maxCharacters) {
    if (value.type() == element_type::NULL_VALUE) {
        return {};
    }
    if (value.type() != element_type::STRING) {
        FailType(file, place, "a string or null", value.type());
    }
    // The limit applies to the decoded text, so an escape such as \n counts as one character.
    return Clip(value.get_string().value_unsafe(), maxCharacters);
}

LocalizedString ReadEntry(std::string_view file, const std::string& place, element value,
                          size_t maxCharacters) {
    if (value.type() != element_type::OBJECT) {
        FailType(file, place, "an object with \"Language\" and \"Item\"", value.type());
    }
    // Stays unset until the member is met, which tells a missing language from any real one; a
    // missing "Item" just leaves the text empty.
    std::optional<LanguageId> language;
    std::string item;
    simdjson::dom::object object = value.get_object().value_unsafe();
    for (auto field : object) {
        if (IsMember(field.key, "Language")) {
            language = ReadLanguage(file, place + ".Language", field.value);
        } else if (IsMember(field.key, "Item")) {
            item = ReadOptionalString(file, place + ".Item", field.value, maxCharacters);
        }
    }
    if (!language) {
        Fail(file, place, "member \"Language\" is missing");
    }
    return {*language, std::move(item)};
}

std::vector<LocalizedString> ReadList(std::string_view file, std::string_view member, element value,
                                      size_t maxCharacters) {
    std::vector<LocalizedString> list;
    if (value.type() == element_type::NULL_VALUE) {
        return list;
    }
    if (value.type() != element_type::ARRAY) {
        FailType(file, std::string(member), "an array of language entries", value.type());
    }
    // Starts empty for each list, so a list member given twice may name the same languages in both
    // of its values.
    std::set<LanguageId> seen;
    size_t index = 0;
    simdjson::dom::array array = value.get_array().value_unsafe();
    for (element entry : array) {
        // The third description entry gets "Description[2]", to which ReadEntry adds ".Language"
        // or ".Item".
        std::string place = std::string(member) + "[" + std::to_string(index) + "]";
        LocalizedString read = ReadEntry(file, place, entry, maxCharacters);
        if (!seen.insert(read.Language).second) {
            std::ostringstream what;
            what << "language " << read.Language << " is named twice";
            Fail(file, place, what.str());
        }
        list.push_back(std::move(read));
        ++index;
    }
    return list;
}

}  // namespace

AddonName ContentFileParser::ParseAddonName(std::string_view json) {
    simdjson::dom::parser parser;
    AddonName name;
    simdjson::dom::object root = ParseRoot(parser, json, NameFile);
    for (auto field : root) {
        if (IsMember(field.key, "Name")) {
            // The assignment replaces an earlier list instead of extending it, yet that earlier
            // list was checked in full, so a fault in it still refuses the file.
            name.Name = ReadList(NameFile, "Name", field.value, MaxNameCharacters);
        }
    }
    return name;
}

AddonTextFill ContentFileParser::ParseAddonTextFill(std::string_view json) {
    simdjson::dom::parser parser;
    AddonTextFill fill;
    simdjson::dom::object root = ParseRoot(parser, json, DescriptionFile);
    for (auto field : root) {
        if (IsMember(field.key, "Description")) {
            fill.Description =
                ReadList(DescriptionFile, "Description", field.value, MaxDescriptionCharacters);
        } else if (IsMember(field.key, "Versions")) {
            // Null is handled here because ReadOptionalString would turn it into an empty text,
            // and Versions would then hold a value. The reset also clears what an earlier
            // duplicate had set.
            if (field.value.type() == element_type::NULL_VALUE) {
                fill.Versions.reset();
            } else {
                fill.Versions = ReadOptionalString(DescriptionFile, "Versions", field.value,
                                                   MaxVersionsCharacters);
            }
        }
    }
    return fill;
}

}  // namespace catalogue
