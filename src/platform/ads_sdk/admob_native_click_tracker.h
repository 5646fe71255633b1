#pragma once

#include <memory>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"

namespace platform::ads_sdk {

class AdmobNativeAd;

// Turns taps on the registered objects of native ads into clicks, as the network's SDK does
// with its own hit test: a press and a release inside the same enabled box collider of a
// registered object, without a drag between, while no full-screen ad covers the screen. UI
// raycasts play no part, which is why the app switches off the colliders of covered ads.
// Runs in the frame's overlap step. Frame thread only.
class AdmobNativeClickTracker {
public:
    static AdmobNativeClickTracker& Instance();

    // The object now shows this ad (and no other one).
    void Track(const std::shared_ptr<AdmobNativeAd>& ad, engine::scene::SceneObject& object);
    // The step of one frame (the overlap phase runs it).
    void Step();
    size_t TrackedCount() const { return _ads.size(); }

private:
    struct Hit {
        std::shared_ptr<AdmobNativeAd> ad;
        engine::scene::SceneObject* object = nullptr;
    };

    AdmobNativeClickTracker() = default;
    void EnsureInstalled();
    Hit HitAt(engine::math::Vector2 screenPoint);

    std::vector<std::weak_ptr<AdmobNativeAd>> _ads;
    engine::scene::PhaseHandlerId _phaseHandler = 0;
    std::weak_ptr<AdmobNativeAd> _pressedAd;
    engine::scene::ObjectRef<engine::scene::SceneObject> _pressedObject;
    engine::math::Vector2 _pressPosition;
    // The pointer went past the drag threshold since the press (a scroll, not a tap).
    bool _isDragged = false;
};

}  // namespace platform::ads_sdk
