/*
 * Builds the viewer's tree of scene objects: an opaque root, and in its panel zone the picture's
 * view, the spinner, the dots row and the close button. The helpers each make one part and return
 * what the elements container needs. The container is added to the root once all the parts exist,
 * as it is constructed from their pointers.
 */
#include "pages/screenshot_viewer/screenshot_viewer_template.h"

#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "pages/screenshot_viewer/screenshot_viewer_elements_container.h"
#include "widgets/page_style.h"
#include "widgets/zoomable_picture.h"

namespace pages::screenshot_viewer {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

constexpr float kSpinnerSize = 160;
// The dots themselves are made later by SetDots with a size of their own, which has to equal this
// row height.
constexpr float kDotSize = 18;
constexpr float kDotSpacing = 12;

// The input goes to the outer view, which fills the zone and stays put, while the picture is a
// child that can be moved and scaled inside it.
widgets::ZoomablePicture& Viewport(SceneObject& zone) {
    SceneObject& view = SceneObject::Create("ViewerViewport", &zone);
    PageElementFactory::Stretch(view);
    // Clear, but it takes the taps, drags, wheel and pinches over the whole view.
    view.AddComponent<ui::Image>().SetColor(engine::math::Color::Clear());
    // The pan limits keep this view covered; the picture ends at its edges.
    view.AddComponent<ui::RectMask>();
    auto& zoomable = view.AddComponent<widgets::ZoomablePicture>();
    SceneObject& picture = SceneObject::Create("ViewerPicture", &view);
    zoomable.SetPictureImage(&picture.AddComponent<ui::Image>());
    // There is no sprite yet, and an active image without one could show as a blank rectangle.
    picture.SetActive(false);
    return zoomable;
}

SceneObject& Dots(SceneObject& zone) {
    SceneObject& row = SceneObject::Create("ViewerDots", &zone);
    PageElementFactory::BottomBand(row, PageStyle::Margin, kDotSize, PageStyle::Margin);
    auto& layout = row.AddComponent<ui::HorizontalLayoutGroup>();
    layout.SetSpacing(kDotSpacing);
    // With child control and forced expansion off, the dots keep their own size and stay together
    // in the centre. Five dots take 5 * 18 + 4 * 12 = 138 across, however wide the row is.
    layout.SetIsChildControlWidth(false);
    layout.SetIsChildControlHeight(false);
    layout.SetIsChildForceExpandWidth(false);
    layout.SetIsChildForceExpandHeight(false);
    layout.SetChildAlignment(ui::TextAnchor::MiddleCenter);
    return row;
}

ui::Button& CloseButton(SceneObject& zone) {
    ui::Button& close = PageElementFactory::IconButton("ViewerCloseButton", zone, "icon_close");
    engine::scene::RectTransform& rect = close.Transform();
    // Anchors and pivot are all the top right corner, so the negative position moves the button
    // inward by one Margin on both axes.
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetPivot({1, 1});
    rect.SetAnchoredPosition({-PageStyle::Margin, -PageStyle::Margin});
    rect.SetSizeDelta({PageStyle::ControlHeight, PageStyle::ControlHeight});
    return close;
}

}  // namespace

SceneObject& ScreenshotViewerTemplate::Build(SceneObject* parent) {
    SceneObject& root = PageElementFactory::OverlayRoot(
        "ScreenshotViewer", app::PageAnimationSettings::Packaged().CanvasGroup("OverlayPage"));
    root.SetParent(parent);
    // The page below does not show through: the picture has the window to itself.
    root.GetComponent<ui::Image>()->SetColor({0, 0, 0, 1});
    SceneObject& zone = PageElementFactory::PanelZone(root);

    ScreenshotViewerElementsContainer::Elements elements;
    // The view covers the whole zone and takes input, so it is made first and the close button
    // last, to keep the button on top.
    elements.picture = &Viewport(zone);
    SceneObject& spinner = PageElementFactory::Spinner("ViewerLoadingElement", zone, kSpinnerSize);
    spinner.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    elements.loadingElement = &spinner;
    elements.dots = &Dots(zone);
    elements.closeButton = &CloseButton(zone);
    auto& container = root.AddComponent<ScreenshotViewerElementsContainer>(elements);
    // A look at a picture inside the item's page: leaving that page asks for the interstitial.
    container.isShowInterAdAfterHide = false;
    return root;
}

}  // namespace pages::screenshot_viewer
