/*
 * Holds the viewer's scene objects between uses and keeps its row of dots in step with the
 * pictures. SetDots remakes the dots only when their number changes and otherwise just recolours
 * them. ToBaseState uses the same method with a count of 0 to clear the row.
 */
#include "pages/screenshot_viewer/screenshot_viewer_elements_container.h"

#include <string>

#include "widgets/page_style.h"
#include "widgets/ui_sprites.h"

namespace pages::screenshot_viewer {

namespace {

// The template gives the dots row this same height and its layout does not resize children, so
// change both values together.
constexpr float kDotSize = 18;

}  // namespace

ScreenshotViewerElementsContainer::ScreenshotViewerElementsContainer(Elements elements)
    : _picture(elements.picture),
      _loadingElement(elements.loadingElement),
      _closeButton(elements.closeButton),
      _dotsRow(elements.dots) {}

void ScreenshotViewerElementsContainer::SetDots(int count, int shown) {
    engine::scene::SceneObject* row = _dotsRow.Get();
    // The row may already be gone when ToBaseState runs.
    if (row == nullptr) {
        return;
    }
    // Going from picture 2 to 3 of 5 skips this block. A count of 0 destroys all the dots, and the
    // row is then hidden because 0 > 1 is false.
    if (static_cast<int>(_dots.size()) != count) {
        for (engine::ui::Image* dot : _dots) {
            engine::scene::Destroy(dot->Object());
        }
        _dots.clear();
        for (int i = 0; i < count; ++i) {
            auto& dot = engine::scene::SceneObject::Create("ViewerDot_" + std::to_string(i), row);
            dot.Transform().SetSizeDelta({kDotSize, kDotSize});
            auto& image = dot.AddComponent<engine::ui::Image>();
            image.SetSprite(widgets::UiSprites::Get("circle"));
            image.SetIsRaycastTarget(false);
            _dots.push_back(&image);
        }
    }
    for (int i = 0; i < count; ++i) {
        _dots[static_cast<size_t>(i)]->SetColor(i == shown ? widgets::PageStyle::Accent
                                                           : widgets::PageStyle::MutedText);
    }
    // A single picture needs no dots.
    row->SetActive(count > 1);
}

void ScreenshotViewerElementsContainer::ToBaseState() {
    PooledElementsContainer::ToBaseState();
    if (_closeButton) {
        _closeButton->RemoveAllListeners();
    }
    if (_picture) {
        _picture->OnSwipe.RemoveAll();
        _picture->SetSprite(nullptr);
    }
    SetDots(0, 0);
}

}  // namespace pages::screenshot_viewer
