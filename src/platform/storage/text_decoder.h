#pragma once

#include <string>
#include <string_view>

#include "platform/storage/text_encoding.h"

namespace platform::storage {

// Bytes of a text file to UTF-8. A byte-order mark at the start (UTF-8, UTF-16 LE/BE, UTF-32
// LE/BE) selects the encoding it names and is left out; without one, `encoding` applies.
// Line breaks are left as they are. An undecodable sequence throws TextDecodeError.
class TextDecoder {
public:
    static std::string Decode(std::string_view bytes, TextEncoding encoding = TextEncoding::Utf8);
};

}  // namespace platform::storage
