#pragma once

namespace engine::ui {

// A component that tells layout how big its element wants to be. Values below 0 mean "no
// opinion"; among the elements on one object the highest LayoutPriority with an opinion wins,
// ties going to the larger value. The calculate calls run children first, horizontal before
// vertical, so a height may depend on the width just given.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    virtual int LayoutPriority() const = 0;
};

}  // namespace engine::ui
