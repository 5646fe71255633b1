// addon-bucket: builds, checks and upgrades content buckets for the people who run a catalogue.

#include <SDL2/SDL_image.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bucket_builder.h"
#include "bucket_checker.h"
#include "bucket_index_reader.h"
#include "bucket_signer.h"
#include "bucket_upgrader.h"
#include "catalogue/index_signature.h"
#include "catalogue/index_signature_error.h"
#include "engine/core/log.h"
#include "problem_list.h"
#include "signing_key.h"

namespace fs = std::filesystem;
namespace tb = tools::bucket;

namespace {

// The exit statuses that the help text promises to scripts. An exception that ends a command also
// gives 1; 2 is kept for a command line that was never run.
constexpr int kProblemsFound = 1;
constexpr int kUsageError = 2;

// Printed for --help without a command and for a plain "help". It repeats the exit statuses and
// the list of commands, so a change to those constants or to HelpOf has to be carried over here.
constexpr const char* kToolHelp =
    "usage: addon-bucket COMMAND [--keep-going] ARGUMENTS\n"
    "\n"
    "Builds and checks the content bucket of a catalogue: the files that a static server or a\n"
    "CDN serves to the app, with the catalogue index v12/objectsList.json. Every file is\n"
    "checked with the app's own rules (its key check, its index and content-file parsers, its\n"
    "picture decoder and size limits), so a bucket that passes is one the app accepts.\n"
    "\n"
    "commands:\n"
    "  build SOURCE OUT   make or bring up to date the bucket OUT from the item folders in SOURCE\n"
    "  check BUCKET       run the checks of build over a finished bucket\n"
    "  upgrade BUCKET     add the optional index members to a bucket in the first index format\n"
    "  keygen DIR         make a key pair for signing the index: DIR/addon-bucket.pub and\n"
    "                     DIR/addon-bucket.key (never inside a bucket)\n"
    "  sign BUCKET        sign the index with --key FILE, raising the catalogue's generation\n"
    "  help [COMMAND]     this text, or a command's\n"
    "\n"
    "options:\n"
    "  --keep-going       list every problem (default: stop at the first)\n"
    "  --key FILE         build, sign: the secret key; check: the public key (file or text)\n"
    "  --generation N     sign, build: the generation to sign (default: the last plus one)\n"
    "  --help, -h         help (after a command: that command's)\n"
    "  --version          the program's version\n"
    "\n"
    "Each problem is printed on standard error as 'FILE: what is wrong'. Exit status: 0 when\n"
    "nothing is wrong, 1 when a problem was found (nothing is written then), 2 for a wrong\n"
    "command line.\n";

// The folder rule given here, the kind plus an "s", is the one that the upgrade reverses to find
// an entry's kind from its key.
constexpr const char* kBuildHelp =
    "usage: addon-bucket build [--keep-going] [--key FILE] SOURCE OUT\n"
    "\n"
    "SOURCE holds one folder per item:\n"
    "  name.json          {\"Name\": [{\"Language\": 10, \"Item\": \"Stone Castle\"}, ...]}\n"
    "  description.json   {\"Description\": [{\"Language\": 10, \"Item\": \"...\"}], \"Versions\": "
    "\"...\"}\n"
    "  preview.png        the preview picture (.png, .jpg or .webp)\n"
    "  screenshots/       the screenshots, shown in file-name order (optional)\n"
    "  item.json          {\"Kind\": \"addon\", \"Updated\": \"2024-05-01\"} (optional; Kind is\n"
    "                     addon, world, skin or shader; Updated an ISO 8601 date or date-time)\n"
    "  one other file     the item's file, handed to the game\n"
    "Files and folders whose names start with a dot are skipped.\n"
    "\n"
    "OUT gets, per item, below v12/<kind>s/<item>/ (v12/items/<item>/ without a kind):\n"
    "addon_name.txt, description.txt, icon.<ext>, scr/<n>.<ext> and the item's file; then\n"
    "v12/objectsList.json, whose entries carry Kind, Names, Updated, AddonSize and\n"
    "AddonSha256; and .gz copies (gzip, no time stamp) of the index and the text files.\n"
    "\n"
    "Checked first, each problem named with its file: JSON that does not parse, a language\n"
    "named twice or unknown, no English (Language 10) entry, a text file larger than the app\n"
    "reads, a picture that does not decode or is larger than the app accepts, a bad item.json,\n"
    "a missing preview or item file, a key the app would refuse, two files with one key. With\n"
    "any problem nothing is written and OUT stays as it was.\n"
    "\n"
    "Incremental: a file is written only when its bytes differ from the file already in OUT\n"
    "(through a temporary file and a rename), so a second build over the same OUT rewrites\n"
    "only what changed and 'rclone sync' or 's3cmd sync' uploads only that. Files below\n"
    "OUT/v12 that the new index no longer names (items that left SOURCE, their .gz copies)\n"
    "are removed; nothing outside OUT/v12 is touched. The counts of files written, unchanged\n"
    "and removed are printed.\n"
    "\n"
    "Each entry also carries AddonNameFileSha256, DescriptionSha256, PreviewImageSha256 and\n"
    "ImageSha256s, the SHA-256 of its files. With --key FILE (a secret key from\n"
    "'addon-bucket keygen') the index is signed as in 'addon-bucket sign'; without it, an\n"
    "existing signature is kept, and the build says when it no longer matches the index.\n";

// The meaning of --key differs by command: here it is a public key and may be the key's text
// itself, while build and sign take the path of a secret key file.
constexpr const char* kCheckHelp =
    "usage: addon-bucket check [--keep-going] [--key PUBLIC-KEY] BUCKET\n"
    "\n"
    "Runs the checks of build over a finished bucket: BUCKET/v12/objectsList.json through the\n"
    "app's index parser (an entry the app would skip or show without screenshots is a problem),\n"
    "the optional members (type and form), every key (the app's key check, below v12/, named\n"
    "by one member only, present), every name and description file, every picture, each item\n"
    "file against AddonSize and AddonSha256, the name, description and picture files against\n"
    "their Sha256 members, Names against the name file, and each .gz copy against the file\n"
    "beside it. Writes nothing.\n"
    "\n"
    "The signature v12/objectsList.json.minisig is verified as the app verifies it when\n"
    "--key names the public key (a .pub file, its base64 text \"RW...\", or the secret key\n"
    "file); with --key and no signature, that is a problem. Without --key, a signature there\n"
    "is checked for its form and generation only.\n";

constexpr const char* kKeygenHelp =
    "usage: addon-bucket keygen DIR\n"
    "\n"
    "Makes a minisign key pair for signing the catalogue index: DIR/addon-bucket.pub, the\n"
    "public key (its second line, \"RW...\", goes into the app's settings/bucket.json as\n"
    "\"PublicKeys\": [\"RW...\"]), and DIR/addon-bucket.key, the secret key: mode 0600, no\n"
    "password (as 'minisign -G -W' writes it), so that builds can sign unattended. minisign\n"
    "reads both files. A DIR inside a bucket is refused, and so are existing key files: a\n"
    "new pair would orphan the signatures the app trusts.\n";

constexpr const char* kSignHelp =
    "usage: addon-bucket sign [--generation N] --key FILE BUCKET\n"
    "\n"
    "Checks the bucket as 'addon-bucket check' does, then signs BUCKET/v12/objectsList.json\n"
    "with the secret key FILE into v12/objectsList.json.minisig (minisign's prehashed form;\n"
    "'minisign -V' verifies it). The trusted comment carries the catalogue's generation,\n"
    "\"generation:N\", and a timestamp. The generation is the existing signature's plus one\n"
    "(1 without one), or N with --generation, which may not be lower. A signature this key\n"
    "made over the same index is kept as it is. A key file inside the bucket is refused.\n";

// The four folders named here follow from ContentChecks::IsKnownKind; a kind added there widens
// what the upgrade recognises.
constexpr const char* kUpgradeHelp =
    "usage: addon-bucket upgrade [--keep-going] BUCKET\n"
    "\n"
    "Adds the optional members to a bucket whose index has only the five keys of each entry:\n"
    "Names from each name file, AddonSize and AddonSha256 from each item file, the Sha256\n"
    "members of the name, description and picture files, Kind from the key's folder when it\n"
    "is addons/, worlds/, skins/ or shaders/ (a valid Kind or Updated already there is kept).\n"
    "Also writes .gz copies of the index and the text files. Keys and item files stay as they\n"
    "are and nothing is removed; members other than these are not carried over. With any\n"
    "problem nothing is written. Run it again after changing a file. A signature beside the\n"
    "index is kept; the upgrade says when it no longer matches (run addon-bucket sign).\n";

// Doubles as the list of valid commands: Parse refuses a name for which this returns null. A new
// command needs its text here, its argument count in Parse and its branch in Run, whose last
// branch would otherwise treat it as a check.
const char* HelpOf(std::string_view command) {
    if (command == "build") {
        return kBuildHelp;
    }
    if (command == "check") {
        return kCheckHelp;
    }
    if (command == "upgrade") {
        return kUpgradeHelp;
    }
    if (command == "keygen") {
        return kKeygenHelp;
    }
    if (command == "sign") {
        return kSignHelp;
    }
    return nullptr;
}

// For mistakes in the command line only. It ends the process at once, which is acceptable because
// Parse runs before a command has started any work.
[[noreturn]] void Fail(const std::string& message) {
    std::cerr << "addon-bucket: " << message << "\nTry 'addon-bucket --help'.\n";
    std::exit(kUsageError);
}

// What Parse hands to Run. Once Parse returns, the command is a known one, the number of arguments
// fits it, and key and generation are present only where the command takes them, so later code
// indexes and dereferences without testing again.
struct CommandLine {
    std::string command;
    std::vector<std::string> arguments;
    bool isKeepGoing = false;
    std::optional<std::string> key;
    std::optional<std::uint64_t> generation;
};

// Never returns a bad value: Fail exits instead. Zero is refused because generations start at 1.
std::uint64_t ParseGeneration(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer has to reach the end of the text, so "7x" is refused although from_chars
    // reads a 7 from it. A number too large for 64 bits sets the error, and a minus sign does not
    // match an unsigned type.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0) {
        Fail("--generation takes a whole number from 1, not '" + std::string(text) + "'");
    }
    return value;
}

// Options may stand before or after the command and its arguments. The loop collects the words,
// and the rules that tie options to commands are applied afterwards, when the command is known.
// When an option is repeated, the last value counts.
CommandLine Parse(int argc, char** argv) {
    CommandLine line;
    bool isHelp = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Only noted here, since the command may come later, as in "--help build". The
            // version, which depends on no other word, is printed at once.
            isHelp = true;
        } else if (arg == "--version") {
            std::cout << "addon-bucket " << ADDON_VERSION << "\n";
            std::exit(0);
        } else if (arg == "--keep-going") {
            line.isKeepGoing = true;
        } else if (arg == "--key" || arg == "--generation") {
            if (i + 1 >= argc) {
                Fail(std::string(arg) + " needs a value");
            }
            // The next word is taken as the value whatever it looks like, so a key path may start
            // with a dash. Advancing i keeps that word from being read again as an argument.
            const std::string_view value = argv[++i];
            if (arg == "--key") {
                line.key = std::string(value);
            } else {
                line.generation = ParseGeneration(value);
            }
        } else if (arg.starts_with("-") && arg.size() > 1) {
            Fail("unknown option '" + std::string(arg) + "'");
        } else if (line.command.empty()) {
            line.command = arg;
        } else {
            line.arguments.emplace_back(arg);
        }
    }
    // "help build" is turned into the same state as "build --help": the first argument becomes the
    // command. With no argument the command becomes empty, which selects the general text.
    if (line.command == "help") {
        isHelp = true;
        line.command = line.arguments.empty() ? "" : line.arguments.front();
    }
    // Help is answered before the argument checks, so "build --help" works without SOURCE and OUT.
    if (isHelp) {
        const char* help = line.command.empty() ? kToolHelp : HelpOf(line.command);
        if (help == nullptr) {
            Fail("unknown command '" + line.command + "'");
        }
        std::cout << help;
        std::exit(0);
    }
    if (line.command.empty()) {
        Fail("no command given");
    }
    if (HelpOf(line.command) == nullptr) {
        Fail("unknown command '" + line.command + "'");
    }
    // The build needs a source and a target; the other commands work on a single folder. Surplus
    // arguments are refused as well as missing ones.
    const size_t wanted = line.command == "build" ? 2 : 1;
    if (line.arguments.size() != wanted) {
        Fail(line.command + " takes " +
             (wanted == 2                ? "SOURCE and OUT"
              : line.command == "keygen" ? "DIR"
                                         : "BUCKET") +
             "; see 'addon-bucket " + line.command + " --help'");
    }
    // Sign dereferences the key without a test and relies on this check.
    if (line.command == "sign" && !line.key) {
        Fail("sign needs --key FILE, the secret key");
    }
    if (line.key && (line.command == "keygen" || line.command == "upgrade")) {
        Fail(line.command + " takes no --key");
    }
    if (line.generation && line.command != "sign" && line.command != "build") {
        Fail("--generation goes with sign or build");
    }
    // Sign has been refused above without a key, so this catches a build that is given a
    // generation but would make no signature to carry it.
    if (line.generation && !line.key) {
        Fail("--generation needs --key FILE");
    }
    return line;
}

// A missing file and an empty one both give an empty string. The callers use that: an empty
// signature text means there is nothing to parse, and an index that did not exist before differs
// from the one just written.
std::string ReadIfThere(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PrintCounts(const char* done, size_t entries, const tools::bucket_writer::WriteCounts& c) {
    std::printf("%s %zu items: %zu files written, %zu unchanged, %zu removed\n", done, entries,
                c.written, c.unchanged, c.removed);
}

// The cast fits the %llu format, because std::uint64_t is unsigned long on some platforms and
// unsigned long long on others.
void PrintSigned(const tb::BucketSigner::Signed& done) {
    std::printf("%s %s: generation %llu\n", done.isChanged ? "signed" : "signature kept for",
                tb::BucketSigner::SignatureKey, static_cast<unsigned long long>(done.generation));
}

// After a build or upgrade without the key: a signature that no longer covers the index would
// make every app with the key refuse the catalogue.
void NoteStaleSignature(const fs::path& bucket, const std::string& indexBefore) {
    std::error_code code;
    // Compares bytes and verifies nothing, as no key is at hand. An upgrade or build that leaves
    // the index byte for byte the same prints no note, and neither does a bucket without a
    // signature.
    if (fs::exists(bucket / tb::BucketSigner::SignatureKey, code) &&
        ReadIfThere(bucket / tb::BucketIndexReader::IndexKey) != indexBefore) {
        std::printf(
            "note: the index changed, so %s no longer matches it: run 'addon-bucket sign "
            "--key FILE %s'\n",
            tb::BucketSigner::SignatureKey, bucket.c_str());
    }
}

// Everything about the key that can be refused is tested first, then the bucket is built with the
// signing as a step inside the build, and the counts are printed last.
void Build(const CommandLine& line, tb::ProblemList& problems) {
    const fs::path out = line.arguments[1];
    // Tested before the key is even read. A key below OUT would go to the server together with the
    // content.
    if (line.key && tb::BucketSigner::IsInside(*line.key, out)) {
        problems.Add(*line.key, "lies inside the bucket " + out.string() +
                                    ": the secret key must never be uploaded; keep it outside");
        return;
    }
    if (line.key) {
        // Before anything is written: a key or signature that cannot be used stops the build.
        tb::SigningKey::Read(*line.key);
        const fs::path signature = out / tb::BucketSigner::SignatureKey;
        const std::string old = ReadIfThere(signature);
        // Stays empty when there is no signature yet, and also when the one there cannot be parsed
        // but --generation was given.
        std::optional<std::uint64_t> existing;
        try {
            if (!old.empty()) {
                existing = catalogue::IndexSignature::GenerationOf(
                    catalogue::IndexSignature::Parse(old).trustedComment);
            }
        } catch (const catalogue::IndexSignatureError& error) {
            // The next generation is normally the old one plus one, which needs a readable old
            // one. A number from the command line takes its place, so then the damaged signature
            // is no obstacle.
            if (!line.generation) {
                problems.Add(signature, std::string(error.what()) +
                                            ": its generation cannot be raised; give "
                                            "--generation N");
                return;
            }
        }
        // Equal is allowed, lower is not: with 7 in the bucket, --generation 7 passes and 6 is
        // refused. BucketSigner::Sign has the same rule; testing it here stops the build before
        // its work begins.
        if (line.generation && existing && *line.generation < *existing) {
            problems.Add(signature, "holds generation " + std::to_string(*existing) +
                                        "; generation " + std::to_string(*line.generation) +
                                        " would be refused by the app as a rollback");
            return;
        }
    }
    // Has to be read before the build replaces the index; NoteStaleSignature compares it with the
    // new one.
    const std::string before = ReadIfThere(out / tb::BucketIndexReader::IndexKey);
    tools::bucket_writer::BucketWriter writer(out);
    // The callback lets the signature be made with the same writer as the rest of the build. Its
    // result says whether that step succeeded.
    const auto entries = tb::BucketBuilder::Build(line.arguments[0], writer, problems, [&] {
        if (line.key) {
            const auto done = tb::BucketSigner::Sign(writer, *line.key, line.generation, problems);
            if (done) {
                PrintSigned(*done);
            }
            // The reason for a failure is already in the problem list, so a plain false is enough
            // for the builder.
            return done.has_value();
        }
        // The signature lies below v12 and no index entry names it, so it has to be marked as
        // kept, or the removal of files that the index no longer names would take it.
        writer.KeepExisting(tb::BucketSigner::SignatureKey);
        return true;
    });
    if (!entries) {
        return;
    }
    PrintCounts("built", entries->size(), writer.Counts());
    // With a key the signature was just brought in line with the index, so the question arises
    // only without one.
    if (!line.key) {
        NoteStaleSignature(out, before);
    }
}

void Sign(const CommandLine& line, tb::ProblemList& problems) {
    const fs::path bucket = line.arguments[0];
    // A signature vouches for the whole bucket through the hashes in the index, so the content is
    // checked before the index is signed.
    tb::BucketChecker::Check(bucket, problems);
    if (!problems.IsEmpty()) {
        return;
    }
    tools::bucket_writer::BucketWriter writer(bucket);
    if (const auto done = tb::BucketSigner::Sign(writer, *line.key, line.generation, problems)) {
        PrintSigned(*done);
    }
}

// Runs the command; false when it found a problem.
bool Run(const CommandLine& line, tb::ProblemList& problems) {
    // Filled by the upgrade alone; the build takes its counts from its own writer.
    tools::bucket_writer::WriteCounts counts;
    if (line.command == "build") {
        Build(line, problems);
    } else if (line.command == "upgrade") {
        const fs::path bucket = line.arguments[0];
        // Read ahead of the upgrade for the same reason as in Build: afterwards the old index is
        // gone.
        const std::string before = ReadIfThere(bucket / tb::BucketIndexReader::IndexKey);
        if (const auto entries = tb::BucketUpgrader::Upgrade(bucket, problems, counts)) {
            PrintCounts("upgraded", *entries, counts);
            NoteStaleSignature(bucket, before);
        }
    } else if (line.command == "keygen") {
        // The secret key is named by its path and never printed; the text returned by MakeKeys is
        // the public half.
        if (const auto key = tb::BucketSigner::MakeKeys(line.arguments[0], problems)) {
            const fs::path folder = line.arguments[0];
            std::printf(
                "wrote %s (keep it secret, outside every bucket) and %s\n"
                "public key, for \"PublicKeys\" in settings/bucket.json: %s\n",
                (folder / tb::BucketSigner::SecretKeyFileName).c_str(),
                (folder / tb::BucketSigner::PublicKeyFileName).c_str(), key->c_str());
        }
    } else if (line.command == "sign") {
        Sign(line, problems);
    } else {
        // The branch for "check", reached by elimination because Parse lets no other command
        // through.
        const size_t entries = tb::BucketChecker::Check(line.arguments[0], problems);
        // Runs even when the content check has found something, so with --keep-going the
        // signature's problems join the same list.
        const std::optional<std::string> signature =
            tb::BucketSigner::Check(line.arguments[0], line.key, problems);
        // The success lines wait until both checks are done, so standard output never says "no
        // problems" beside a list of them.
        if (problems.IsEmpty()) {
            if (signature) {
                std::printf("%s\n", signature->c_str());
            }
            std::printf("checked %zu items: no problems\n", entries);
        }
    }
    return problems.IsEmpty();
}

}  // namespace

int main(int argc, char** argv) {
    // Outside the try block on purpose of order: Parse ends the process itself for help, the
    // version and usage errors, and the problem list needs its --keep-going setting.
    const CommandLine line = Parse(argc, argv);
    // The app's parsers log what they skip; the tool reports it as problems instead.
    engine::core::Log::SetConsole(false);
    // One list for the whole run. The commands add to it, and the printing and the exit status
    // below are taken from it.
    tb::ProblemList problems(line.isKeepGoing);
    int status = 0;
    try {
        // Whether the command ends normally or by an exception, control reaches the loop below, so
        // problems gathered up to that point are still printed.
        Run(line, problems);
    } catch (const tb::StopAtFirstProblem&) {
        // reported below
    } catch (const std::exception& error) {
        // Failures that are not about one file of the bucket end here. The status is set directly
        // because the problem list may be empty.
        std::cerr << "addon-bucket: " << error.what() << "\n";
        status = kProblemsFound;
    }
    // Problems go to standard error and results to standard output, so a script can separate them.
    for (const tb::Problem& problem : problems.Problems()) {
        std::cerr << problem.file.string() << ": " << problem.message << "\n";
    }
    if (!problems.IsEmpty()) {
        std::cerr << "addon-bucket: " << problems.Problems().size() << " problem"
                  << (problems.Problems().size() == 1 ? "" : "s") << " found"
                  << (problems.IsKeepGoing() ? ""
                                             : " (stopped at the first; --keep-going lists all)")
                  << (line.command == "check" ? "" : "; nothing was written") << "\n";
        status = kProblemsFound;
    }
    // Releases what SDL_image loaded while pictures were decoded. The early exits in Parse skip
    // it, but no picture has been decoded by then.
    IMG_Quit();
    return status;
}
