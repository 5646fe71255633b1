/*
 * Walks a finished bucket entry by entry and adds whatever does not fit to the problem list. The
 * index reader supplies the entries; one EntryChecker then takes them in turn, and its map of keys
 * already seen carries over from entry to entry, which is how a key shared by two items is found.
 * For each member the key is judged first, and the file behind it is opened only if the key
 * passed, so a bad key does not bring a string of follow-up problems.
 */
#include "bucket_checker.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "bucket_index_reader.h"
#include "bucket_writer/gzip.h"
#include "bucket_writer/sha256.h"
#include "content_checks.h"
#include "loaders/key_path.h"

namespace tools::bucket {

namespace fs = std::filesystem;
using bucket_writer::BucketEntry;

namespace {

// A file that cannot be opened gives an empty string, so callers test for existence first.
std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy that no longer matches its file would be served to every client that asks for gzip.
void CheckGzipCopy(const fs::path& file, ProblemList& problems) {
    // Appending keeps the full name, so description.txt leads to description.txt.gz; replacing the
    // extension would look for description.gz.
    fs::path copy = file;
    copy += ".gz";
    std::error_code code;
    // A copy is optional, so its absence is no problem here, and a missing original is left to the
    // key check to report.
    if (!fs::is_regular_file(copy, code) || !fs::is_regular_file(file, code)) {
        return;
    }
    try {
        if (bucket_writer::Gzip::Decompress(ReadWhole(copy)) != ReadWhole(file)) {
            problems.Add(copy, "does not hold the bytes of " + file.filename().string());
        }
    } catch (const StopAtFirstProblem&) {
        // Add can be called inside this try, and this exception has to reach the caller. The
        // handler stands before the one for runtime_error so that a stop is not turned into one
        // more problem about the copy.
        throw;
    } catch (const std::runtime_error& error) {
        problems.Add(copy, error.what());
    }
}

// Use one instance for a whole bucket: a new one per entry would forget the keys of earlier
// entries. It keeps references to the bucket path and the problem list, so both must outlive it.
class EntryChecker {
public:
    EntryChecker(const fs::path& bucket, ProblemList& problems)
        : _bucket(bucket), _index(bucket / BucketIndexReader::IndexKey), _problems(problems) {}

    void Check(const BucketIndexReader::Entry& read) {
        const BucketEntry& entry = read.entry;
        const std::string where = "catalogue index entry [" + std::to_string(read.position) + "]";
        // The parsed entry holds such a key once, so the key check below would not notice the
        // repeat. For the same reason the positions reported below count kept keys: with a, a, b
        // in the index, b is ImageKeys[1].
        for (const std::string& key : read.repeatedImageKeys) {
            _problems.Add(_index, where + ", member ImageKeys: screenshot key " +
                                      loaders::KeyPath::Quote(key) + " is named twice");
        }
        if (Key(entry.nameKey, where + ", member AddonNameFileKey")) {
            CheckNames(entry, where);
            CheckHash(entry.nameKey, entry.nameSha256, "AddonNameFileSha256");
        }
        if (Key(entry.descriptionKey, where + ", member DescriptionKey")) {
            ContentChecks::DescriptionFile(_bucket / entry.descriptionKey, _problems);
            CheckGzipCopy(_bucket / entry.descriptionKey, _problems);
            CheckHash(entry.descriptionKey, entry.descriptionSha256, "DescriptionSha256");
        }
        if (Key(entry.previewKey, where + ", member PreviewImageKey")) {
            ContentChecks::Picture(_bucket / entry.previewKey, _problems);
            CheckHash(entry.previewKey, entry.previewSha256, "PreviewImageSha256");
        }
        for (size_t i = 0; i < entry.imageKeys.size(); ++i) {
            if (Key(entry.imageKeys[i], where + ", member ImageKeys[" + std::to_string(i) + "]")) {
                ContentChecks::Picture(_bucket / entry.imageKeys[i], _problems);
                // The hashes are optional and the reader leaves the list empty when the member is
                // absent or faulty, so it may be shorter than the list of keys.
                if (i < entry.imageSha256s.size()) {
                    CheckHash(entry.imageKeys[i], entry.imageSha256s[i], "ImageSha256s");
                }
            }
        }
        if (Key(entry.addonKey, where + ", member AddonKey")) {
            CheckItemFile(entry);
        }
    }

private:
    // The app's key check, below v12/, named by no other member, and present.
    bool Key(const std::string& key, const std::string& what) {
        if (!ContentChecks::Key(key, _index, what, _problems)) {
            return false;
        }
        // emplace leaves an earlier owner in place, so the message can name it: if entries [0] and
        // [2] share a preview key, the problem is filed for [2] and points to [0]. The key is
        // recorded before its file is looked for, so a missing file named twice is reported once
        // as missing and once as shared.
        auto [seen, isNew] = _owners.emplace(key, what);
        if (!isNew) {
            _problems.Add(_index, what + ": key " + loaders::KeyPath::Quote(key) +
                                      " is also named by " + seen->second);
            return false;
        }
        std::error_code code;
        if (!fs::is_regular_file(_bucket / key, code)) {
            _problems.Add(_bucket / key, "missing (named by " + what + ")");
            return false;
        }
        return true;
    }

    void CheckNames(const BucketEntry& entry, const std::string& where) {
        const fs::path file = _bucket / entry.nameKey;
        const auto names = ContentChecks::NameFile(file, _problems);
        CheckGzipCopy(file, _problems);
        // Compared only when the name file could be read and the index carries names; an empty
        // list counts as having none.
        if (names && !entry.names.empty() && *names != entry.names) {
            _problems.Add(_index, where + ", member Names: differs from " + entry.nameKey +
                                      " (run addon-bucket upgrade)");
        }
    }

    void CheckItemFile(const BucketEntry& entry) {
        if (!entry.addonSize && !entry.addonSha256) {
            return;
        }
        const fs::path file = _bucket / entry.addonKey;
        std::uint64_t size = 0;
        // Hash and size come from one call, which is skipped above when the index gives neither.
        const std::string sha256 = bucket_writer::Sha256::OfFile(file, &size);
        if (entry.addonSize && *entry.addonSize != size) {
            _problems.Add(file, std::to_string(size) + " bytes, but the index says AddonSize " +
                                    std::to_string(*entry.addonSize));
        }
        if (entry.addonSha256 && !EqualsHex(*entry.addonSha256, sha256)) {
            _problems.Add(file, "SHA-256 " + sha256 + ", but the index says AddonSha256 " +
                                    *entry.addonSha256);
        }
    }

    // A file whose bytes differ from the hash in the index would be dropped by the app.
    void CheckHash(const std::string& key, const std::optional<std::string>& expected,
                   const char* member) {
        if (!expected || expected->empty()) {
            return;
        }
        const fs::path file = _bucket / key;
        const std::string sha256 = bucket_writer::Sha256::OfFile(file);
        if (!EqualsHex(*expected, sha256)) {
            _problems.Add(file,
                          "SHA-256 " + sha256 + ", but the index says " + member + " " + *expected);
        }
    }

    // Hash text from the index keeps the case it was written in, so "AB12" has to equal "ab12".
    static bool EqualsHex(const std::string& a, const std::string& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            // tolower is undefined for negative values other than EOF, which a plain char can
            // hold; hence the casts.
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i]))) {
                return false;
            }
        }
        return true;
    }

    const fs::path& _bucket;
    fs::path _index;
    ProblemList& _problems;
    std::map<std::string, std::string> _owners;
};

}  // namespace

size_t BucketChecker::Check(const fs::path& bucket, ProblemList& problems) {
    std::optional<std::vector<BucketIndexReader::Entry>> entries =
        BucketIndexReader::Read(bucket, problems);
    // The reader has already added the reason. An index with an empty array also gives 0, so the
    // count alone does not tell a refused index from an empty one.
    if (!entries) {
        return 0;
    }
    CheckGzipCopy(bucket / BucketIndexReader::IndexKey, problems);
    EntryChecker checker(bucket, problems);
    for (const BucketIndexReader::Entry& entry : *entries) {
        checker.Check(entry);
    }
    return entries->size();
}

}  // namespace tools::bucket
