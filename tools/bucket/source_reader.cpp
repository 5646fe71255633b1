/*
 * Turns a source folder into checked items with their bucket keys. SourceReader::Read hands each
 * visible subfolder, in name order, to an ItemReader, which sorts the files by role, reads and
 * checks them, and makes keys only if it added no problem. CheckKeys then looks over the keys of
 * the items that passed. All of them report to one shared ProblemList; without keep-going its Add
 * throws, which ends the whole read at the first problem.
 */
#include "source_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <map>
#include <string>

#include "bucket_writer/sha256.h"
#include "catalogue/json_type_name.h"
#include "content_checks.h"

namespace tools::bucket {

namespace fs = std::filesystem;
using simdjson::dom::element_type;

namespace {

constexpr const char* kNameFile = "name.json";
constexpr const char* kDescriptionFile = "description.json";
constexpr const char* kItemFile = "item.json";
constexpr const char* kScreenshotFolder = "screenshots";

bool IsHidden(const fs::path& path) {
    return path.filename().string().starts_with(".");
}

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The visible entries of a folder, by name, so that the bucket is the same on every machine.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!IsHidden(entry.path())) {
            entries.push_back(entry);
        }
    }
    // Names compare as text, so 10.png comes before 2.png. For screenshots this order also decides
    // the numbers in their keys.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    return entries;
}

// "skin" gives "skins"; an item without a kind goes under "items".
std::string KindFolder(const std::optional<std::string>& kind) {
    return kind ? *kind + "s" : "items";
}

// Reads one item folder and is good for a single Read, which moves the item out. It keeps a
// reference to the folder path, so that path must outlive the reader.
class ItemReader {
public:
    ItemReader(const fs::path& folder, ProblemList& problems)
        : _folder(folder), _problems(problems) {
        _item.folder = folder;
    }

    std::optional<SourceItem> Read() {
        // The list also holds problems of earlier items, so the count is compared instead of
        // testing for empty. With 3 problems before and 3 after, this item is good and is kept.
        const size_t before = _problems.Problems().size();
        // Must run first: it fills the lists of previews, screenshots and item files that the
        // later steps check.
        SortFiles();
        ReadItemJson();
        ReadTexts();
        ReadPictures();
        ReadItemFile();
        if (_problems.Problems().size() != before) {
            return std::nullopt;
        }
        // Needs exactly one preview and one item file, which the checks above have established by
        // now.
        MakeKeys();
        return std::move(_item);
    }

private:
    void SortFiles() {
        for (const fs::directory_entry& entry : SortedEntries(_folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory()) {
                if (name == kScreenshotFolder) {
                    ReadScreenshotFolder(entry.path());
                } else {
                    _problems.Add(entry.path(), "unexpected folder (only screenshots/ is read)");
                }
            } else if (name == kNameFile || name == kDescriptionFile || name == kItemFile) {
                // These three are opened by their fixed paths later. The match is exact, so a file
                // named Name.json would count as an item file instead.
                continue;
            } else if (entry.path().stem() == "preview") {
                _previews.push_back(entry.path());
            } else {
                _itemFiles.push_back(entry.path());
            }
        }
    }

    void ReadScreenshotFolder(const fs::path& folder) {
        for (const fs::directory_entry& entry : SortedEntries(folder)) {
            if (entry.is_regular_file()) {
                _item.screenshots.push_back(entry.path());
            } else {
                _problems.Add(entry.path(), "not a picture file");
            }
        }
    }

    void ReadItemJson() {
        const fs::path file = _folder / kItemFile;
        // item.json is optional. Without it the kind and the update time stay unset.
        if (!fs::exists(file)) {
            return;
        }
        // The parser owns the parsed document, so it has to outlive root and the string views
        // taken from it; ReadMember therefore returns a copy.
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (auto error = parser.load(file.string()).get(root)) {
            _problems.Add(file, std::string("not valid JSON: ") + simdjson::error_message(error));
            return;
        }
        if (root.type() != element_type::OBJECT) {
            _problems.Add(file, std::string("expected an object, found ") +
                                    catalogue::JsonTypeName(root.type()));
            return;
        }
        simdjson::dom::object object = root.get_object().value_unsafe();  // the type was tested
        for (auto field : object) {
            // Member names match in any letter case, so "kind" and "Kind" are the same. If both
            // appear, the later one overwrites the earlier.
            const std::string key = Lower(std::string(field.key));
            if (key == "kind") {
                _item.entry.kind = ReadMember(file, "Kind", field.value, ContentChecks::IsKnownKind,
                                              "none of addon, world, skin, shader");
            } else if (key == "updated") {
                _item.entry.updated =
                    ReadMember(file, "Updated", field.value, ContentChecks::IsIsoDateTime,
                               "not an ISO 8601 date or date-time");
            } else {
                _problems.Add(file, "unknown member \"" + std::string(field.key) +
                                        "\" (item.json holds Kind and Updated)");
            }
        }
    }

    // Returns nothing after adding a problem; Read then drops the item because the problem count
    // has grown.
    std::optional<std::string> ReadMember(const fs::path& file, const char* member,
                                          simdjson::dom::element value,
                                          bool (*isValid)(std::string_view), const char* invalid) {
        if (value.type() != element_type::STRING) {
            _problems.Add(file, std::string(member) + ": expected a string, found " +
                                    catalogue::JsonTypeName(value.type()));
            return std::nullopt;
        }
        const std::string_view text = value.get_string().value_unsafe();
        if (!isValid(text)) {
            _problems.Add(file,
                          std::string(member) + ": \"" + std::string(text) + "\" is " + invalid);
            return std::nullopt;
        }
        return std::string(text);
    }

    void ReadTexts() {
        if (auto names =
                ContentChecks::NameFile(_folder / kNameFile, _problems, &_item.nameBytes)) {
            _item.entry.names = std::move(*names);
        }
        // No result is used here: problems reach Read through the shared list, and the bytes
        // through the pointer.
        ContentChecks::DescriptionFile(_folder / kDescriptionFile, _problems,
                                       &_item.descriptionBytes);
    }

    void ReadPictures() {
        if (_previews.empty()) {
            _problems.Add(_folder / "preview.png", "missing: each item needs a preview picture");
        } else if (_previews.size() > 1) {
            // The files are in name order, so with preview.jpg and preview.png the second one,
            // preview.png, is reported.
            _problems.Add(_previews[1],
                          "a second preview picture beside " + _previews[0].filename().string());
        } else {
            _item.preview = _previews[0];
            ContentChecks::Picture(_item.preview, _problems);
        }
        // Runs whatever the outcome for the preview, so with keep-going the screenshots are still
        // checked. Having none is allowed.
        for (const fs::path& screenshot : _item.screenshots) {
            ContentChecks::Picture(screenshot, _problems);
        }
    }

    void ReadItemFile() {
        if (_itemFiles.empty()) {
            _problems.Add(_folder,
                          "no item file (the one file besides name.json, "
                          "description.json, item.json, preview.* and screenshots/)");
            return;
        }
        // One report is enough however many extra files there are, and returning here avoids
        // hashing a file that may not be the right one.
        if (_itemFiles.size() > 1) {
            _problems.Add(_itemFiles[1], "a second item file beside " +
                                             _itemFiles[0].filename().string() +
                                             " (an item has one file)");
            return;
        }
        _item.itemFile = _itemFiles[0];
        std::uint64_t size = 0;
        _item.entry.addonSha256 = bucket_writer::Sha256::OfFile(_item.itemFile, &size);
        _item.entry.addonSize = size;
    }

    // Builds the keys from the kind, the folder name and the file roles. For a folder "foo" of
    // kind "skin" with preview.PNG and one screenshot a.JPG, the keys below the common folder
    // include skins/foo/icon.png and skins/foo/scr/0.jpg. The item file keeps its own name, case
    // included.
    void MakeKeys() {
        const std::string base = std::string(ContentChecks::Folder) + "/" +
                                 KindFolder(_item.entry.kind) + "/" + _folder.filename().string() +
                                 "/";
        bucket_writer::BucketEntry& entry = _item.entry;
        entry.nameKey = base + "addon_name.txt";
        entry.descriptionKey = base + "description.txt";
        entry.previewKey = base + "icon" + Lower(_item.preview.extension().string());
        for (size_t i = 0; i < _item.screenshots.size(); ++i) {
            // One key is added for each screenshot in the same order, and CheckKeys relies on the
            // two lists having matching indexes.
            entry.imageKeys.push_back(base + "scr/" + std::to_string(i) +
                                      Lower(_item.screenshots[i].extension().string()));
        }
        entry.addonKey = base + _item.itemFile.filename().string();
    }

    const fs::path& _folder;
    ProblemList& _problems;
    SourceItem _item;
    std::vector<fs::path> _previews;
    std::vector<fs::path> _itemFiles;
};

// Every key the bucket will hold (gzip copies too) through the app's key check, and each once.
void CheckKeys(const std::vector<SourceItem>& items, ProblemList& problems) {
    std::map<std::string, fs::path> owners;
    auto claim = [&](const std::string& key, const fs::path& file) {
        // A key that fails the check is not recorded, so it cannot also be reported as a
        // duplicate.
        if (!ContentChecks::Key(key, file, "its key", problems)) {
            return;
        }
        // emplace leaves an existing owner in place, so a clash is reported against the later file
        // and names the first.
        auto [seen, isNew] = owners.emplace(key, file);
        if (!isNew) {
            problems.Add(file,
                         "its key \"" + key + "\" is also the key of " + seen->second.string());
        }
    };
    for (const SourceItem& item : items) {
        claim(item.entry.nameKey, item.folder / kNameFile);
        claim(item.entry.nameKey + ".gz", item.folder / kNameFile);
        claim(item.entry.descriptionKey, item.folder / kDescriptionFile);
        claim(item.entry.descriptionKey + ".gz", item.folder / kDescriptionFile);
        claim(item.entry.previewKey, item.preview);
        for (size_t i = 0; i < item.screenshots.size(); ++i) {
            claim(item.entry.imageKeys[i], item.screenshots[i]);
        }
        // The item file's name is free, so this claim can clash with the fixed names: an item file
        // called description.txt or addon_name.txt.gz would take a key claimed above.
        claim(item.entry.addonKey, item.itemFile);
    }
}

}  // namespace

std::vector<SourceItem> SourceReader::Read(const fs::path& source, ProblemList& problems) {
    std::error_code code;
    // The error_code overload returns false for a path that cannot be examined, instead of
    // throwing, so that case is listed as a problem too.
    if (!fs::is_directory(source, code)) {
        problems.Add(source, "not a folder");
        return {};
    }
    std::vector<SourceItem> items;
    for (const fs::directory_entry& entry : SortedEntries(source)) {
        // Loose files beside the item folders are skipped without a problem.
        if (entry.is_directory()) {
            if (std::optional<SourceItem> item = ItemReader(entry.path(), problems).Read()) {
                items.push_back(std::move(*item));
            }
        }
    }
    // Items whose keys clash are still returned, so the problem list, not the result, tells
    // whether the tree was good.
    CheckKeys(items, problems);
    return items;
}

}  // namespace tools::bucket
