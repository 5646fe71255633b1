/*
 * Keeps one banner strip and the placement last loaded into it. A load is checked, waits out its
 * latency through TesselAdvertisement::RunAfter, asks Serve for an ad and hands it to the strip,
 * which is created on first need. Loading does not itself make the strip visible; Show does, and
 * only for the loaded placement.
 */
#include "platform/ads_sdk/tessel_banner.h"

#include <utility>

#include "engine/core/synchronization_context.h"
#include "platform/ads_sdk/tessel_advertisement.h"

namespace platform::ads_sdk {

namespace {

// The network's banner is 320 × 50 points, like the first network's standard one.
constexpr engine::math::Vector2 kBannerSize{320, 50};

// Only the edge matters to the strip: left, centre and right give the same result.
bool IsTop(TesselBannerPosition position) {
    return position == TesselBannerPosition::TopLeft ||
           position == TesselBannerPosition::TopCenter ||
           position == TesselBannerPosition::TopRight;
}

void Later(std::function<void()> work) {
    engine::core::SynchronizationContext::FrameThread().Post(std::move(work));
}

}  // namespace

void TesselBanner::SetPosition(TesselBannerPosition position) {
    if (position == _position) {
        return;
    }
    _position = position;
    // A new position takes effect with the next strip.
    if (auto* view = _view.Get()) {
        bool isVisible = view->IsVisible();
        view->Object().Destroy();
        _view.Reset();
        if (isVisible) {
            EnsureView()->SetVisible(true);
        }
    }
}

void TesselBanner::Load(std::string placementId, TesselBannerLoadOptions options) {
    TesselAdvertisement::NoteLoadRequest(placementId);
    auto onError = options.errorCallback;
    // Posts the error so that it never arrives inside Load; without an error callback the message
    // is dropped.
    auto fail = [onError](std::string message) {
        if (onError) {
            Later([onError, message] { onError(message); });
        }
    };
    if (!TesselAdvertisement::IsInitialized()) {
        fail("The ads SDK is not initialised.");
        return;
    }
    auto kind = TesselAdvertisement::KindOf(placementId);
    if (!kind || *kind != TesselPlacement::Kind::Banner) {
        fail("No banner placement named '" + placementId + "'.");
        return;
    }
    double latency = TesselAdvertisement::Settings().banner.loadLatencySeconds;
    // Capturing this is sound for the banner held in the SDK's static state, which outlives the
    // timer.
    TesselAdvertisement::RunAfter(latency, [this, placementId, options = std::move(options)] {
        TesselServedAd served = TesselAdvertisement::Serve(TesselPlacement::Kind::Banner);
        if (!served.isFilled) {
            if (options.errorCallback) {
                options.errorCallback(served.message);
            }
            return;
        }
        // Reached only when filled, so a failed load leaves an earlier placement ready to show.
        _loadedPlacement = placementId;
        if (BannerStripView* view = EnsureView()) {
            view->SetAd(served.creative, served.languageCode, TesselAdvertisement::IsTestMode());
        }
        // Called last, so the callback can call Show and find the placement and its ad in place.
        if (options.loadCallback) {
            options.loadCallback();
        }
    });
}

void TesselBanner::Show(std::string placementId) {
    // Showing a placement that is not the loaded one does nothing and reports no error.
    if (!_loadedPlacement || *_loadedPlacement != placementId) {
        return;
    }
    if (BannerStripView* view = EnsureView()) {
        view->SetVisible(true);
    }
}

// A plain hide keeps the strip and its placement, so Show can bring it back; destroying requires a
// new Load first.
void TesselBanner::Hide(bool isDestroying) {
    if (auto* view = _view.Get()) {
        view->SetVisible(false);
        if (isDestroying) {
            view->Object().Destroy();
            _view.Reset();
        }
    }
    // Stands outside the view check so that the placement is forgotten even when no strip exists.
    if (isDestroying) {
        _loadedPlacement.reset();
    }
}

bool TesselBanner::IsVisible() const {
    const BannerStripView* view = _view.Get();
    return view != nullptr && view->IsVisible();
}

void TesselBanner::Reset() {
    if (auto* view = _view.Get()) {
        view->Object().Destroy();
    }
    _view.Reset();
    _loadedPlacement.reset();
    _position = TesselBannerPosition::BottomCenter;
}

// The edge is fixed at creation, which is why SetPosition has to discard an existing strip.
BannerStripView* TesselBanner::EnsureView() {
    if (!_view) {
        _view = &BannerStripView::Create("Tessel Banner", kBannerSize, IsTop(_position));
    }
    return _view.Get();
}

}  // namespace platform::ads_sdk
