#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/math/rect.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/i_keyboard_handler.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_edit_buffer.h"

namespace engine::ui {

// A one-line text input. A tap gives it the keyboard focus (EventSystem) and puts the caret
// where it landed; then typed text, an input method's composition, Backspace/Delete,
// Left/Right/Home/End (Shift extends the selection), Ctrl+A/C/V/X (the Clipboard) and Return
// (OnSubmit) act on it. A press elsewhere takes the focus away. Empty, it shows its placeholder.
//
// Its parts are made on Awake under its object: a masked "TextViewport" holding the
// "Placeholder" and "Text" labels (no wrapping, middle-left), the "Selection" and the blinking
// "Caret". The text scrolls sideways to keep the caret in view.
//
// The value is set before OnValueChanged fires, and the event fires only for a change (typing,
// deleting, pasting, SetText with another text).
class TextField : public Selectable, public IKeyboardHandler {
public:
    static constexpr float kPadding = 16;    // units between the frame and the text
    static constexpr float kCaretWidth = 3;  // units
    static constexpr double kBlinkSeconds = 0.53;

    const std::string& GetText() const { return _buffer.Text(); }
    void SetText(std::string_view text);
    const std::string& Placeholder() const;
    void SetPlaceholder(std::string text);
    // In code points; 0: no limit.
    size_t MaxLength() const { return _buffer.MaxLength(); }
    void SetMaxLength(size_t maxLength);
    void SetFontSize(float size);

    core::Event<std::string>& OnValueChanged() { return _onValueChanged; }
    core::Event<std::string>& OnSubmit() { return _onSubmit; }

    bool IsFocused() const;
    // Takes the focus (as a tap does), caret at the end.
    void Focus();

    Text& TextComponent() { return *_text; }
    Text& PlaceholderComponent() { return *_placeholder; }
    const TextEditBuffer& Buffer() const { return _buffer; }
    // The text as shown: the value with an input method's composition at the caret.
    std::string DisplayedText() const;
    // Whether the caret is drawn this frame (focused, in the visible half of its blink).
    bool IsCaretVisible() const;
    // The caret and selection rectangles, local to the viewport, in units.
    math::Rect CaretRect() const;
    math::Rect SelectionRect() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnKey(KeyEvent& event) override;
    void OnTextInput(std::string_view text) override;
    void OnTextComposition(std::string_view text, int cursor) override;
    void OnFocusChanged(bool hasFocus) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { Refresh(); }

private:
    // Units from the text's start to a byte position of the displayed text.
    float OffsetOf(std::string_view displayed, size_t position) const;
    // The byte position of the value nearest to a point (screen pixels).
    size_t PositionAt(math::Vector2 screenPoint) const;
    void Changed(bool isChanged);
    void Refresh();

    TextEditBuffer _buffer;
    std::string _placeholderText;
    std::string _composition;
    int _compositionCursor = 0;  // code points into the composition
    float _scroll = 0;           // units the text is moved left to keep the caret in view
    double _blinkStart = 0;
    scene::ObjectRef<scene::SceneObject> _viewport;
    scene::ObjectRef<Text> _text;
    scene::ObjectRef<Text> _placeholder;
    scene::ObjectRef<Image> _selection;
    scene::ObjectRef<Image> _caret;
    core::Event<std::string> _onValueChanged;
    core::Event<std::string> _onSubmit;
};

}  // namespace engine::ui
