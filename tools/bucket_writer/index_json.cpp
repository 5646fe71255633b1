/*
 * Turns catalogue entries and localized texts into JSON text by driving a JsonWriter, which
 * handles commas, indentation and escaping. Members are written in a fixed order, and each public
 * method builds one document and returns it through Finish, which throws if a container was left
 * open.
 */
#include "bucket_writer/index_json.h"

#include "bucket_writer/json_writer.h"

namespace tools::bucket_writer {

namespace {

// An empty list still writes the member, as an empty array; a caller that wants it left out has to
// test first, as WriteEntry does for Names.
void WriteLocalized(JsonWriter& json, const char* member, const std::vector<LocalizedItem>& list) {
    json.Key(member).BeginArray();
    for (const LocalizedItem& text : list) {
        json.BeginObject()
            .Key("Language")
            .Int(text.language)
            .Key("Item")
            .String(text.item)
            .EndObject();
    }
    json.EndArray();
}

void WriteEntry(JsonWriter& json, const BucketEntry& entry) {
    json.BeginObject()
        .Key("AddonNameFileKey")
        .String(entry.nameKey)
        .Key("DescriptionKey")
        .String(entry.descriptionKey)
        .Key("PreviewImageKey")
        .String(entry.previewKey)
        .Key("ImageKeys")
        .BeginArray();
    // The image keys are written even when there are none, giving "ImageKeys": [], unlike the
    // optional members below.
    for (const std::string& key : entry.imageKeys) {
        json.String(key);
    }
    json.EndArray().Key("AddonKey").String(entry.addonKey);
    if (entry.kind) {
        json.Key("Kind").String(*entry.kind);
    }
    if (!entry.names.empty()) {
        WriteLocalized(json, "Names", entry.names);
    }
    if (entry.updated) {
        json.Key("Updated").String(*entry.updated);
    }
    // The test is for presence, not for value: a size of 0 is still written, and only an unset one
    // is left out.
    if (entry.addonSize) {
        json.Key("AddonSize").Int(static_cast<std::int64_t>(*entry.addonSize));
    }
    if (entry.addonSha256) {
        json.Key("AddonSha256").String(*entry.addonSha256);
    }
    if (entry.nameSha256) {
        json.Key("AddonNameFileSha256").String(*entry.nameSha256);
    }
    if (entry.descriptionSha256) {
        json.Key("DescriptionSha256").String(*entry.descriptionSha256);
    }
    if (entry.previewSha256) {
        json.Key("PreviewImageSha256").String(*entry.previewSha256);
    }
    // The hashes carry no key of their own, so a reader pairs them with ImageKeys by position; the
    // order of the list must be kept.
    if (!entry.imageSha256s.empty()) {
        json.Key("ImageSha256s").BeginArray();
        for (const std::string& sha256 : entry.imageSha256s) {
            json.String(sha256);
        }
        json.EndArray();
    }
    json.EndObject();
}

}  // namespace

// No entries give an empty array, which is still a complete document.
std::string IndexJson::Index(const std::vector<BucketEntry>& entries) {
    JsonWriter json;
    json.BeginArray();
    for (const BucketEntry& entry : entries) {
        WriteEntry(json, entry);
    }
    json.EndArray();
    return json.Finish();
}

std::string IndexJson::NameFile(const std::vector<LocalizedItem>& names) {
    JsonWriter json;
    json.BeginObject();
    WriteLocalized(json, "Name", names);
    json.EndObject();
    return json.Finish();
}

// Versions is one string beside the texts rather than a list, and a set but empty one is written
// as "".
std::string IndexJson::DescriptionFile(const std::vector<LocalizedItem>& descriptions,
                                       const std::optional<std::string>& versions) {
    JsonWriter json;
    json.BeginObject();
    WriteLocalized(json, "Description", descriptions);
    if (versions) {
        json.Key("Versions").String(*versions);
    }
    json.EndObject();
    return json.Finish();
}

}  // namespace tools::bucket_writer
