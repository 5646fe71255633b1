/*
 * Checks which signed catalogue indexes are taken and which are refused, and with what fault. A
 * test key signs a small index, the resulting signature text is split into lines, one line is
 * altered, and the rejoined text goes to IndexSignature::Verify, which returns the signed
 * generation or throws IndexSignatureError. That generation then goes to CheckNotRolledBack, which
 * compares it with the cached one. Public keys are parsed on their own terms, and the last test
 * runs the real minisign command, so that command must be installed.
 */
#include "catalogue/index_signature.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/index_public_key.h"
#include "catalogue/index_signature_error.h"
#include "catalogue/minisign_encoding.h"
#include "support/index_test_key.h"

namespace catalogue {
namespace {

namespace fs = std::filesystem;
using Fault = IndexSignatureFault;

using TestKey = testing_support::IndexTestKey;
using testing_support::FlipDecodedByte;

// The exact bytes matter, not just the JSON meaning: the signature covers this text, and the tests
// flip one byte of it or write it unchanged to disk for minisign.
const std::string Index = R"([{"AddonNameFileKey": "v12/items/castle/addon_name.txt"}])";

// The file's lines, each replaceable.
std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    // Declared outside the loop because NextLine moves it past the line it returns; the loop ends
    // when NextLine gives no further line.
    std::size_t offset = 0;
    while (auto line = MinisignEncoding::NextLine(file, offset)) {
        lines.emplace_back(*line);
    }
    return lines;
}

// Puts a newline after every line, the last one included, so the result of Lines can be altered
// and turned back into a complete file.
std::string Joined(const std::vector<std::string>& lines) {
    std::string file;
    for (const std::string& line : lines) {
        file += line + "\n";
    }
    return file;
}

// Each case differs from the good input in one respect, so the fault it gives can be put down to
// that change. Both the fault kind and a fragment of the message are checked, as many cases share
// Malformed and only the text tells them apart.
TEST(IndexSignatureTest, EachFaultOfASignedIndexIsRefusedWithItsKind) {
    // The byte shows up in the key id: 0x11 gives the id 1111111111111111 that the unknown key
    // case expects in its message.
    const TestKey author(0x11);
    const TestKey stranger(0x22);
    // Has the same id as author but another key pair. Verify therefore finds a key by its id and
    // must still refuse the signature, with BadSignature rather than UnknownKeyId.
    TestKey sameIdOtherKey(0x11);
    const std::string good = author.Sign(Index, "generation:7\ttimestamp:1700000000").ToText();
    // Four lines, used by number below: 0 the untrusted comment, 1 the signature, 2 the trusted
    // comment, 3 the signature over the comment.
    const std::vector<std::string> lines = Lines(good);

    struct Case {
        const char* what;
        std::string index;
        // No value means no signature was found and gives Missing; an empty string is a signature
        // file with nothing in it and gives Malformed.
        std::optional<std::string> signature;
        std::vector<IndexPublicKey> keys;
        std::optional<Fault> fault;  // none: taken
        const char* message;         // a fragment of the error
    };
    // Works on a copy, so every case starts from the good signature. The number is not checked and
    // must be 0 to 3.
    auto withLine = [&](std::size_t number, std::string line) {
        std::vector<std::string> changed = lines;
        changed[number] = std::move(line);
        return Joined(changed);
    };
    std::string flippedIndex = Index;
    // Byte 10 is the m of AddonNameFileKey, which becomes M. The index stays well-formed JSON, so
    // only the signature can give the change away.
    flippedIndex[10] ^= 0x20;
    const std::vector<IndexPublicKey> keys = {author.publicKey};
    // Some lengths are chosen to reach one check and not an earlier one. The signature's 74 bytes
    // make 100 base64 characters; cut to 96 they still decode, to 72 bytes, so the length is
    // refused and not the base64. The comment signature's 64 bytes plus "abc" make the 67 in the
    // message. The zero byte case passes the length 14, that is 12 characters, the zero and the x,
    // because a plain C string would end at the zero.
    const std::vector<Case> cases = {
        {"good", Index, good, keys, std::nullopt, ""},
        {"good among two keys (a rotation)",
         Index,
         good,
         {stranger.publicKey, author.publicKey},
         std::nullopt,
         ""},
        {"CRLF line ends", Index, withLine(0, lines[0] + "\r"), keys, std::nullopt, ""},
        {"a flipped byte in the index", flippedIndex, good, keys, Fault::BadSignature,
         "does not match the catalogue index"},
        {"a flipped byte in the signature", Index, withLine(1, FlipDecodedByte(lines[1], 20)), keys,
         Fault::BadSignature, "does not match"},
        {"a flipped byte in the comment signature", Index,
         withLine(3, FlipDecodedByte(lines[3], 5)), keys, Fault::BadGlobalSignature,
         "trusted comment"},
        {"a raised generation in the trusted comment", Index,
         withLine(2, "trusted comment: generation:8\ttimestamp:1700000000"), keys,
         Fault::BadGlobalSignature, "not the one signed"},
        {"another key",
         Index,
         good,
         {stranger.publicKey},
         Fault::UnknownKeyId,
         "signed by key 1111111111111111, which is not one of the configured keys"},
        {"another key with the same id",
         Index,
         good,
         {sameIdOtherKey.publicKey},
         Fault::BadSignature,
         "does not match"},
        {"missing", Index, std::nullopt, keys, Fault::Missing, "no signature"},
        {"empty", Index, "", keys, Fault::Malformed, "ends before its untrusted comment"},
        {"short: two lines", Index, lines[0] + "\n" + lines[1] + "\n", keys, Fault::Malformed,
         "ends before its trusted comment"},
        {"bad base64", Index, withLine(1, lines[1].substr(0, 40) + "*" + lines[1].substr(41)), keys,
         Fault::Malformed, "signature line is not base64"},
        {"signature line too short", Index, withLine(1, lines[1].substr(0, 96)), keys,
         Fault::Malformed, "bytes, not 74"},
        {"legacy algorithm", Index,
         withLine(1,
                  [&] {
                      std::string bytes = *MinisignEncoding::Decode(lines[1]);
                      // The first two bytes name the algorithm: ED is the prehashed form and Ed
                      // the legacy one, so changing the second byte is enough. The length stays
                      // 74, which leaves the algorithm as the only fault.
                      bytes[1] = 'd';
                      return MinisignEncoding::Encode(bytes);
                  }()),
         keys, Fault::Malformed, "legacy algorithm"},
        {"unknown algorithm", Index,
         withLine(1,
                  [&] {
                      std::string bytes = *MinisignEncoding::Decode(lines[1]);
                      // Gives XD, which is neither of the two known forms, so the message differs
                      // from that of the legacy case.
                      bytes[0] = 'X';
                      return MinisignEncoding::Encode(bytes);
                  }()),
         keys, Fault::Malformed, "not prehashed Ed25519"},
        {"no trusted comment prefix", Index, withLine(2, "generation:7"), keys, Fault::Malformed,
         "does not start with \"trusted comment: \""},
        {"comment signature too long", Index,
         withLine(3, MinisignEncoding::Encode(*MinisignEncoding::Decode(lines[3]) + "abc")), keys,
         Fault::Malformed, "comment signature has 67 bytes"},
        {"text after the signature", Index, good + "extra\n", keys, Fault::Malformed, "text after"},
        {"no generation", Index,
         author.Sign(Index, "timestamp:1700000000\tfile:objectsList.json\thashed").ToText(), keys,
         Fault::NoGeneration, "carries no generation:N"},
        {"a zero byte in the trusted comment", Index,
         author.Sign(Index, std::string("generation:7\0x", 14)).ToText(), keys, Fault::Malformed,
         "holds a zero byte"},
        {"two generations", Index, author.Sign(Index, "generation:3 generation:9").ToText(), keys,
         Fault::Malformed, "generation twice"},
        {"a generation that is not a number", Index, author.Sign(Index, "generation:-1").ToText(),
         keys, Fault::Malformed, "\"-1\" is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<std::string_view> signature;
        if (c.signature) {
            // The view borrows the text held by the case, which outlives the call to Verify.
            signature = *c.signature;
        }
        try {
            // The cases that are taken all carry generation:7, so one expected value serves the
            // whole table.
            EXPECT_EQ(IndexSignature::Verify(c.index, signature, c.keys), 7u);
            // Reached only when Verify returned, so a case that names a fault fails here.
            EXPECT_FALSE(c.fault) << "taken";
        } catch (const IndexSignatureError& error) {
            // A fatal check, because the lines below read the fault's value: a good case that was
            // refused must stop here with the error's text.
            ASSERT_TRUE(c.fault) << error.what();
            EXPECT_EQ(IndexSignatureFaultName(error.Fault()), IndexSignatureFaultName(*c.fault));
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// Only a strictly lower generation is refused. An equal one passes, since fetching the current
// index again is no rollback, and with nothing cached there is nothing to compare with.
TEST(IndexSignatureTest, AGenerationLowerThanTheCachedOneIsARollback) {
    struct Case {
        std::uint64_t generation;
        std::optional<std::uint64_t> cached;
        bool isTaken;
    };
    const std::vector<Case> cases = {
        {1, std::nullopt, true}, {5, 4, true}, {5, 5, true}, {4, 5, false}, {0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.generation) + " over " +
                     (c.cached ? std::to_string(*c.cached) : "none"));
        if (c.isTaken) {
            EXPECT_NO_THROW(IndexSignature::CheckNotRolledBack(c.generation, c.cached));
            // The cases that are taken end here; what follows expects a throw.
            continue;
        }
        try {
            IndexSignature::CheckNotRolledBack(c.generation, c.cached);
            // Records the failure without throwing, so the handler below does not swallow it.
            ADD_FAILURE() << "taken";
        } catch (const IndexSignatureError& error) {
            EXPECT_EQ(error.Fault(), Fault::Rollback);
            EXPECT_NE(std::string(error.what()).find("older than the cached generation"),
                      std::string::npos);
        }
    }
}

// Two mirrors of one catalogue: one serves a changed index beside the old, genuine signature
// (or the old index and signature, a replay), the other the current pair. Only the current
// pair is taken, whichever mirror answers first.
TEST(IndexSignatureTest, AMirrorServingAChangedOrOldIndexIsRefusedAndTheGenuineOneTaken) {
    // One key signs both pairs, so the old one cannot be told from the current one by its key,
    // only by its generation.
    const TestKey author(0x33);
    const std::vector<IndexPublicKey> keys = {author.publicKey};
    const std::string oldIndex = R"([{"AddonKey": "v12/items/a/a.pack"}])";
    const std::string oldSignature = author.Sign(oldIndex, "generation:4").ToText();
    const std::string currentIndex = R"([{"AddonKey": "v12/items/b/b.pack"}])";
    const std::string currentSignature = author.Sign(currentIndex, "generation:5").ToText();
    // Equal to the current pair's generation, as if that index had been cached already: 5 over 5
    // passes, while the replayed 4 is refused.
    const std::uint64_t cached = 5;

    struct Mirror {
        const char* what;
        std::string index;
        std::string signature;
        std::optional<Fault> fault;
    };
    // The first mirror is stopped by Verify and never reaches the rollback check. The second
    // passes Verify, because its old signature is genuine, and only the comparison of 4 with 5
    // refuses it. Neither check would do alone.
    const std::vector<Mirror> mirrors = {
        {"changed index, old signature", R"([{"AddonKey": "v12/items/evil/evil.pack"}])",
         oldSignature, Fault::BadSignature},
        {"old pair replayed", oldIndex, oldSignature, Fault::Rollback},
        {"genuine", currentIndex, currentSignature, std::nullopt},
    };
    for (const Mirror& mirror : mirrors) {
        SCOPED_TRACE(mirror.what);
        try {
            // Verify has to come first: the generation is read from the signed comment and means
            // nothing until the signature over it holds.
            const std::uint64_t generation =
                IndexSignature::Verify(mirror.index, std::string_view(mirror.signature), keys);
            IndexSignature::CheckNotRolledBack(generation, cached);
            // Reached only when both checks let the pair through.
            EXPECT_FALSE(mirror.fault) << "taken";
            EXPECT_EQ(generation, 5u);
        } catch (const IndexSignatureError& error) {
            ASSERT_TRUE(mirror.fault) << error.what();
            EXPECT_EQ(error.Fault(), *mirror.fault) << error.what();
        }
    }
}

TEST(IndexPublicKeyTest, KeysAreReadFromTheirTextOrFileAndEachFaultNamed) {
    const TestKey author(0x44);
    const std::string text = author.publicKey.ToText();
    // A key begins with the algorithm bytes Ed, whose bits 010001 010110 are R and W in base64.
    EXPECT_EQ(text.substr(0, 2), "RW");
    EXPECT_EQ(IndexPublicKey::Parse(text), author.publicKey);
    // A whole key file is accepted as well as the bare key line. The comment's 4444 is not the
    // full id, and the key still parses to the same value, so the comment has no say in it.
    EXPECT_EQ(IndexPublicKey::Parse("untrusted comment: minisign public key 4444\n" + text + "\n"),
              author.publicKey);
    EXPECT_EQ(author.publicKey.KeyIdText(), "4444444444444444");

    // 42 bytes: 2 for the algorithm, 8 for the key id and 32 for the key itself.
    const std::string bytes = *MinisignEncoding::Decode(text);
    // Each text breaks one rule. The "!" replaces a character and keeps the length, and "XX"
    // replaces just the algorithm bytes, so neither trips the length check instead.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "empty"},
        {text.substr(0, 20) + "!" + text.substr(21), "is not base64"},
        {MinisignEncoding::Encode(bytes.substr(0, 41)), "41 bytes where a key has 42"},
        {MinisignEncoding::Encode("XX" + bytes.substr(2)), "not Ed25519"},
        {"untrusted comment: x\n" + text + "\n" + text + "\n", "one key line"},
    };
    for (const auto& [key, message] : cases) {
        SCOPED_TRACE(key);
        try {
            IndexPublicKey::Parse(key);
            ADD_FAILURE() << "taken";
        } catch (const IndexSignatureError& error) {
            // Every case gives the same kind, so the message is what shows that the intended check
            // refused it.
            EXPECT_EQ(error.Fault(), Fault::Malformed);
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

// Reads the bytes unchanged, line ends included. A file that cannot be opened gives an empty
// string, which then fails in the caller's checks.
std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The format as the minisign program itself writes it: its key file and its signature, with
// the generation given as its trusted comment, pass; its default comment has no generation.
TEST(IndexSignatureTest, ASignatureMadeByTheMinisignCommandVerifies) {
    // Without the program the test fails instead of being skipped.
    ASSERT_EQ(std::system("command -v minisign >/dev/null"), 0)
        << "minisign is not installed (scripts/install-deps installs it)";
    std::string pattern = (fs::temp_directory_path() / "minisign-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name only after
    // this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path index = folder / "objectsList.json";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // minisign reads it.
    std::ofstream(index, std::ios::binary) << Index;
    const std::string keys =
        "-p " + (folder / "k.pub").string() + " -s " + (folder / "k.key").string();
    // -W makes a key without a password; otherwise minisign would ask for one and the test would
    // wait for input.
    ASSERT_EQ(std::system(("minisign -G -W " + keys + " >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system(("minisign -S -W " + keys + " -m " + index.string() +
                           " -t 'generation:12\ttimestamp:1700000000' >/dev/null")
                              .c_str()),
              0);
    const std::string pubFile = ReadWhole(folder / "k.pub");
    const IndexPublicKey key = IndexPublicKey::Parse(pubFile);
    // minisign names the key in the public key file's comment as KeyIdText does.
    EXPECT_NE(pubFile.find("minisign public key " + key.KeyIdText() + "\n"), std::string::npos);
    const std::string signature = ReadWhole(folder / "objectsList.json.minisig");
    // Checks the text in memory against a signature made over the file, so the two must be equal
    // byte for byte. The 12 comes from the -t comment.
    EXPECT_EQ(IndexSignature::Verify(Index, std::string_view(signature), std::span(&key, 1)), 12u);

    // Removes the first signature, so that the one read below can only come from the second run.
    fs::remove(folder / "objectsList.json.minisig");
    ASSERT_EQ(
        std::system(("minisign -S -W " + keys + " -m " + index.string() + " >/dev/null").c_str()),
        0);
    const std::string plain = ReadWhole(folder / "objectsList.json.minisig");
    try {
        IndexSignature::Verify(Index, std::string_view(plain), std::span(&key, 1));
        ADD_FAILURE() << "a signature without a generation was taken";
    } catch (const IndexSignatureError& error) {
        // The signature itself is genuine here; what is refused is a comment that gives nothing to
        // compare with the cached generation.
        EXPECT_EQ(error.Fault(), Fault::NoGeneration) << error.what();
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace catalogue
