#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/rendered_text.h"
#include "engine/render/text_settings.h"
#include "engine/ui/graphic.h"
#include "engine/ui/i_layout_element.h"
#include "engine/ui/text_anchor.h"

namespace engine::ui {

// A label: SDL2_ttf glyphs laid out by our own wrapping (render::TextLayout) in its rectangle.
// Sizes are interface units; the text is drawn at FontSize() × canvas scale pixels, so it is
// sharp at every screen size. With rich text on, <b>, <color=#rrggbb> and <link="id"> apply.
// The rendered texture is kept and drawn again only when the text, its settings or its width
// change.
//
// The font size is multiplied by the Appearance's text scale when drawn and measured (so is the
// top of an auto-size range; its floor stays), and the colour goes through its swaps.
//
// With auto-size on, the font size is the largest whole size in [AutoSizeMin, AutoSizeMax]
// at which the text fits the rectangle; the rectangle is left alone.
class Text : public Graphic, public ILayoutElement {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);

    // An empty path is the default face (DejaVu Sans).
    const std::string& FontPath() const { return _fontPath; }
    void SetFontPath(std::string path);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    // Wrap at the rectangle's width (on by default); off: one line per explicit break.
    bool IsWrapping() const { return _isWrapping; }
    void SetIsWrapping(bool isWrapping);
    // One line cut with "…" where it would leave the rectangle (with wrapping off; the whole
    // text stays Text(), only the drawn one is cut).
    bool IsEllipsised() const { return _isEllipsised; }
    void SetIsEllipsised(bool isEllipsised);
    bool IsRichText() const { return _isRichText; }
    void SetIsRichText(bool isRichText);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);

    // Whether the Appearance's text scale applies (on by default; off for views that are not the
    // app's own, such as an ad network's).
    bool IsFollowingTextScale() const { return _isFollowingTextScale; }
    void SetIsFollowingTextScale(bool isFollowing);

    bool IsAutoSize() const { return _isAutoSize; }
    void SetIsAutoSize(bool isAutoSize);
    float AutoSizeMin() const { return _autoSizeMin; }
    float AutoSizeMax() const { return _autoSizeMax; }
    void SetAutoSizeRange(float minSize, float maxSize);
    // The size the text is laid out at: FontSize(), or the fitted size with auto-size on.
    float CurrentFontSize();

    // The size a text needs at a width (≤ 0: unlimited), height unconstrained, at this label's
    // settings and font size, in interface units.
    math::Vector2 PreferredSize(std::string_view text, float width) const;
    // The link id under a screen point (pixels, y up), or "" when the point is on no link.
    std::string LinkAt(math::Vector2 screenPoint);

    // The layout as it is drawn now (lines, runs, box in pixels).
    const render::TextLayout& Layout();
    // How many times this label's texture has been drawn again.
    int RenderCount() const { return _rendered.RenderCount(); }

    void Draw(render::Renderer& renderer, float inheritedAlpha) override;

    // ILayoutElement: preferred width is the unwrapped width, preferred height the height at
    // the rectangle's current width.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

protected:
    void OnRectTransformDimensionsChange() override;

private:
    // The Appearance's text scale when it applies to this label, else 1.
    float TextScale() const;
    // The settings in pixels for a font size in units.
    render::TextSettings SettingsAt(float fontSizeUnits) const;
    // Lays out (and renders when asked) for the current rectangle.
    void Refresh(bool isRendering);
    void Changed();
    // The text as drawn in a box of that many pixels: the text, or its cut with "…".
    std::string ShownText(const render::TextSettings& settings, float boxWidth) const;

    std::string _text;
    std::string _fontPath;
    float _fontSize = 36;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _isWrapping = true;
    bool _isRichText = true;
    bool _isEllipsised = false;
    std::string _shownText;
    float _lineSpacing = 1;
    bool _isAutoSize = false;
    bool _isFollowingTextScale = true;
    float _autoSizeMin = 10;
    float _autoSizeMax = 72;

    render::RenderedText _rendered;
    render::TextLayout _layout;
    render::TextSettings _layoutSettings;
    bool _isLayoutValid = false;
    float _fittedSize = 0;
    math::Vector2 _layoutBox;
    float _layoutScale = 0;
    uint32_t _layoutGeneration = 0;

    // The last preferred-size question and its answer (layout asks the same one often).
    mutable std::string _preferredText;
    mutable float _preferredWidth = -2;
    mutable float _preferredScale = 0;
    mutable render::TextSettings _preferredSettings;
    mutable math::Vector2 _preferredAnswer;
};

}  // namespace engine::ui
