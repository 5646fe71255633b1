#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

// The pieces of minisign's text format that keys and signatures share: standard base64 with
// padding, and the line structure of its files.
class MinisignEncoding {
public:
    // Standard base64 with padding and nothing else (no spaces, no line breaks inside); none
    // for anything else.
    static std::optional<std::string> Decode(std::string_view base64);
    static std::string Encode(std::string_view bytes);

    // The text of the line that starts at `offset`, without its "\n" and the carriage returns
    // before it; `offset` moves past the break. None at the end of the text.
    static std::optional<std::string_view> NextLine(std::string_view text, std::size_t& offset);

    // libsodium, initialised once before first use; throws when it cannot start.
    static void EnsureSodium();
};

}  // namespace catalogue
