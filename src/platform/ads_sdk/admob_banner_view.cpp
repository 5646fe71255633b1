/*
 * Runs a banner across two threads: public calls hop to the frame thread, where loads start and
 * the strip is drawn, while results are raised on the event thread. StartLoad requests an ad,
 * OnOutcome stores it and puts it on the strip, and a timer may lead back to StartLoad.
 * ApplyVisibility alone decides whether the strip is drawn. Pending requests and timers hold weak
 * pointers, so they do not keep an abandoned banner alive.
 */
#include "platform/ads_sdk/admob_banner_view.h"

#include <utility>

#include "platform/ads_sdk/admob_event_thread.h"
#include "platform/ads_sdk/admob_mobile_ads.h"
#include "platform/ads_sdk/frame_thread_dispatch.h"

namespace platform::ads_sdk {

std::shared_ptr<AdmobBannerView> AdmobBannerView::Create(std::string unitId, AdmobAdSize size,
                                                         AdmobAdPosition position) {
    return std::shared_ptr<AdmobBannerView>(new AdmobBannerView(std::move(unitId), size, position));
}

AdmobBannerView::AdmobBannerView(std::string unitId, AdmobAdSize size, AdmobAdPosition position)
    : _unitId(std::move(unitId)), _size(size), _position(position) {}

AdmobBannerView::~AdmobBannerView() {
    // The last owner may let go on the SDK's thread; the strip belongs to the frame thread.
    FrameThreadDispatch::Run([view = _view] {
        if (auto* strip = view.Get()) {
            strip->Object().Destroy();
        }
    });
}

void AdmobBannerView::LoadAd(AdmobAdRequest request) {
    std::weak_ptr<AdmobBannerView> weak = weak_from_this();
    FrameThreadDispatch::Run([weak, request = std::move(request)]() mutable {
        if (auto self = weak.lock()) {
            self->StartLoad(std::move(request));
        }
    });
}

void AdmobBannerView::StartLoad(AdmobAdRequest request) {
    // A call during a running load is dropped, so a banner has at most one request under way.
    if (_isDestroyed || _isLoading) {
        return;
    }
    _isLoading = true;
    std::weak_ptr<AdmobBannerView> weak = weak_from_this();
    // The request is copied into the callback because a successful outcome needs it again for the
    // refresh.
    AdmobMobileAds::RequestAd(AdmobAdFormat::Banner, _unitId, request,
                              [weak, request](AdmobLoadOutcome outcome) {
                                  if (auto self = weak.lock()) {
                                      self->OnOutcome(std::move(outcome), request);
                                  }
                              });
}

void AdmobBannerView::OnOutcome(AdmobLoadOutcome outcome, const AdmobAdRequest& request) {
    // Cleared before any return; otherwise a failed load would block every later one.
    _isLoading = false;
    if (_isDestroyed) {
        return;
    }
    std::shared_ptr<AdmobBannerView> self = shared_from_this();
    // A failure leaves the previous ad, the loaded flag and the strip as they were, and schedules
    // no refresh of its own.
    if (outcome.error) {
        AdmobAdError error = *outcome.error;
        AdmobEventThread::Instance().Post([self, error] { self->_onLoadFailed.Raise(&error); });
        return;
    }
    _ad = std::move(outcome);
    if (BannerStripView* view = EnsureView()) {
        view->SetAd(_ad->creative, _ad->languageCode, _ad->isTestAd);
    }
    _isLoaded = true;
    // Raised first, drawn after: a handler that hides the banner keeps it off the screen.
    AdmobEventThread::Instance().Post([self] {
        self->_onLoaded.Raise();
        FrameThreadDispatch::Run([self] { self->ApplyVisibility(); });
    });
    // Zero or less turns the refresh off. With 30, a load that succeeds at second 10 asks for the
    // next ad at second 40, and that success sets the following timer.
    double refresh = AdmobMobileAds::Settings().bannerRefreshSeconds;
    if (refresh > 0) {
        std::weak_ptr<AdmobBannerView> weak = self;
        AdmobMobileAds::RunAfter(refresh, [weak, request] {
            if (auto banner = weak.lock()) {
                banner->StartLoad(request);
            }
        });
    }
}

void AdmobBannerView::Show() {
    _isHidden = false;
    std::weak_ptr<AdmobBannerView> weak = weak_from_this();
    FrameThreadDispatch::Run([weak] {
        if (auto self = weak.lock()) {
            self->ApplyVisibility();
        }
    });
}

void AdmobBannerView::Hide() {
    // The flag is set on the calling thread before the hop, so an ApplyVisibility that is already
    // queued also finds the banner hidden.
    _isHidden = true;
    std::weak_ptr<AdmobBannerView> weak = weak_from_this();
    FrameThreadDispatch::Run([weak] {
        if (auto self = weak.lock()) {
            self->ApplyVisibility();
        }
    });
}

void AdmobBannerView::Destroy() {
    // Takes effect at once: a queued StartLoad or an outcome still on its way checks this flag and
    // does nothing. Only the strip's removal waits for the frame thread.
    _isDestroyed = true;
    std::weak_ptr<AdmobBannerView> weak = weak_from_this();
    FrameThreadDispatch::Run([weak] {
        if (auto self = weak.lock()) {
            if (auto* strip = self->_view.Get()) {
                strip->Object().Destroy();
            }
            self->_view.Reset();
        }
    });
}

bool AdmobBannerView::IsVisible() const {
    const BannerStripView* view = _view.Get();
    return view != nullptr && view->IsVisible();
}

void AdmobBannerView::ApplyVisibility() {
    BannerStripView* view = _view.Get();
    if (view == nullptr) {
        return;
    }
    // All three conditions must hold. A banner hidden while its ad is loading therefore stays off
    // the screen after the load, until Show clears the flag and applies it again.
    view->SetVisible(_isLoaded && !_isHidden && !_isDestroyed);
}

BannerStripView* AdmobBannerView::EnsureView() {
    // The strip is made for the first successful load and reused for refreshed ads, so a banner
    // that has never loaded puts nothing in the scene.
    if (!_view) {
        _view = &BannerStripView::Create(
            "Admob Banner", {static_cast<float>(_size.width), static_cast<float>(_size.height)},
            _position == AdmobAdPosition::Top);
    }
    return _view.Get();
}

}  // namespace platform::ads_sdk
