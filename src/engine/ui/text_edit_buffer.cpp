/*
 * Keeps a string edited by byte offsets that stay on code point starts. Text enters through
 * Insert, which SetText also uses after emptying the buffer; it filters the input with Clean,
 * removes the selection and cuts what is left to the free room. The edits and moves find their
 * offsets with PreviousBoundary and NextBoundary, which look only at continuation bytes and so
 * depend on that filtering. Edits leave caret and anchor equal; only extending moves and SelectAll
 * let them differ.
 */
#include "engine/ui/text_edit_buffer.h"

#include <algorithm>

namespace engine::ui {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at text[i], or 0 when there is none.
size_t SequenceLength(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    // The smallest value that needs this many bytes; a smaller decoded value is an overlong form.
    // C0 80 decodes to 0, below 0x80, and is refused.
    unsigned int minimum = 0;
    unsigned int value = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop reads ahead, so a sequence cut off at the end of the text counts as
    // malformed.
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(byte)) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, and the
        // length is 3.
        value = (value << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

// Counts the bytes that start a code point, so the result is exact for well-formed UTF-8: the five
// bytes of "é€" give 2.
size_t TextEditBuffer::CodePoints(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return !IsContinuation(static_cast<unsigned char>(c));
    }));
}

std::string TextEditBuffer::Clean(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = SequenceLength(text, i);
        if (length == 0) {
            // Skips one byte only, so a good sequence right after a bad byte is still found.
            ++i;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool isControl = length == 1 && (byte < 0x20 || byte == 0x7F);
        if (!isControl) {
            clean.append(text.substr(i, length));
        }
        i += length;
    }
    return clean;
}

std::string_view TextEditBuffer::SelectedText() const {
    return std::string_view(_text).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TextEditBuffer::SetText(std::string_view text) {
    _text.clear();
    _caret = _anchor = 0;
    Insert(text);
}

void TextEditBuffer::SetMaxLength(size_t maxLength) {
    _maxLength = maxLength;
    if (_maxLength == 0 || CodePoints(_text) <= _maxLength) {
        return;
    }
    // Walks whole code points from the start, so the cut cannot split one. Caret and anchor are
    // then pulled back to the new end if they lay beyond it.
    size_t end = 0;
    for (size_t kept = 0; kept < _maxLength; ++kept) {
        end = NextBoundary(end);
    }
    _text.resize(end);
    _caret = std::min(_caret, end);
    _anchor = std::min(_anchor, end);
}

bool TextEditBuffer::Insert(std::string_view text) {
    // The cleaned copy is made before the selection is erased, so the input may be a view into the
    // selected text itself.
    std::string clean = Clean(text);
    const bool hadSelection = DeleteSelection();
    if (_maxLength > 0) {
        // Counted after the selection is gone, so replaced text frees its room. With a limit of 5
        // and "ell" selected in "hello", inserting "abcd" leaves room for 3 and gives "habco".
        const size_t used = CodePoints(_text);
        const size_t room = used >= _maxLength ? 0 : _maxLength - used;
        size_t end = 0;
        for (size_t taken = 0; taken < room && end < clean.size(); ++taken) {
            end += std::max<size_t>(1, SequenceLength(clean, end));
        }
        clean.resize(std::min(end, clean.size()));
    }
    if (clean.empty()) {
        // Even when nothing can be inserted, removing the selection has changed the text.
        return hadSelection;
    }
    _text.insert(_caret, clean);
    _caret += clean.size();
    _anchor = _caret;
    return true;
}

bool TextEditBuffer::DeleteSelection() {
    if (!HasSelection()) {
        return false;
    }
    const size_t start = SelectionStart();
    _text.erase(start, SelectionEnd() - start);
    _caret = _anchor = start;
    return true;
}

bool TextEditBuffer::Backspace() {
    if (DeleteSelection()) {
        return true;
    }
    if (_caret == 0) {
        return false;
    }
    const size_t start = PreviousBoundary(_caret);
    _text.erase(start, _caret - start);
    _caret = _anchor = start;
    return true;
}

bool TextEditBuffer::Delete() {
    if (DeleteSelection()) {
        return true;
    }
    if (_caret >= _text.size()) {
        return false;
    }
    // The erased bytes lie after the caret, so caret and anchor stay valid as they are.
    _text.erase(_caret, NextBoundary(_caret) - _caret);
    return true;
}

void TextEditBuffer::MoveLeft(bool isExtending) {
    if (!isExtending && HasSelection()) {
        _caret = _anchor = SelectionStart();
        return;
    }
    _caret = PreviousBoundary(_caret);
    if (!isExtending) {
        _anchor = _caret;
    }
}

void TextEditBuffer::MoveRight(bool isExtending) {
    if (!isExtending && HasSelection()) {
        _caret = _anchor = SelectionEnd();
        return;
    }
    _caret = NextBoundary(_caret);
    if (!isExtending) {
        _anchor = _caret;
    }
}

void TextEditBuffer::MoveHome(bool isExtending) {
    _caret = 0;
    if (!isExtending) {
        _anchor = _caret;
    }
}

void TextEditBuffer::MoveEnd(bool isExtending) {
    _caret = _text.size();
    if (!isExtending) {
        _anchor = _caret;
    }
}

void TextEditBuffer::SelectAll() {
    // The caret takes the far end, so a following extending MoveLeft shrinks the selection from
    // the right.
    _anchor = 0;
    _caret = _text.size();
}

size_t TextEditBuffer::PreviousBoundary(size_t position) const {
    if (position == 0) {
        return 0;
    }
    // Steps back at least one byte, then on to a lead byte: in "a€", from 4 through 3 and 2 to 1.
    --position;
    while (position > 0 && IsContinuation(static_cast<unsigned char>(_text[position]))) {
        --position;
    }
    return position;
}

size_t TextEditBuffer::NextBoundary(size_t position) const {
    if (position >= _text.size()) {
        return _text.size();
    }
    ++position;
    while (position < _text.size() && IsContinuation(static_cast<unsigned char>(_text[position]))) {
        ++position;
    }
    return position;
}

}  // namespace engine::ui
