/*
 * Decides whether a file is something the system would run and, if so, gives a phrase that fits
 * after "it is" in an error text. The MIME type is looked up first; if it is not listed, the
 * file's first bytes are compared with known signatures, so a program with an image's name is
 * still recognised.
 */
#include "platform/shell/executable_content.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace platform::shell {

namespace {

constexpr std::array<std::string_view, 22> ExecutableTypes = {
    "application/x-shellscript",
    "application/x-sh",
    "application/x-csh",
    "text/x-shellscript",
    "application/x-executable",
    "application/x-pie-executable",
    "application/x-sharedlib",
    "application/x-elf",
    "application/x-object",
    "application/x-desktop",
    "application/vnd.debian.binary-package",
    "application/x-deb",
    "application/x-rpm",
    "application/x-redhat-package-manager",
    "application/x-msi",
    "application/x-ms-installer",
    "application/x-msdownload",
    "application/x-ms-dos-executable",
    "application/x-msdos-program",
    "application/vnd.microsoft.portable-executable",
    "application/vnd.appimage",
    "application/x-executable-script",
};

// More than the fixed signatures need; the room is for comments and blank lines ahead of a desktop
// entry's group header.
constexpr size_t HeadSize = 4096;

// Dropping the trailing carriage return lets a line from a file with Windows line ends equal the
// plain text.
std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

// A desktop entry's first group may follow blank lines and "#" comments.
bool IsDesktopEntry(std::string_view head) {
    // A UTF-8 byte order mark would otherwise become part of the first line and spoil the
    // comparison.
    if (head.starts_with("\xEF\xBB\xBF")) {
        head.remove_prefix(3);
    }
    while (!head.empty()) {
        const size_t end = head.find('\n');
        const std::string_view line = Trimmed(head.substr(0, end));
        // The first line with content decides: "# note", a blank line, then "[Desktop Entry]"
        // gives true, but another group in that place gives false.
        if (!line.empty() && line.front() != '#') {
            return line == "[Desktop Entry]";
        }
        if (end == std::string_view::npos) {
            break;
        }
        // Needs the check above: npos + 1 wraps to 0, which would remove nothing and loop forever.
        head.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

bool ExecutableContent::IsExecutableMimeType(std::string_view mimeType) {
    return std::find(ExecutableTypes.begin(), ExecutableTypes.end(), mimeType) !=
           ExecutableTypes.end();
}

std::optional<std::string> ExecutableContent::KindOfBytes(std::string_view head) {
    using namespace std::string_view_literals;
    if (head.starts_with("#!")) {
        return "a script for an interpreter";
    }
    // The literal is split because a hex escape takes in every hex digit after it, and the E of
    // ELF is one.
    if (head.starts_with("\x7F"
                         "ELF"sv)) {
        return "an ELF program";
    }
    if (head.starts_with("!<arch>\ndebian-binary"sv)) {
        return "a Debian package";
    }
    if (head.starts_with("\xED\xAB\xEE\xDB"sv)) {
        return "an RPM package";
    }
    if (head.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv)) {
        return "an MSI installer";
    }
    if (head.starts_with("MZ"sv)) {
        return "a Windows program";
    }
    if (IsDesktopEntry(head)) {
        return "a desktop entry";
    }
    return std::nullopt;
}

std::optional<std::string> ExecutableContent::KindOf(const std::filesystem::path& path,
                                                     std::string_view mimeType) {
    if (IsExecutableMimeType(mimeType)) {
        return "of the type " + std::string(mimeType);
    }
    std::ifstream file(path, std::ios::binary);
    std::string head(HeadSize, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cuts off the unused zero bytes, so a 10-byte file is judged on 10 bytes and an empty one
    // matches nothing.
    head.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return KindOfBytes(head);
}

}  // namespace platform::shell
