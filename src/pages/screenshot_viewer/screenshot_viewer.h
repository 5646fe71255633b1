#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/ui_overlay_page.h"
#include "engine/core/cancellation_source.h"
#include "engine/core/event.h"
#include "engine/core/task.h"
#include "engine/render/sprite.h"
#include "pages/screenshot_viewer/screenshot_viewer_elements_container.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"

namespace pages::screenshot_viewer {

// What the viewer shows: `count` pictures, each with the smaller copy its opener already shows
// (or null) and its file once it is downloaded.
struct ScreenshotViewerSource {
    int32_t count = 0;
    std::function<engine::render::SpritePtr(int32_t)> preview;
    std::function<std::optional<std::filesystem::path>(int32_t)> file;
};

// One picture at a time over the whole window (only ads above it), shown on the local stack of
// the page that opened it. Swipes, the arrow keys and the dots' order go through the pictures;
// the picture zooms (ZoomablePicture) with two fingers, the wheel, + and −, and a double tap.
// Each picture is read at its full resolution (within the decoder's limits) while it is shown;
// its smaller copy stands in meanwhile. The full picture is let go when another is shown or
// the viewer closes. Back, Escape and the close button close it.
class ScreenshotViewer : public app::UIOverlayPage {
public:
    // Set by ScreenshotViewerPool when it is created.
    static inline widgets::PoolSlot<ScreenshotViewerElementsContainer> Pool;

    explicit ScreenshotViewer(app::PageStack& pageStack);

    // The picture shown changed (swipe, key, ShowPicture).
    engine::core::Event<int32_t> OnShownChanged;

    // Once, before the viewer is shown.
    void SetSource(ScreenshotViewerSource source, int32_t shown);
    // Clamped to the pictures there are.
    void ShowPicture(int32_t index);
    int32_t Shown() const { return _shown; }
    // The picture's file or smaller copy may have arrived.
    void Refresh(int32_t index);
    // The full-resolution picture is on screen (not its stand-in).
    bool IsShowingFullPicture() const { return _isFullPictureShown; }

    // Left/Right: the previous and next picture; Plus/Minus: zoom around the pointer.
    bool OnKeyPressed(const engine::ui::KeyEvent& key) override;

    ScreenshotViewerElementsContainer& ElementsContainer() const { return *_elementsContainer; }

    // Raises OnDispose, stops the picture's read and frees the container (and the picture).
    void Dispose() override;

private:
    void StartFullPicture();
    void CancelFullPicture();
    engine::core::Task<> LoadFullPicture(std::shared_ptr<ScreenshotViewer> self,
                                         std::filesystem::path file, uint64_t load);

    ScreenshotViewerElementsContainer* _elementsContainer;
    ScreenshotViewerSource _source;
    int32_t _shown = 0;
    bool _isFullPictureShown = false;
    bool _isPreviewShown = false;
    std::optional<engine::core::CancellationSource> _loadSource;
    uint64_t _load = 0;
};

// The page's pool and creator, added beside its container template by the scene set-up.
using ScreenshotViewerPool =
    app::PagePool<ScreenshotViewerElementsContainer, &ScreenshotViewer::Pool>;
using ScreenshotViewerCreator = app::BaseCreator<ScreenshotViewerElementsContainer>;

}  // namespace pages::screenshot_viewer
