/*
 * Lays out a label's string and draws it from a rendered copy, redoing the layout only when
 * something it depends on has changed. Setters mark the layout invalid through Changed, and
 * Refresh rebuilds it the next time the label is drawn or asked for its layout, font size or
 * links. Layout works in pixels, while the sizes set and returned here are in interface units,
 * with CanvasScale converting between them. PreferredSize stands apart from this: it measures any
 * given string and remembers its last answer.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <utility>

#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "engine/ui/appearance.h"

namespace engine::ui {

void Text::SetText(std::string text) {
    if (_text == text) {
        return;
    }
    _text = std::move(text);
    Changed();
}

void Text::SetFontPath(std::string path) {
    if (_fontPath == path) {
        return;
    }
    _fontPath = std::move(path);
    Changed();
}

void Text::SetFontSize(float size) {
    // Sizes of zero or less are ignored and the old size stays.
    if (size <= 0 || _fontSize == size) {
        return;
    }
    _fontSize = size;
    Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (_alignment == alignment) {
        return;
    }
    _alignment = alignment;
    Changed();
}

void Text::SetIsWrapping(bool isWrapping) {
    if (_isWrapping == isWrapping) {
        return;
    }
    _isWrapping = isWrapping;
    Changed();
}

void Text::SetIsRichText(bool isRichText) {
    if (_isRichText == isRichText) {
        return;
    }
    _isRichText = isRichText;
    Changed();
}

void Text::SetLineSpacing(float spacing) {
    if (_lineSpacing == spacing) {
        return;
    }
    _lineSpacing = spacing;
    Changed();
}

void Text::SetIsFollowingTextScale(bool isFollowing) {
    if (_isFollowingTextScale == isFollowing) {
        return;
    }
    _isFollowingTextScale = isFollowing;
    Changed();
}

float Text::TextScale() const {
    return _isFollowingTextScale ? Appearance::TextScale() : 1.0f;
}

void Text::SetIsAutoSize(bool isAutoSize) {
    if (_isAutoSize == isAutoSize) {
        return;
    }
    _isAutoSize = isAutoSize;
    Changed();
}

void Text::SetAutoSizeRange(float minSize, float maxSize) {
    // The floor is settled first because the top is then raised to it: (0.5, 0) becomes (1, 1) and
    // (30, 20) becomes (30, 30).
    minSize = minSize > 1 ? minSize : 1;
    maxSize = maxSize > minSize ? maxSize : minSize;
    if (_autoSizeMin == minSize && _autoSizeMax == maxSize) {
        return;
    }
    _autoSizeMin = minSize;
    _autoSizeMax = maxSize;
    Changed();
}

float Text::CurrentFontSize() {
    // The fitted size is worked out during layout, so the layout must be current before it is
    // read. The result excludes the canvas and text scales.
    Refresh(false);
    return _isAutoSize ? _fittedSize : _fontSize;
}

// The answer is reused while the string, width, canvas scale and settings all match the last call.
// The settings take in the font, the spacing and the appearance, so no setter has to clear this
// cache.
math::Vector2 Text::PreferredSize(std::string_view text, float width) const {
    const float scale = CanvasScale();
    if (_preferredText == text && _preferredWidth == width && _preferredScale == scale &&
        _preferredSettings == SettingsAt(_fontSize)) {
        return _preferredAnswer;
    }
    const math::Vector2 pixels = render::TextLayout::PreferredSize(text, SettingsAt(_fontSize),
                                                                   width > 0 ? width * scale : 0);
    _preferredText = std::string(text);
    _preferredWidth = width;
    _preferredScale = scale;
    _preferredSettings = SettingsAt(_fontSize);
    _preferredAnswer = pixels / scale;
    return _preferredAnswer;
}

std::string Text::LinkAt(math::Vector2 screenPoint) {
    Refresh(false);
    const math::Vector2 local = Transform().InverseTransformPoint(screenPoint);
    const math::Rect rect = Transform().Rect();
    if (!rect.Contains(local)) {
        return "";
    }
    // The layout's origin is the corner of the box and its unit is the pixel. With the rectangle's
    // minimum at (-50, -20) and a scale of 2, the local point (-40, -10) is looked up at (20, 20).
    return _layout.LinkAt((local - rect.Min()) * _layoutScale);
}

const render::TextLayout& Text::Layout() {
    Refresh(false);
    return _layout;
}

void Text::Draw(render::Renderer& renderer, float inheritedAlpha) {
    // The label's own colour gives only its alpha here, as its red, green and blue are already in
    // the rendered text. An invisible or empty label returns before Refresh and so costs no
    // layout.
    math::Color tint = Appearance::Mapped(TintMultiplier());
    tint.a *= Color().a * RendererAlpha() * inheritedAlpha;
    if (tint.a <= 0 || _text.empty()) {
        return;
    }
    Refresh(true);
    _rendered.Draw(renderer, ScreenQuad(), tint);
}

float Text::PreferredWidth() const {
    return PreferredSize(_text, 0).x;
}

float Text::PreferredHeight() const {
    return PreferredSize(_text, Transform().Rect().width).y;
}

void Text::OnRectTransformDimensionsChange() {
    // A new width can change the height that wrapped text needs, so the surrounding layout is
    // marked dirty along with the label's own.
    _isLayoutValid = false;
    SetLayoutDirty();
}

// The label's colour is drawn into the texture without its alpha, which the draw's tint
// carries, so fading a label does not draw its text again.
render::TextSettings Text::SettingsAt(float fontSizeUnits) const {
    render::TextSettings settings;
    settings.fontPath = _fontPath;
    settings.fontSize = fontSizeUnits * CanvasScale() * TextScale();
    const math::Color color = Appearance::Mapped(Color());
    settings.color = {color.r, color.g, color.b, 1};
    settings.horizontalAlignment = HorizontalAlignmentOf(_alignment);
    settings.verticalAlignment = VerticalAlignmentOf(_alignment);
    settings.lineSpacing = _lineSpacing;
    settings.isRichText = _isRichText;
    settings.isWrapping = _isWrapping;
    settings.markupColorMap = &Appearance::Mapped;
    // The function's address stays the same when the appearance changes, so the generation goes
    // with it to tell old settings from new ones.
    settings.markupColorMapVersion = Appearance::Generation();
    return settings;
}

void Text::Refresh(bool isRendering) {
    const float scale = CanvasScale();
    const math::Vector2 box = Transform().Rect().Size() * scale;
    const math::Color color = Appearance::Mapped(Color());
    // Box, scale, appearance and colour can change without a call to Changed, so they are compared
    // on each call. Alpha is left out, as SettingsAt fixes it at 1; a fade therefore keeps the
    // layout.
    if (!_isLayoutValid || box != _layoutBox || scale != _layoutScale ||
        _layoutGeneration != Appearance::Generation() ||
        math::Color{color.r, color.g, color.b, 1} != _layoutSettings.color) {
        _layoutBox = box;
        _layoutScale = scale;
        _layoutGeneration = Appearance::Generation();
        if (_isAutoSize) {
            // The range's top grows with the text scale, as a font size does; its floor stays,
            // so a text too long for its box at a larger size may still shrink as far as it
            // could before instead of running out of the box.
            const float fontScale = scale * TextScale();
            const float floor = std::min(_autoSizeMin * scale, _autoSizeMax * fontScale);
            const float pixels = render::TextLayout::FitFontSize(
                _text, SettingsAt(_autoSizeMax), box, floor, _autoSizeMax * fontScale);
            // Back to units, so that SettingsAt can multiply by the same scales again. With canvas
            // scale 2 and text scale 1.5, a fit of 60 pixels is stored as 20 and comes out as 60
            // once more.
            _fittedSize = pixels / fontScale;
        }
        _layoutSettings = SettingsAt(_isAutoSize ? _fittedSize : _fontSize);
        _shownText = ShownText(_layoutSettings, box.x);
        _layout = render::TextLayout::Build(_shownText, _layoutSettings, box);
        _isLayoutValid = true;
    }
    // Only drawing needs the rendered copy; queries such as LinkAt stop at the layout.
    if (isRendering) {
        _rendered.Update(_shownText, _layoutSettings, box);
    }
}

// Returns the whole text when ellipsis is off, when the text wraps, when the box has no width or
// when the text fits. Otherwise it returns the longest start that fits together with the mark.
std::string Text::ShownText(const render::TextSettings& settings, float boxWidth) const {
    if (!_isEllipsised || _isWrapping || boxWidth <= 0 ||
        render::TextLayout::PreferredSize(_text, settings, 0).x <= boxWidth) {
        return _text;
    }
    // The code point boundaries; the longest start that fits with the mark after it.
    static constexpr std::string_view kEllipsis = "\u2026";
    std::vector<size_t> cuts;
    for (size_t i = 1; i < _text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so no cut is made before them. In
        // "aéb", with é taking two bytes, the cuts are 1 and 3.
        if ((static_cast<unsigned char>(_text[i]) & 0xC0) != 0x80) {
            cuts.push_back(i);
        }
    }
    // Spaces before the cut are dropped so that the mark follows the last word directly.
    auto cut = [&](size_t end) {
        std::string shown = _text.substr(0, end);
        while (!shown.empty() && shown.back() == ' ') {
            shown.pop_back();
        }
        return shown + std::string(kEllipsis);
    };
    size_t low = 0;
    size_t high = cuts.size();
    while (low < high) {
        // A binary search in which low counts the cuts known to fit. Rounding up is what makes it
        // end: with low 3 and high 4, rounding down would give 3 again and never move on.
        const size_t middle = (low + high + 1) / 2;
        if (render::TextLayout::PreferredSize(cut(cuts[middle - 1]), settings, 0).x <= boxWidth) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    // When not even the first character fits beside the mark, the mark stands alone, even if it is
    // wider than the box.
    return low == 0 ? std::string(kEllipsis) : cut(cuts[low - 1]);
}

// This has no visible effect while wrapping is on, since ShownText then keeps the whole text.
void Text::SetIsEllipsised(bool isEllipsised) {
    if (_isEllipsised != isEllipsised) {
        _isEllipsised = isEllipsised;
        Changed();
    }
}

// The order of work for a changed property: the layout becomes invalid, the parents may need to
// place the label anew, and a frame is requested to show it.
void Text::Changed() {
    _isLayoutValid = false;
    SetLayoutDirty();
    RequestRedraw();
}

}  // namespace engine::ui
