#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/tween/sequence.h"

namespace app {

// Shows and hides a page's container. Every animation that starts ends with exactly one end
// event: at its natural end, or at the moment the next Show() or Hide() stops it. So a show that
// interrupts a hide runs: OnHideAnimationEnd, deactivation, activation, OnShowAnimationStart.
// Subclasses add their tweens to NowAnimation() after the base Show() / Hide().
class BasePageAnimator : public engine::scene::Component {
public:
    engine::core::Event<> OnShowAnimationStart;
    engine::core::Event<> OnShowAnimationEnd;
    engine::core::Event<> OnHideAnimationStart;
    engine::core::Event<> OnHideAnimationEnd;

    // Called by the container's creation hook: a finished empty animation, object inactive.
    virtual void Initialize();
    virtual void Show();
    virtual void Hide();
    // Drops every subscriber of the four events; a running animation goes on.
    virtual void ToBaseState();

    bool IsNowPlayingAnyAnimation() const { return _nowAnimation && _nowAnimation->IsPlaying(); }

protected:
    engine::tween::Sequence& NowAnimation() { return *_nowAnimation; }

private:
    // Stops the current animation and starts an empty one that ends with onEnd.
    void StartNewAnimation(void (BasePageAnimator::*onEnd)());
    void ShowAnimationStart();
    void ShowAnimationEnd();
    void HideAnimationEnd();

    std::shared_ptr<engine::tween::Sequence> _nowAnimation;
};

}  // namespace app
