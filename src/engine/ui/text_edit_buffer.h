#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui {

// The text of a one-line input field and its caret and selection, in UTF-8: every position is
// a byte offset on a code point boundary, and every step moves by one code point. The
// selection runs between the anchor and the caret (empty when they meet). Text that comes in
// loses line breaks, control characters and bytes that are not UTF-8, and is cut to the room
// that maxLength (in code points, 0: no limit) leaves.
class TextEditBuffer {
public:
    const std::string& Text() const { return _text; }
    // Replaces everything; the caret goes to the end.
    void SetText(std::string_view text);
    size_t MaxLength() const { return _maxLength; }
    // Cuts the text when it is longer.
    void SetMaxLength(size_t maxLength);

    size_t Caret() const { return _caret; }
    size_t Anchor() const { return _anchor; }
    bool HasSelection() const { return _caret != _anchor; }
    size_t SelectionStart() const { return _caret < _anchor ? _caret : _anchor; }
    size_t SelectionEnd() const { return _caret < _anchor ? _anchor : _caret; }
    std::string_view SelectedText() const;

    // Each returns whether the text changed.
    bool Insert(std::string_view text);  // replaces the selection
    bool Backspace();                    // the selection, or the code point before the caret
    bool Delete();                       // the selection, or the code point after the caret
    bool DeleteSelection();

    // With isExtending the anchor stays (shift held); without, a selection collapses to its
    // near end on Left/Right and the anchor follows the caret.
    void MoveLeft(bool isExtending);
    void MoveRight(bool isExtending);
    void MoveHome(bool isExtending);
    void MoveEnd(bool isExtending);
    void SelectAll();

    // Code points in a UTF-8 text.
    static size_t CodePoints(std::string_view text);
    // The text as it may enter a one-line field.
    static std::string Clean(std::string_view text);

private:
    size_t PreviousBoundary(size_t position) const;
    size_t NextBoundary(size_t position) const;

    std::string _text;
    size_t _maxLength = 0;
    size_t _caret = 0;
    size_t _anchor = 0;
};

}  // namespace engine::ui
