/*
 * Names the Unicode byte layouts in which text can be stored.
 */
#pragma once

namespace platform::storage {

enum class TextEncoding {
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    Utf32LittleEndian,
    Utf32BigEndian,
};

}  // namespace platform::storage
