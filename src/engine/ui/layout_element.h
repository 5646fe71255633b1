/*
 * Holds plain settings that answer layout queries directly, with no measuring. LayoutUtility asks
 * for the sizes through ILayoutElement, while a layout group asks about ignoring through
 * ILayoutIgnorer when it collects its children.
 */
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/i_layout_element.h"
#include "engine/ui/i_layout_ignorer.h"

namespace engine::ui {

// Overrides the sizes that layout reads from an element (−1 = no opinion) and can take the
// element out of its parent's layout. Its priority (1) beats images and texts (0).
class LayoutElement : public scene::Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IsIgnoringLayout() const override { return _isIgnoreLayout; }
    void SetIsIgnoringLayout(bool isIgnore);
    void SetMinWidth(float value);
    void SetMinHeight(float value);
    void SetPreferredWidth(float value);
    void SetPreferredHeight(float value);
    void SetFlexibleWidth(float value);
    void SetFlexibleHeight(float value);
    void SetLayoutPriority(int priority);

    // Both stay empty because the values are set from outside and depend neither on children nor
    // on a width just given.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return _minWidth; }
    float PreferredWidth() const override { return _preferredWidth; }
    float FlexibleWidth() const override { return _flexibleWidth; }
    float MinHeight() const override { return _minHeight; }
    float PreferredHeight() const override { return _preferredHeight; }
    float FlexibleHeight() const override { return _flexibleHeight; }
    int LayoutPriority() const override { return _layoutPriority; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetDirty();

    bool _isIgnoreLayout = false;
    // LayoutUtility skips a negative size, so a component of lower priority can still supply it. 0
    // is a real answer and hides lower priorities.
    float _minWidth = -1;
    float _minHeight = -1;
    float _preferredWidth = -1;
    float _preferredHeight = -1;
    float _flexibleWidth = -1;
    float _flexibleHeight = -1;
    int _layoutPriority = 1;
};

}  // namespace engine::ui
