/*
 * Reads the index twice, for two different answers. The app's own parser takes the whole text
 * first, to learn whether it is accepted and which messages it logs; then simdjson walks the raw
 * array, and each element goes back to the app's parser alone to see whether it is kept and with
 * which keys. OptionalMembers adds the remaining members from the raw object. That has to come
 * after the keys, because image hashes are matched to the keys the app kept.
 */
#include "bucket_index_reader.h"

#include <simdjson.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "catalogue/index_parse_error.h"
#include "catalogue/index_parser.h"
#include "catalogue/json_type_name.h"
#include "content_checks.h"
#include "engine/core/log.h"

namespace tools::bucket {

namespace fs = std::filesystem;
using simdjson::dom::element;
using simdjson::dom::element_type;

namespace {

// Folds ASCII letters alone, independent of the locale: 'K' (75) becomes 'k' (107), and bytes
// outside A to Z compare as they are.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The entry as the app's parser reads it alone; none when the app leaves it out.
std::optional<bucket_writer::BucketEntry> ParseAlone(element value) {
    // The parser expects a whole index, so the element is wrapped as an array of one. An empty
    // result then means that this element was left out, which the parse of the full index would
    // not tell by position.
    const std::string json = "[" + simdjson::minify(value) + "]";
    const engine::core::LogCapture quiet;  // its messages were taken from the whole index
    const std::vector<catalogue::AddonPageDataKeys> keys = catalogue::IndexParser::Parse(json);
    if (keys.empty()) {
        return std::nullopt;
    }
    // The keys are copied into strings of the entry's own, since it outlives both the text and the
    // parse result. A key that is absent becomes an empty string, and the optional members stay
    // unset for OptionalMembers to fill.
    bucket_writer::BucketEntry entry;
    const catalogue::AddonPageDataKeys& parsed = keys.front();
    entry.nameKey = std::string(parsed.AddonNameFileKey.value_or(""));
    entry.descriptionKey = std::string(parsed.DescriptionKey.value_or(""));
    entry.previewKey = std::string(parsed.PreviewImageKey.value_or(""));
    for (std::string_view key : parsed.ImageKeys) {
        entry.imageKeys.emplace_back(key);
    }
    entry.addonKey = std::string(parsed.AddonKey.value_or(""));
    return entry;
}

// Fills one entry from its raw object. A member of the wrong type or form adds a problem and
// yields no value, so the checker later skips the comparison that needs it instead of reporting
// the same fault again. It holds references to the file path and the problem list and is meant to
// be used at once, as Read does.
class OptionalMembers {
public:
    OptionalMembers(const fs::path& file, size_t position, ProblemList& problems)
        : _file(file), _position(position), _problems(problems) {}

    void Read(simdjson::dom::object object, bucket_writer::BucketEntry& entry) {
        for (auto field : object) {
            // An explicit null counts as an absent member, without a type problem.
            if (field.value.type() == element_type::NULL_VALUE) {
                continue;
            }
            if (EqualsIgnoreCase(field.key, "Kind")) {
                ReadKind(field.value, entry);
            } else if (EqualsIgnoreCase(field.key, "Names")) {
                ReadNames(field.value, entry);
            } else if (EqualsIgnoreCase(field.key, "Updated")) {
                ReadUpdated(field.value, entry);
            } else if (EqualsIgnoreCase(field.key, "AddonSize")) {
                ReadSize(field.value, entry);
            } else if (EqualsIgnoreCase(field.key, "AddonSha256")) {
                entry.addonSha256 = ReadSha256(field.value, "AddonSha256");
            } else if (EqualsIgnoreCase(field.key, "AddonNameFileSha256")) {
                entry.nameSha256 = ReadSha256(field.value, "AddonNameFileSha256");
            } else if (EqualsIgnoreCase(field.key, "DescriptionSha256")) {
                entry.descriptionSha256 = ReadSha256(field.value, "DescriptionSha256");
            } else if (EqualsIgnoreCase(field.key, "PreviewImageSha256")) {
                entry.previewSha256 = ReadSha256(field.value, "PreviewImageSha256");
            } else if (EqualsIgnoreCase(field.key, "ImageSha256s")) {
                // The whole object goes along because the hashes refer to ImageKeys as written,
                // and that member may stand before or after this one.
                ReadImageSha256s(field.value, object, entry);
            }
        }
    }

private:
    std::string Where(const char* member) const {
        return "catalogue index entry [" + std::to_string(_position) + "], member " + member;
    }

    // Callers go on to value_unsafe, which does no check of its own, so they must return when this
    // gives false.
    bool Expect(element value, element_type type, const char* member, const char* expected) {
        if (value.type() == type) {
            return true;
        }
        _problems.Add(_file, Where(member) + ": expected " + expected + ", found " +
                                 catalogue::JsonTypeName(value.type()));
        return false;
    }

    void ReadKind(element value, bucket_writer::BucketEntry& entry) {
        if (!Expect(value, element_type::STRING, "Kind", "a string")) {
            return;
        }
        const std::string_view kind = value.get_string().value_unsafe();
        if (!ContentChecks::IsKnownKind(kind)) {
            _problems.Add(_file, Where("Kind") + ": \"" + std::string(kind) +
                                     "\" is none of addon, world, skin, shader");
            return;
        }
        entry.kind = std::string(kind);
    }

    void ReadNames(element value, bucket_writer::BucketEntry& entry) {
        if (!Expect(value, element_type::ARRAY, "Names", "an array")) {
            return;
        }
        // NameList works on JSON text, so the parsed array is turned back into text first.
        if (auto names = ContentChecks::NameList(simdjson::minify(value), _file, Where("Names"),
                                                 _problems)) {
            entry.names = std::move(*names);
        }
    }

    void ReadUpdated(element value, bucket_writer::BucketEntry& entry) {
        if (!Expect(value, element_type::STRING, "Updated", "a string")) {
            return;
        }
        const std::string_view text = value.get_string().value_unsafe();
        if (!ContentChecks::IsIsoDateTime(text)) {
            _problems.Add(_file, Where("Updated") + ": \"" + std::string(text) +
                                     "\" is not an ISO 8601 date or date-time");
            return;
        }
        entry.updated = std::string(text);
    }

    void ReadSize(element value, bucket_writer::BucketEntry& entry) {
        // simdjson gives INT64 to any integer that fits a signed 64-bit value and UINT64 just to
        // larger ones. A size of 1024 therefore takes the second branch, -1 is reported as a
        // negative number, and 1.5 is reported by its type name.
        if (value.type() == element_type::UINT64) {
            entry.addonSize = value.get_uint64().value_unsafe();
        } else if (value.type() == element_type::INT64 && value.get_int64().value_unsafe() >= 0) {
            entry.addonSize = static_cast<std::uint64_t>(value.get_int64().value_unsafe());
        } else {
            _problems.Add(_file, Where("AddonSize") + ": expected a whole number of bytes, found " +
                                     (value.type() == element_type::INT64
                                          ? std::string("a negative number")
                                          : catalogue::JsonTypeName(value.type())));
        }
    }

    // Returns the digits as written, upper or lower case, so later comparisons must ignore case.
    std::optional<std::string> ReadSha256(element value, const std::string& member) {
        if (!Expect(value, element_type::STRING, member.c_str(), "a string")) {
            return std::nullopt;
        }
        const std::string_view text = value.get_string().value_unsafe();
        if (!ContentChecks::IsSha256Hex(text)) {
            _problems.Add(_file, Where(member.c_str()) + ": expected 64 hex digits, found \"" +
                                     std::string(text) + "\"");
            return std::nullopt;
        }
        return std::string(text);
    }

    // One hash per entry of ImageKeys as written, matched to the keys the app keeps.
    void ReadImageSha256s(element value, simdjson::dom::object object,
                          bucket_writer::BucketEntry& entry) {
        if (!Expect(value, element_type::ARRAY, "ImageSha256s", "an array")) {
            return;
        }
        // Collected with repeats, and with an empty placeholder for an element that is not a
        // string, so that positions here still line up with positions in the hash array. The views
        // point into the parsed document, which Read keeps alive during this call.
        std::vector<std::string_view> keys;
        for (auto field : object) {
            if (EqualsIgnoreCase(field.key, "ImageKeys") && field.value.is_array()) {
                const simdjson::dom::array list = field.value.get_array().value_unsafe();
                for (element key : list) {
                    keys.push_back(key.is_string() ? key.get_string().value_unsafe() : "");
                }
            }
        }
        std::map<std::string_view, std::string> byKey;
        std::size_t position = 0;
        const simdjson::dom::array hashes = value.get_array().value_unsafe();
        for (element sha256 : hashes) {
            const std::string member = "ImageSha256s[" + std::to_string(position) + "]";
            std::optional<std::string> read = ReadSha256(sha256, member);
            if (read && position < keys.size()) {
                // emplace keeps the first hash of a repeated key, in line with the key the app
                // keeps. Keys a, b, a with hashes h1, h2, h3 give a=h1 and b=h2, and the entry's
                // keys a, b then receive h1, h2.
                byKey.emplace(keys[position], std::move(*read));
            } else if (!read) {
                // One unreadable hash drops the whole list: nothing has been added to the entry
                // yet, so it ends up without image hashes rather than with shifted ones.
                return;
            }
            ++position;
        }
        // Surplus hashes were still counted above, so the message gives true totals, such as 3
        // hashes for 2 image keys. As with a bad hash, the entry gets none.
        if (position != keys.size()) {
            _problems.Add(_file, Where("ImageSha256s") + ": " + std::to_string(position) +
                                     " hashes for " + std::to_string(keys.size()) + " image keys");
            return;
        }
        // Follows the order of the kept keys, because the checker pairs hash i with key i.
        for (const std::string& key : entry.imageKeys) {
            entry.imageSha256s.push_back(byKey[key]);
        }
    }

    const fs::path& _file;
    size_t _position;
    ProblemList& _problems;
};

// Works on the raw object, where repeats are still visible. A key written three times is returned
// twice, once for each occurrence after the first.
std::vector<std::string> RepeatedImageKeys(simdjson::dom::object object) {
    std::vector<std::string> repeated;
    for (auto field : object) {
        if (!EqualsIgnoreCase(field.key, "ImageKeys") || !field.value.is_array()) {
            continue;
        }
        std::set<std::string_view> seen;
        simdjson::dom::array keys = field.value.get_array().value_unsafe();  // the type was tested
        for (element key : keys) {
            if (key.is_string() && !seen.insert(key.get_string().value_unsafe()).second) {
                repeated.emplace_back(key.get_string().value_unsafe());
            }
        }
    }
    return repeated;
}

}  // namespace

// An empty vector means an accepted index from which no entry was kept; none means that the index
// could not be used, and the reason has been added to the problems.
std::optional<std::vector<BucketIndexReader::Entry>> BucketIndexReader::Read(
    const fs::path& bucket, ProblemList& problems) {
    const fs::path file = bucket / IndexKey;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.Add(file, "missing: not a bucket (no " + std::string(IndexKey) + ")");
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    {
        // The block ends the capture before the entries are parsed one by one, each under a
        // capture of its own. If the parser throws, its error is the one problem reported and the
        // captured messages are dropped.
        const engine::core::LogCapture capture;
        try {
            // The result is not needed here; the call is made for its exception and its log
            // messages.
            catalogue::IndexParser::Parse(text);
        } catch (const catalogue::IndexParseError& error) {
            problems.Add(file, error.what());
            return std::nullopt;
        }
        for (const engine::core::LogEntry& entry : capture.Entries()) {
            problems.Add(file, entry.text);
        }
    }
    // The app's parser took the document, so it is a valid array (after a byte-order mark).
    simdjson::dom::parser parser;
    const std::string_view bom = "\xEF\xBB\xBF";
    // simdjson may read past the end of its input, so the text is copied into a buffer with the
    // padding it requires.
    const simdjson::padded_string padded(
        text.starts_with(bom) ? std::string_view(text).substr(bom.size()) : std::string_view(text));
    simdjson::dom::array array;
    if (parser.parse(padded).get_array().get(array) != simdjson::SUCCESS) {
        problems.Add(file, "cannot be read as an array of entries");
        return std::nullopt;
    }
    std::vector<Entry> entries;
    size_t position = 0;
    for (element value : array) {
        // Elements that the app leaves out are skipped but still counted, so with the middle one
        // of three dropped, the entries carry positions 0 and 2 and messages point to the right
        // place in the file.
        if (std::optional<bucket_writer::BucketEntry> entry = ParseAlone(value)) {
            Entry read{position, std::move(*entry), {}};
            simdjson::dom::object object = value.get_object().value_unsafe();
            OptionalMembers(file, position, problems).Read(object, read.entry);
            read.repeatedImageKeys = RepeatedImageKeys(object);
            entries.push_back(std::move(read));
        }
        ++position;
    }
    return entries;
}

}  // namespace tools::bucket
