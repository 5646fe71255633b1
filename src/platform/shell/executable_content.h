#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::shell {

// Tells whether handing a file to the desktop would run something: by its MIME type (shell
// scripts, programs, desktop entries, installers) or by its first bytes, whatever its name says:
//   "#!"                          a script for an interpreter
//   7F 'E' 'L' 'F'                an ELF program or library
//   "[Desktop Entry]"             a desktop entry (after blank and comment lines)
//   "!<arch>\ndebian-binary"      a Debian package
//   ED AB EE DB                   an RPM package
//   D0 CF 11 E0 A1 B1 1A E1       an MSI installer (a compound file)
//   "MZ"                          a Windows program or installer
class ExecutableContent {
public:
    // What the file is, for messages ("a script for an interpreter"), or none when it is no such
    // thing. A file that cannot be read is none: opening it will fail on its own.
    static std::optional<std::string> KindOf(const std::filesystem::path& path,
                                             std::string_view mimeType);
    static bool IsExecutableMimeType(std::string_view mimeType);
    static std::optional<std::string> KindOfBytes(std::string_view head);
};

}  // namespace platform::shell
