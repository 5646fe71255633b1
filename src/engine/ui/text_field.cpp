/*
 * Connects pointer, key and input method events to a TextEditBuffer and mirrors its state in child
 * objects. Handlers change the buffer or the composition, then call Refresh, directly or through
 * Changed, which also raises the value event when the text differs. Refresh measures the displayed
 * text, adjusts the scroll and places the labels, selection and caret. The composition is kept
 * outside the buffer until it arrives as text input, so it is shown but is not part of the value.
 * Awake has to run before there are parts to lay out.
 */
#include "engine/ui/text_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask.h"

namespace engine::ui {

namespace {

constexpr math::Color kSelectionColor{0.35f, 0.55f, 1.0f, 0.45f};

// A part that fills its parent, inset by the padding across.
scene::SceneObject& MakeFilling(const char* name, scene::SceneObject& parent, float inset) {
    scene::SceneObject& object = scene::SceneObject::Create(name, &parent);
    scene::RectTransform& transform = object.Transform();
    transform.SetAnchors({0, 0}, {1, 1});
    // The right offset is negative because it is measured from the right edge: an inset of 16 in a
    // parent 300 wide leaves 268.
    transform.SetOffsetMin({inset, 0});
    transform.SetOffsetMax({-inset, 0});
    return object;
}

// A part anchored to its parent's left edge and stretched up and down; moved and sized by x.
scene::SceneObject& MakeLeftAnchored(const char* name, scene::SceneObject& parent) {
    scene::SceneObject& object = scene::SceneObject::Create(name, &parent);
    scene::RectTransform& transform = object.Transform();
    transform.SetAnchors({0, 0}, {0, 1});
    transform.SetPivot({0, 0.5f});
    transform.SetSizeDelta({0, 0});
    return object;
}

void PlaceAcross(scene::SceneObject& object, float x, float width, float heightShare = 1) {
    scene::RectTransform& transform = object.Transform();
    // The share is centred by moving both vertical anchors: 0.7 gives an inset of 0.15, so the
    // part spans 0.15 to 0.85 of the parent's height.
    const float inset = (1 - heightShare) / 2;
    transform.SetAnchors({0, inset}, {0, 1 - inset});
    transform.SetAnchoredPosition({x, 0});
    transform.SetSizeDelta({width, 0});
}

Text& MakeLabel(const char* name, scene::SceneObject& parent) {
    Text& label = MakeLeftAnchored(name, parent).AddComponent<Text>();
    // Scrolling sideways needs the text on one line, whatever the width of the label.
    label.SetIsWrapping(false);
    label.SetAlignment(TextAnchor::MiddleLeft);
    // The label takes no presses, so they are left to the field, which places the caret.
    label.SetIsRaycastTarget(false);
    return label;
}

}  // namespace

void TextField::Awake() {
    Selectable::Awake();
    // The parts are created from back to front, as later children are drawn on top: selection,
    // placeholder, text, then caret.
    scene::SceneObject& viewport = MakeFilling("TextViewport", Object(), kPadding);
    viewport.AddComponent<RectMask>();
    _viewport = viewport.Weak();
    Image& selection = MakeLeftAnchored("Selection", viewport).AddComponent<Image>();
    selection.SetColor(kSelectionColor);
    selection.SetIsRaycastTarget(false);
    _selection = &selection;
    _placeholder = &MakeLabel("Placeholder", viewport);
    _placeholder->SetColor({1, 1, 1, 0.5f});
    _text = &MakeLabel("Text", viewport);
    Image& caret = MakeLeftAnchored("Caret", viewport).AddComponent<Image>();
    caret.SetIsRaycastTarget(false);
    _caret = &caret;
    Refresh();
}

void TextField::SetText(std::string_view text) {
    // A copy, because the buffer changes in place. The comparison uses the cleaned and cut result,
    // so setting "a\nb" over "ab" raises no event.
    const std::string old = _buffer.Text();
    _buffer.SetText(text);
    _composition.clear();
    Changed(_buffer.Text() != old);
}

const std::string& TextField::Placeholder() const {
    return _placeholderText;
}

void TextField::SetPlaceholder(std::string text) {
    _placeholderText = std::move(text);
    Refresh();
}

void TextField::SetMaxLength(size_t maxLength) {
    const std::string old = _buffer.Text();
    _buffer.SetMaxLength(maxLength);
    Changed(_buffer.Text() != old);
}

void TextField::SetFontSize(float size) {
    // The size is kept only in the labels, so this takes effect once Awake has made them.
    if (_text) {
        _text->SetFontSize(size);
    }
    if (_placeholder) {
        _placeholder->SetFontSize(size);
    }
    Refresh();
}

bool TextField::IsFocused() const {
    return EventSystem::Instance().Focused() == this;
}

void TextField::Focus() {
    if (!IsInteractableInHierarchy()) {
        return;
    }
    EventSystem::Instance().SetFocus(this);
    _buffer.MoveEnd(false);
    Refresh();
}

std::string TextField::DisplayedText() const {
    std::string shown = _buffer.Text();
    shown.insert(_buffer.Caret(), _composition);
    return shown;
}

bool TextField::IsCaretVisible() const {
    if (!IsFocused() || _buffer.HasSelection()) {
        return false;
    }
    const double since = core::Clock::Instance().UnscaledTime() - _blinkStart;
    // Even half-periods show the caret: 0.3 s after the start gives 0, visible; 0.6 s gives 1,
    // hidden. Resetting _blinkStart therefore makes it visible at once.
    return static_cast<long>(std::floor(since / kBlinkSeconds)) % 2 == 0;
}

float TextField::OffsetOf(std::string_view displayed, size_t position) const {
    if (!_text || position == 0) {
        return 0;
    }
    // Measures the prefix with the label's own settings; width 0 means unlimited. The text is
    // passed in, so the label need not show it yet.
    return _text->PreferredSize(displayed.substr(0, position), 0).x;
}

math::Rect TextField::CaretRect() const {
    const std::string shown = DisplayedText();
    size_t position = _buffer.Caret();
    // Inside a composition the caret follows the input method's cursor.
    for (int i = 0; i < _compositionCursor && position < _buffer.Caret() + _composition.size();) {
        ++position;
        while (position < shown.size() &&
               (static_cast<unsigned char>(shown[position]) & 0xC0) == 0x80) {
            ++position;
        }
        ++i;
    }
    const float height = _viewport ? _viewport->Transform().Rect().height : 0;
    return {OffsetOf(shown, position) - _scroll, 0, kCaretWidth, height};
}

math::Rect TextField::SelectionRect() const {
    if (!_buffer.HasSelection()) {
        return {};
    }
    const std::string& value = _buffer.Text();
    const float start = OffsetOf(value, _buffer.SelectionStart());
    const float end = OffsetOf(value, _buffer.SelectionEnd());
    const float height = _viewport ? _viewport->Transform().Rect().height : 0;
    return {start - _scroll, 0, end - start, height};
}

size_t TextField::PositionAt(math::Vector2 screenPoint) const {
    if (!_viewport) {
        return _buffer.Text().size();
    }
    const scene::RectTransform& viewport = _viewport->Transform();
    // Turns the point into a distance from the text's start: relative to the viewport's left edge,
    // plus the part scrolled out of view.
    const float x = viewport.InverseTransformPoint(screenPoint).x - viewport.Rect().x + _scroll;
    const std::string& value = _buffer.Text();
    size_t best = 0;
    float bestDistance = std::abs(x);
    // Measures each code point boundary and keeps the nearest. The strict comparison gives a tie
    // to the earlier one, and a point beyond the text gets the last one.
    for (size_t position = 1; position <= value.size(); ++position) {
        if (position < value.size() &&
            (static_cast<unsigned char>(value[position]) & 0xC0) == 0x80) {
            continue;
        }
        const float distance = std::abs(OffsetOf(value, position) - x);
        if (distance < bestDistance) {
            best = position;
            bestDistance = distance;
        }
    }
    return best;
}

void TextField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractableInHierarchy()) {
        return;
    }
    EventSystem::Instance().SetFocus(this);
    // Put the caret where the press landed.
    const size_t position = PositionAt(eventData.position);
    // Drops any selection, then walks by code points so the caret stays on a boundary. The walk
    // ends because the position is at most the text's size.
    _buffer.MoveHome(false);
    while (_buffer.Caret() < position) {
        _buffer.MoveRight(false);
    }
    _blinkStart = core::Clock::Instance().UnscaledTime();
    Refresh();
}

void TextField::OnKey(KeyEvent& event) {
    bool isChanged = false;
    const bool shift = event.isShift;
    // Assumed used; the branches that leave the key to others reset it.
    event.isUsed = true;
    switch (event.key) {
        case Key::Backspace:
            isChanged = _buffer.Backspace();
            break;
        case Key::Delete:
            isChanged = _buffer.Delete();
            break;
        case Key::Left:
            _buffer.MoveLeft(shift);
            break;
        case Key::Right:
            _buffer.MoveRight(shift);
            break;
        case Key::Home:
            _buffer.MoveHome(shift);
            break;
        case Key::End:
            _buffer.MoveEnd(shift);
            break;
        case Key::Return:
            // Return changes neither the value nor the focus here.
            _onSubmit.Raise(_buffer.Text());
            break;
        case Key::A:
        case Key::C:
        case Key::V:
        case Key::X:
            if (!event.isControl) {
                event.isUsed = false;  // the letter itself arrives as text input
                break;
            }
            if (event.key == Key::A) {
                _buffer.SelectAll();
            } else if (event.key == Key::C) {
                if (_buffer.HasSelection()) {
                    Clipboard::Set(std::string(_buffer.SelectedText()));
                }
            } else if (event.key == Key::X) {
                if (_buffer.HasSelection()) {
                    // Copied out before the deletion, since SelectedText is a view into the
                    // buffer.
                    Clipboard::Set(std::string(_buffer.SelectedText()));
                    isChanged = _buffer.DeleteSelection();
                }
            } else {
                // Pasted text gets the same filtering and length limit as typed text, so line
                // breaks drop out.
                isChanged = _buffer.Insert(Clipboard::Get());
            }
            break;
        default:
            // Tab, Up, Down and the page keys are for the rest of the UI.
            event.isUsed = false;
            break;
    }
    // Any key restarts the blink, so the caret stays visible while it is being moved.
    _blinkStart = core::Clock::Instance().UnscaledTime();
    Changed(isChanged);
}

void TextField::OnTextInput(std::string_view text) {
    // The committed text replaces the composition; leaving it would display both.
    _composition.clear();
    _compositionCursor = 0;
    _blinkStart = core::Clock::Instance().UnscaledTime();
    Changed(_buffer.Insert(text));
}

void TextField::OnTextComposition(std::string_view text, int cursor) {
    // Cleaned like real input because it is spliced into the displayed text and measured. The
    // value is untouched, so no event is raised.
    _composition = TextEditBuffer::Clean(text);
    _compositionCursor = std::max(0, cursor);
    Refresh();
}

void TextField::OnFocusChanged(bool hasFocus) {
    if (!hasFocus) {
        // An uncommitted composition is discarded with the focus, and moving to the end also drops
        // the selection.
        _composition.clear();
        _buffer.MoveEnd(false);
    }
    _blinkStart = core::Clock::Instance().UnscaledTime();
    Refresh();
}

void TextField::OnDisable() {
    // Gives up the focus so that keys do not keep going to a disabled field.
    if (IsFocused()) {
        EventSystem::Instance().ClearFocus();
    }
    Selectable::OnDisable();
}

void TextField::Update() {
    Selectable::Update();
    if (_caret) {
        // Blinking depends on time alone, so only the caret is switched each frame, without a new
        // layout.
        _caret->SetEnabled(IsCaretVisible());
    }
}

void TextField::Changed(bool isChanged) {
    // The parts are updated before the event, so a handler sees a field that matches its value and
    // may set it again.
    Refresh();
    if (isChanged) {
        _onValueChanged.Raise(_buffer.Text());
    }
}

void TextField::Refresh() {
    // A size change can arrive before Awake has made the parts.
    if (!_text || !_placeholder || !_viewport) {
        return;
    }
    const std::string shown = DisplayedText();
    const float viewWidth = _viewport->Transform().Rect().width;
    const float textWidth = OffsetOf(shown, shown.size());
    // Keep the caret inside the view; never scroll past the text's end.
    const float caretX = CaretRect().x + _scroll;
    // Scrolls just far enough: with a view of 200 and the caret at 250, the scroll becomes 250 -
    // 200 + 3 = 53, which puts the caret at the right edge.
    if (caretX - _scroll > viewWidth - kCaretWidth) {
        _scroll = caretX - viewWidth + kCaretWidth;
    } else if (caretX < _scroll) {
        _scroll = caretX;
    }
    // After a deletion this pulls the text back so no needless gap stays on the right. The inner
    // max keeps the upper bound at 0 or more, as std::clamp requires, so text that fits is not
    // scrolled.
    _scroll = std::clamp(_scroll, 0.0f, std::max(0.0f, textWidth + kCaretWidth - viewWidth));

    _text->SetText(shown);
    PlaceAcross(_text->Object(), -_scroll, std::max(viewWidth, textWidth + kCaretWidth));
    _placeholder->SetText(_placeholderText);
    // Tests the displayed text, so a composition hides the placeholder even while the value is
    // empty.
    _placeholder->Object().SetActive(shown.empty());
    PlaceAcross(_placeholder->Object(), 0, viewWidth);

    const math::Rect selection = SelectionRect();
    _selection->Object().SetActive(IsFocused() && _buffer.HasSelection());
    PlaceAcross(_selection->Object(), selection.x, selection.width, 0.7f);
    const math::Rect caret = CaretRect();
    _caret->SetColor(_text->Color());
    PlaceAcross(_caret->Object(), caret.x, kCaretWidth, 0.7f);
    _caret->SetEnabled(IsCaretVisible());
}

}  // namespace engine::ui
