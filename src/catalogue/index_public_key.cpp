/*
 * Converts a minisign public key between its text form and the key id and key bytes that signature
 * checks use. Parsing picks the key line, decodes it and copies the fixed-size fields only after
 * the length and the algorithm have passed. A refusal throws IndexSignatureError with the
 * Malformed fault, so no half-filled key is returned.
 */
#include "catalogue/index_public_key.h"

#include <cstring>

#include "catalogue/index_signature_error.h"
#include "catalogue/minisign_encoding.h"

namespace catalogue {

namespace {

constexpr std::string_view Algorithm = "Ed";
constexpr std::string_view CommentPrefix = "untrusted comment:";
// 2 + 8 + 32 = 42 bytes: the algorithm comes first, then the key id, then the key.
constexpr std::size_t EncodedBytes =
    Algorithm.size() + IndexPublicKey::KeyIdBytes + IndexPublicKey::KeyBytes;

[[noreturn]] void Refuse(const std::string& reason) {
    throw IndexSignatureError(IndexSignatureFault::Malformed,
                              "not a minisign public key: " + reason);
}

std::string_view Trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The key line: the text itself, or the line after a public key file's comment.
std::string_view KeyLine(std::string_view text) {
    text = Trimmed(text);
    if (!text.starts_with(CommentPrefix)) {
        return text;
    }
    std::size_t offset = 0;
    MinisignEncoding::NextLine(text, offset);
    const std::optional<std::string_view> line = MinisignEncoding::NextLine(text, offset);
    // A file with only the comment gives no second line; text left after the key line is refused
    // instead of ignored.
    if (!line || Trimmed(text.substr(offset)).size() != 0) {
        Refuse("a key file holds a comment line and one key line");
    }
    return Trimmed(*line);
}

}  // namespace

IndexPublicKey IndexPublicKey::Parse(std::string_view text) {
    const std::string_view line = KeyLine(text);
    if (line.empty()) {
        Refuse("the text is empty");
    }
    const std::optional<std::string> bytes = MinisignEncoding::Decode(line);
    if (!bytes) {
        Refuse("\"" + std::string(line.substr(0, 64)) + "\" is not base64");
    }
    // The exact length keeps both copies below inside the decoded string: bytes 2 to 9 are the id,
    // bytes 10 to 41 the key.
    if (bytes->size() != EncodedBytes) {
        Refuse(std::to_string(bytes->size()) + " bytes where a key has " +
               std::to_string(EncodedBytes));
    }
    if (!bytes->starts_with(Algorithm)) {
        Refuse("the algorithm is not Ed25519 (\"Ed\")");
    }
    IndexPublicKey key;
    std::memcpy(key.keyId.data(), bytes->data() + Algorithm.size(), KeyIdBytes);
    std::memcpy(key.key.data(), bytes->data() + Algorithm.size() + KeyIdBytes, KeyBytes);
    return key;
}

std::string IndexPublicKey::ToText() const {
    std::string bytes(Algorithm);
    bytes.append(reinterpret_cast<const char*>(keyId.data()), keyId.size());
    bytes.append(reinterpret_cast<const char*>(key.data()), key.size());
    return MinisignEncoding::Encode(bytes);
}

std::string IndexPublicKey::KeyIdText() const {
    std::uint64_t id = 0;
    // The last byte is taken first so that it ends up highest: bytes 01 02 followed by six zeros
    // give 0x201, printed as "201".
    for (std::size_t i = keyId.size(); i-- > 0;) {
        id = (id << 8) | keyId[i];
    }
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    // Testing after the first digit makes an id of zero print "0" rather than nothing.
    do {
        text.insert(text.begin(), Digits[id & 0xF]);
        id >>= 4;
    } while (id != 0);
    return text;
}

}  // namespace catalogue
