#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "bucket_writer/bucket_writer.h"
#include "problem_list.h"

namespace tools::bucket {

// The signature of a bucket's catalogue index (v12/objectsList.json.minisig, minisign's
// prehashed format) and the key pair that makes it. The trusted comment carries the
// catalogue's generation, which every new signed index raises, so that the app can refuse an
// older index served in place of the current one.
class BucketSigner {
public:
    static constexpr const char* SignatureKey = "v12/objectsList.json.minisig";
    static constexpr const char* PublicKeyFileName = "addon-bucket.pub";
    static constexpr const char* SecretKeyFileName = "addon-bucket.key";

    // Writes DIR/addon-bucket.pub and DIR/addon-bucket.key (mode 0600). Refuses a DIR inside a
    // bucket and existing key files. The public key's text on success.
    static std::optional<std::string> MakeKeys(const std::filesystem::path& folder,
                                               ProblemList& problems);

    struct Signed {
        std::uint64_t generation = 0;
        bool isChanged = false;  // false: the signature there already covers this index
    };
    // Signs the index below the writer's root with the secret key in `keyFile`. A signature
    // that this key made over the same bytes is kept; otherwise the generation is the one
    // given, else the existing signature's plus one, else 1. Refuses a key file inside the
    // bucket and a given generation lower than the existing one.
    static std::optional<Signed> Sign(bucket_writer::BucketWriter& writer,
                                      const std::filesystem::path& keyFile,
                                      const std::optional<std::uint64_t>& generation,
                                      ProblemList& problems);

    // Checks the signature with `key` (a public key file, a secret key file or the key's
    // base64 text) as the app does; without a key, only its form and generation. A line for
    // the user, or none when there is no signature and no key.
    static std::optional<std::string> Check(const std::filesystem::path& bucket,
                                            const std::optional<std::string>& key,
                                            ProblemList& problems);

    // Whether `path` is `folder` or lies below it (both made absolute, links followed where
    // they exist).
    static bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder);
};

}  // namespace tools::bucket
