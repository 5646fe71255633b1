/*
 * Works out a file's MIME type from its name and, only when no pattern matches, from its first
 * bytes. A name lookup reads the globs2 file of each mime folder again on every call, drops the
 * globs that an earlier folder hides and keeps the best match. Nothing is cached, so the folder
 * list is the only state the lookups share, and a changed database counts from the next call.
 */
#include "platform/shell/mime_type_resolver.h"

#include <fnmatch.h>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace platform::shell {

namespace {

struct Glob {
    int weight;
    std::string type;
    std::string pattern;
    bool isCaseSensitive;
};

// A line such as "50:text/plain:*.txt:cs" gives four fields. An empty field at the very end is
// dropped, so "50:text/plain:" gives two and is skipped by ReadGlobs.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ':')) {
        fields.push_back(field);
    }
    return fields;
}

// Every glob of one globs2 file, and the types it marks "__NOGLOBS__".
void ReadGlobs(const std::filesystem::path& file, std::vector<Glob>& globs,
               std::set<std::string>& hidden) {
    // A globs2 file that is missing or cannot be opened runs the loop zero times, so its folder
    // adds nothing.
    std::ifstream input(file);
    std::string line;
    while (std::getline(input, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto fields = Fields(line);
        if (fields.size() < 3) {
            continue;
        }
        if (fields[2] == "__NOGLOBS__") {
            hidden.insert(fields[1]);
            continue;
        }
        const bool isCaseSensitive = fields.size() > 3 && fields[3].find("cs") != std::string::npos;
        try {
            globs.push_back({std::stoi(fields[0]), fields[1], fields[2], isCaseSensitive});
        } catch (const std::exception&) {
            // A malformed weight: skip the line, as the database tools do.
        }
    }
}

// Bytes from 0x80 up pass, so UTF-8 counts as text, while UTF-16 text with Latin letters fails on
// its zero bytes.
bool IsText(const std::string& head) {
    for (unsigned char c : head) {
        if (c == 0 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f')) {
            return false;
        }
    }
    return true;
}

}  // namespace

MimeTypeResolver::MimeTypeResolver(XdgDirectories directories)
    : _directories(std::move(directories)) {}

std::string MimeTypeResolver::TypeOf(const std::filesystem::path& path) const {
    std::string type = TypeByName(path.filename().string());
    return type.empty() ? TypeByContent(path) : type;
}

std::string MimeTypeResolver::TypeByName(const std::string& fileName) const {
    std::vector<Glob> globs;
    std::set<std::string> hiddenBefore;
    for (const auto& folder : _directories.MimeFolders()) {
        std::vector<Glob> here;
        std::set<std::string> hiddenHere;
        ReadGlobs(folder / "globs2", here, hiddenHere);
        for (auto& glob : here) {
            if (!hiddenBefore.contains(glob.type)) {
                globs.push_back(std::move(glob));
            }
        }
        // Merged only after this folder's globs were filtered: a type marked here keeps the globs
        // listed beside the mark and loses those of later folders.
        hiddenBefore.merge(hiddenHere);
    }
    const Glob* best = nullptr;
    for (const auto& glob : globs) {
        const int flags = glob.isCaseSensitive ? 0 : FNM_CASEFOLD;
        if (fnmatch(glob.pattern.c_str(), fileName.c_str(), flags) != 0) {
            continue;
        }
        // For "a.tar.gz" at equal weight, "*.tar.gz" (8 characters) beats "*.gz" (4). On a full
        // tie the earlier glob stays, which favours the more important folder.
        if (best == nullptr || glob.weight > best->weight ||
            (glob.weight == best->weight && glob.pattern.size() > best->pattern.size())) {
            best = &glob;
        }
    }
    return best != nullptr ? best->type : std::string();
}

std::string MimeTypeResolver::TypeByContent(const std::filesystem::path& path) {
    std::ifstream input(path, std::ios::binary);
    std::string head(4096, '\0');
    input.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than 4096 bytes puts the stream in a failed state, but gcount still tells how
    // many bytes arrived.
    head.resize(static_cast<size_t>(input.gcount()));
    if (head.empty()) {
        return "application/x-zerosize";
    }
    if (head.starts_with("PK\x03\x04")) {
        return "application/zip";
    }
    return IsText(head) ? "text/plain" : "application/octet-stream";
}

}  // namespace platform::shell
