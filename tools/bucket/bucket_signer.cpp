/*
 * Creates the key pair, signs the index and checks a signature. Each signature carries a
 * generation number inside its trusted comment, and signing either keeps a signature that still
 * fits or writes one whose number does not fall below the existing one. The index must be in place
 * before it is signed, since its bytes are read back from the bucket. Both creating and using a
 * secret key are refused when it would lie inside a bucket.
 */
#include "bucket_signer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <iterator>

#include "bucket_index_reader.h"
#include "catalogue/index_public_key.h"
#include "catalogue/index_signature.h"
#include "catalogue/index_signature_error.h"
#include "signing_key.h"

namespace tools::bucket {

namespace fs = std::filesystem;
using catalogue::IndexPublicKey;
using catalogue::IndexSignature;
using catalogue::IndexSignatureError;

namespace {

// None means that the file could not be opened, whatever the cause; an empty file gives an empty
// string instead.
std::optional<std::string> ReadIfThere(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The nearest folder at or above `folder` that holds a catalogue index, if any.
std::optional<fs::path> EnclosingBucket(const fs::path& folder) {
    // weakly_canonical resolves links in the part of the path that exists and accepts a tail that
    // does not, so the folder may still have to be created.
    std::error_code code;
    for (fs::path at = fs::weakly_canonical(fs::absolute(folder), code); !at.empty();
         at = at.parent_path()) {
        if (fs::exists(at / BucketIndexReader::IndexKey, code)) {
            return at;
        }
        // The parent of a root is the root itself, so without this test the loop would never end.
        // For /a/out/keys it looks in keys, out, a and then the root.
        if (at == at.parent_path()) {
            break;
        }
    }
    return std::nullopt;
}

// Created, never replaced, readable by its owner alone from the first byte on.
void WriteSecret(const fs::path& file, const std::string& text) {
    // O_EXCL makes creation fail if the file has appeared since the caller looked, so an existing
    // key is not overwritten even then.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::runtime_error("cannot create " + file.string());
    }
    // A short write counts as a failure, and fsync brings out errors that show up when the data
    // goes to disk.
    const bool isWritten = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool isSynced = fsync(fd) == 0;
    close(fd);
    if (!isWritten || !isSynced) {
        // A partial file left behind would make the next attempt to create keys stop at "exists
        // already".
        fs::remove(file);
        throw std::runtime_error("cannot write " + file.string());
    }
}

// Accepts the key's text or the path of a key file; if a regular file of that name exists, it is
// taken as a path. A file is tried as a public key first and then as a secret key, of which just
// the public half is returned.
std::optional<IndexPublicKey> KeyFrom(const std::string& given, ProblemList& problems) {
    std::error_code code;
    if (!fs::is_regular_file(given, code)) {
        try {
            return IndexPublicKey::Parse(given);
        } catch (const IndexSignatureError& error) {
            problems.Add(given, std::string(error.what()) + " (nor a key file)");
            return std::nullopt;
        }
    }
    // A file that cannot be read becomes empty text here and goes through the same attempts, so
    // the failure is reported once, at the end.
    const std::string text = ReadIfThere(given).value_or("");
    try {
        return IndexPublicKey::Parse(text);
    } catch (const IndexSignatureError&) {
        // not a public key: perhaps the secret key, whose public half is inside
    }
    try {
        return SigningKey::Read(given).PublicKey();
    } catch (const std::runtime_error&) {
        problems.Add(given, "neither a minisign public key nor a secret key");
        return std::nullopt;
    }
}

}  // namespace

// Compares resolved paths element by element, so /data/bucket2 is not inside /data/bucket, as a
// plain text prefix would suggest. The folder itself counts as inside.
bool BucketSigner::IsInside(const fs::path& path, const fs::path& folder) {
    std::error_code code;
    const fs::path inner = fs::weakly_canonical(fs::absolute(path), code);
    const fs::path outer = fs::weakly_canonical(fs::absolute(folder), code);
    auto outerAt = outer.begin();
    for (auto innerAt = inner.begin(); outerAt != outer.end() && innerAt != inner.end();
         ++outerAt, ++innerAt) {
        if (*outerAt != *innerAt) {
            return false;
        }
    }
    // A trailing separator leaves an empty last element.
    return outerAt == outer.end() || (outerAt->empty() && std::next(outerAt) == outer.end());
}

std::optional<std::string> BucketSigner::MakeKeys(const fs::path& folder, ProblemList& problems) {
    if (const std::optional<fs::path> bucket = EnclosingBucket(folder)) {
        problems.Add(folder, "lies inside the bucket " + bucket->string() +
                                 ": the secret key must never be uploaded; choose a folder "
                                 "outside it");
        return std::nullopt;
    }
    const fs::path secret = folder / SecretKeyFileName;
    const fs::path pub = folder / PublicKeyFileName;
    std::error_code code;
    // Both names are tested before anything is created, so a single leftover file is enough to
    // stop, and no half of a new pair is put beside an old one.
    for (const fs::path& file : {secret, pub}) {
        if (fs::exists(file, code)) {
            problems.Add(file,
                         "exists already; a new key pair would orphan the catalogue's "
                         "signatures (remove it first to replace the keys)");
            return std::nullopt;
        }
    }
    fs::create_directories(folder);
    const SigningKey key = SigningKey::Generate();
    // The secret key goes first: if it cannot be stored, the exception leaves no public key
    // without its partner.
    WriteSecret(secret, key.SecretKeyText());
    bucket_writer::BucketWriter(folder).PutBytes(PublicKeyFileName, key.PublicKeyText());
    return key.PublicKey().ToText();
}

// Returns the generation in force and whether a new signature was written. With a fitting
// signature of generation 7, asking for none or for 7 keeps it, 9 writes a new one, and 5 is
// refused.
std::optional<BucketSigner::Signed> BucketSigner::Sign(
    bucket_writer::BucketWriter& writer, const fs::path& keyFile,
    const std::optional<std::uint64_t>& generation, ProblemList& problems) {
    if (IsInside(keyFile, writer.Root())) {
        problems.Add(keyFile, "lies inside the bucket " + writer.Root().string() +
                                  ": the secret key must never be uploaded; keep it outside");
        return std::nullopt;
    }
    const SigningKey key = SigningKey::Read(keyFile);
    const fs::path indexFile = writer.Root() / BucketIndexReader::IndexKey;
    const std::optional<std::string> index = ReadIfThere(indexFile);
    if (!index) {
        problems.Add(indexFile, "missing: nothing to sign");
        return std::nullopt;
    }
    const fs::path signatureFile = writer.Root() / SignatureKey;
    std::optional<std::uint64_t> existing;
    if (const std::optional<std::string> old = ReadIfThere(signatureFile)) {
        try {
            const IndexSignature parsed = IndexSignature::Parse(*old);
            // Stored before verification, which throws when the index has changed or another key
            // was used; the old number is still needed then to choose the next one.
            existing = IndexSignature::GenerationOf(parsed.trustedComment);
            const IndexPublicKey publicKey = key.PublicKey();
            const std::uint64_t current =
                IndexSignature::Verify(*index, *old, std::span(&publicKey, 1));
            if (!generation || *generation == current) {
                // Tells the writer that the signature is still in use, so that a later removal of
                // stale files spares it.
                writer.KeepExisting(SignatureKey);
                return Signed{current, false};
            }
        } catch (const IndexSignatureError& error) {
            // From a malformed signature no earlier number can be learned, and counting would
            // start again at 1, so the number has to be given. Other faults, such as a changed
            // index, fall through to a fresh signature.
            if (error.Fault() == catalogue::IndexSignatureFault::Malformed && !generation) {
                problems.Add(signatureFile, std::string(error.what()) +
                                                ": its generation cannot be raised; give "
                                                "--generation N above the last one published");
                return std::nullopt;
            }
        }
    }
    if (generation && existing && *generation < *existing) {
        problems.Add(signatureFile, "holds generation " + std::to_string(*existing) +
                                        "; generation " + std::to_string(*generation) +
                                        " would be refused by the app as a rollback");
        return std::nullopt;
    }
    // A given number wins; otherwise the old one is raised by one, 7 to 8, and a bucket without a
    // signature starts at 1.
    const std::uint64_t next = generation.value_or(existing.value_or(0) + 1);
    const std::string trusted =
        "generation:" + std::to_string(next) + "\ttimestamp:" + std::to_string(std::time(nullptr));
    const IndexSignature signature = key.Sign(
        *index, trusted, "signature from addon-bucket secret key " + key.PublicKey().KeyIdText());
    // What the app will do with it, before it is put in place.
    const IndexPublicKey publicKey = key.PublicKey();
    // A signature that does not verify throws here, before PutBytes, so the one in the bucket
    // stays as it was.
    IndexSignature::Verify(*index, signature.ToText(), std::span(&publicKey, 1));
    writer.PutBytes(SignatureKey, signature.ToText());
    return Signed{next, true};
}

// Returns a line to show the user. None means either a problem, which has been added, or an
// unsigned bucket for which no key was given, which is not a problem.
std::optional<std::string> BucketSigner::Check(const fs::path& bucket,
                                               const std::optional<std::string>& key,
                                               ProblemList& problems) {
    const fs::path signatureFile = bucket / SignatureKey;
    const std::optional<std::string> signature = ReadIfThere(signatureFile);
    if (!signature && !key) {
        return std::nullopt;
    }
    const std::string index = ReadIfThere(bucket / BucketIndexReader::IndexKey).value_or("");
    try {
        if (!key) {
            // Without a key there must be a signature, as the case with neither has returned
            // above. It is just parsed, and the text says that nothing was verified.
            const IndexSignature parsed = IndexSignature::Parse(*signature);
            const std::optional<std::uint64_t> generation =
                IndexSignature::GenerationOf(parsed.trustedComment);
            if (!generation) {
                problems.Add(signatureFile, "the trusted comment carries no generation:N");
                return std::nullopt;
            }
            // Filled with the id alone, to have it formatted the same way as a real key's; it is
            // not used to verify.
            IndexPublicKey id;
            id.keyId = parsed.keyId;
            return "signature: generation " + std::to_string(*generation) + ", key " +
                   id.KeyIdText() + "; not verified (give --key PUBLIC-KEY to verify it)";
        }
        const std::optional<IndexPublicKey> publicKey = KeyFrom(*key, problems);
        if (!publicKey) {
            return std::nullopt;
        }
        // Left empty when there is no signature, so that Verify decides what its absence means
        // once a key is given.
        std::optional<std::string_view> text;
        if (signature) {
            text = *signature;
        }
        const std::uint64_t generation =
            IndexSignature::Verify(index, text, std::span(&*publicKey, 1));
        return "signature: generation " + std::to_string(generation) + ", verified with key " +
               publicKey->KeyIdText();
    } catch (const IndexSignatureError& error) {
        problems.Add(signatureFile, error.what());
        return std::nullopt;
    }
}

}  // namespace tools::bucket
