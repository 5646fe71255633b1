/*
 * Finds clicks on native ads by comparing where the primary pointer went down with where it came
 * up. Track files an ad weakly and installs a frame-loop handler that runs Step. Step asks HitAt
 * at the press and again at the release, and notifies the ad's loader when both give the same ad
 * and object. Between the two the press is held by non-owning references, so an ad or object that
 * goes away ends the tap without a click.
 */
#include "platform/ads_sdk/admob_native_click_tracker.h"

#include <algorithm>

#include "engine/core/service_slots.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/event_system.h"
#include "platform/ads_sdk/admob_ad_loader.h"
#include "platform/ads_sdk/admob_native_ad.h"
#include "platform/ads_sdk/full_screen_ad_view.h"

namespace platform::ads_sdk {

AdmobNativeClickTracker& AdmobNativeClickTracker::Instance() {
    return engine::core::ServiceSlots::App().Get<AdmobNativeClickTracker>(
        [] { return std::unique_ptr<AdmobNativeClickTracker>(new AdmobNativeClickTracker()); });
}

void AdmobNativeClickTracker::Track(const std::shared_ptr<AdmobNativeAd>& ad,
                                    engine::scene::SceneObject& object) {
    std::erase_if(_ads, [](const auto& weak) { return weak.expired(); });
    bool isKnown = false;
    for (const auto& weak : _ads) {
        auto other = weak.lock();
        if (other == ad) {
            isKnown = true;
        } else if (other) {
            other->Forget(object);
        }
    }
    if (!isKnown) {
        _ads.push_back(ad);
    }
    EnsureInstalled();
}

void AdmobNativeClickTracker::EnsureInstalled() {
    auto& loop = engine::scene::FrameLoop::Instance();
    // The id alone is not enough: a handler the loop no longer holds is added again, while a live
    // one is kept, so Step does not run twice a frame.
    if (_phaseHandler != 0 && loop.HasPhaseHandler(_phaseHandler)) {
        return;
    }
    _phaseHandler = loop.AddPhaseHandler(engine::scene::FramePhase::Overlaps, [this] { Step(); });
}

void AdmobNativeClickTracker::Step() {
    auto& events = engine::ui::EventSystem::Instance();
    engine::math::Vector2 position = events.PrimaryPointerPosition();
    if (events.IsPrimaryPointerDownThisFrame()) {
        Hit hit = HitAt(position);
        _pressedAd = hit.ad;
        _pressedObject = hit.object;
        _pressPosition = position;
        _isDragged = false;
    }
    // Tested before the release, so a jump past the threshold in the release frame itself still
    // counts as a drag. The flag stays set until the next press: dragging away and back is no tap.
    if ((position - _pressPosition).Length() >= static_cast<float>(events.DragThreshold())) {
        _isDragged = true;
    }
    if (!events.IsPrimaryPointerUpThisFrame()) {
        return;
    }
    auto pressedAd = _pressedAd.lock();
    engine::scene::SceneObject* pressedObject = _pressedObject.Get();
    _pressedAd.reset();
    _pressedObject.Reset();
    if (!pressedAd || pressedObject == nullptr) {
        return;
    }
    Hit hit = HitAt(position);
    if (hit.ad != pressedAd || hit.object != pressedObject || _isDragged) {
        return;
    }
    if (auto loader = pressedAd->Loader()) {
        loader->NotifyClicked();
    }
}

AdmobNativeClickTracker::Hit AdmobNativeClickTracker::HitAt(engine::math::Vector2 screenPoint) {
    if (FullScreenAdView::IsAnyOpen()) {
        return {};
    }
    // Where colliders overlap, the first match wins: ads in the order they were tracked, then
    // objects in the ad's list order.
    for (const auto& weak : _ads) {
        auto ad = weak.lock();
        if (!ad) {
            continue;
        }
        for (const auto& entry : ad->RegisteredObjects()) {
            engine::scene::SceneObject* object = entry.Get();
            if (object == nullptr || !object->IsActiveInHierarchy()) {
                continue;
            }
            auto* collider = object->GetComponent<engine::physics::BoxCollider>();
            if (collider != nullptr && collider->IsActiveAndEnabled() &&
                collider->ScreenBounds().Contains(screenPoint)) {
                return {ad, object};
            }
        }
    }
    return {};
}

}  // namespace platform::ads_sdk
