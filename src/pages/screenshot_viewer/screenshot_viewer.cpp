/*
 * Shows one picture of a set at a time, first as its smaller copy and then at full resolution.
 * Swipes, keys and SetSource all go through ShowPicture, which drops the old picture's read and
 * state and calls Refresh. Refresh puts up what is available and starts a read if none is running;
 * the opener calls it again when a file or copy arrives. The read is a coroutine that outlives the
 * call, so it checks on waking whether its result is still wanted.
 */
#include "pages/screenshot_viewer/screenshot_viewer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/operation_canceled_error.h"
#include "engine/ui/event_system.h"
#include "widgets/sprite_loader.h"

namespace pages::screenshot_viewer {

using engine::core::CancellationSource;
using engine::core::Task;

// Without a pool it throws before a container is taken. The callbacks hold a plain this; the
// container's ToBaseState removes them.
ScreenshotViewer::ScreenshotViewer(app::PageStack& pageStack) : UIOverlayPage(pageStack) {
    if (Pool == nullptr) {
        throw std::logic_error("ScreenshotViewer has no pool: the scene set-up creates it first.");
    }
    _elementsContainer = &Pool->GetFree();
    InitializeProperties(*_elementsContainer);
    _elementsContainer->CloseButton().AddListener([this] { OnEscape(); });
    _elementsContainer->Picture().OnSwipe.Subscribe(
        [this](int step) { ShowPicture(_shown + step); });
}

void ScreenshotViewer::SetSource(ScreenshotViewerSource source, int32_t shown) {
    _source = std::move(source);
    // No index equals -1, so the first picture always counts as a change. With the initial 0 left
    // in place, ShowPicture(0) would return early and show nothing.
    _shown = -1;
    ShowPicture(shown);
}

void ScreenshotViewer::ShowPicture(int32_t index) {
    if (IsDisposed() || _source.count <= 0) {
        return;
    }
    // With 5 pictures, a swipe forward from index 4 asks for 5, is clamped to 4 and ends at the
    // next check, without a reload or an event.
    index = std::clamp(index, 0, _source.count - 1);
    if (index == _shown) {
        return;
    }
    // This also empties _loadSource; otherwise Refresh would take the old read for the new
    // picture's and start none.
    CancelFullPicture();
    _shown = index;
    _isFullPictureShown = false;
    _isPreviewShown = false;
    _elementsContainer->Picture().SetSprite(nullptr);
    _elementsContainer->SetDots(_source.count, _shown);
    Refresh(_shown);
    OnShownChanged.Raise(_shown);
}

void ScreenshotViewer::Refresh(int32_t index) {
    if (IsDisposed() || index != _shown || _isFullPictureShown) {
        return;
    }
    if (!_isPreviewShown && _source.preview) {
        if (engine::render::SpritePtr preview = _source.preview(index)) {
            _elementsContainer->Picture().SetSprite(std::move(preview));
            _isPreviewShown = true;
        }
    }
    _elementsContainer->LoadingElement().SetActive(!_isPreviewShown);
    // While the file is missing or after a failed read _loadSource is empty, so a later Refresh
    // tries again.
    if (!_loadSource) {
        StartFullPicture();
    }
}

bool ScreenshotViewer::OnKeyPressed(const engine::ui::KeyEvent& key) {
    widgets::ZoomablePicture& picture = _elementsContainer->Picture();
    const engine::math::Vector2 pointer =
        engine::ui::EventSystem::Instance().PrimaryPointerPosition();
    switch (key.key) {
        case engine::ui::Key::Left:
            ShowPicture(_shown - 1);
            return true;
        case engine::ui::Key::Right:
            ShowPicture(_shown + 1);
            return true;
        case engine::ui::Key::Plus:
            picture.ZoomAtScreenPoint(pointer, widgets::ZoomablePicture::StepZoom);
            return true;
        case engine::ui::Key::Minus:
            picture.ZoomAtScreenPoint(pointer, 1 / widgets::ZoomablePicture::StepZoom);
            return true;
        default:
            return false;
    }
}

void ScreenshotViewer::StartFullPicture() {
    if (!_source.file) {
        return;
    }
    std::optional<std::filesystem::path> file = _source.file(_shown);
    if (!file) {
        return;  // still downloading: Refresh comes again when it has arrived
    }
    // This must come before the call below, because LoadFullPicture copies the source as it
    // starts.
    _loadSource.emplace();
    // The coroutine holds this pointer, which keeps the viewer alive until the read has ended.
    auto self = std::static_pointer_cast<ScreenshotViewer>(shared_from_this());
    // Not awaited: it ends on its own, quietly when cancelled.
    auto load = LoadFullPicture(std::move(self), std::move(*file), ++_load);
}

void ScreenshotViewer::CancelFullPicture() {
    if (_loadSource) {
        // A copy: the read may end inside Cancel.
        CancellationSource loading = *_loadSource;
        // Emptied before Cancel, so that code running inside Cancel finds no read in progress.
        _loadSource.reset();
        loading.Cancel();
    }
}

// No bounds: the picture at the size it was made, as far as the decoder's limits allow.
Task<> ScreenshotViewer::LoadFullPicture(std::shared_ptr<ScreenshotViewer> /*self*/,
                                         std::filesystem::path file, uint64_t load) {
    // The coroutine keeps its own copy, since the member may be emptied or replaced while it
    // waits.
    CancellationSource source = *_loadSource;
    try {
        auto read = widgets::SpriteLoader::LoadSpriteFromFile(file, source.Token());
        engine::render::SpritePtr sprite = co_await read;
        // Cancelling does not change _load, so a cancelled read with no successor still matches
        // it; the token check is what stops that one.
        if (!IsDisposed() && load == _load && !source.Token().IsCancellationRequested()) {
            _elementsContainer->Picture().SetSprite(std::move(sprite), _isPreviewShown);
            _elementsContainer->LoadingElement().SetActive(false);
            _isFullPictureShown = true;
        }
    } catch (const engine::core::OperationCanceledError&) {
        // Another picture, or the viewer closed.
    } catch (...) {
        // The smaller copy (or the spinner) stays; the gallery has logged a broken file.
        engine::core::Log::Error("Screenshot viewer: " + file.string() + " cannot be shown: " +
                                 engine::core::Log::Describe(std::current_exception()));
    }
    // If read 1 ends after read 2 has started, 1 differs from 2 and the source of read 2 stays.
    if (load == _load) {
        _loadSource.reset();
    }
    source.Dispose();
}

void ScreenshotViewer::Dispose() {
    if (IsDisposed()) {
        return;
    }
    UIOverlayPage::Dispose();
    // The read is cancelled before the container is freed, so that its picture cannot land in a
    // container already given back.
    CancelFullPicture();
    _elementsContainer->SetFree();
}

}  // namespace pages::screenshot_viewer
