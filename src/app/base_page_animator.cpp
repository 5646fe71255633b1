#include "app/base_page_animator.h"

namespace app {

void BasePageAnimator::Initialize() {
    _nowAnimation = engine::tween::Sequence::Create();
    _nowAnimation->Kill();
    Object().SetActive(false);
}

void BasePageAnimator::Show() {
    StartNewAnimation(&BasePageAnimator::ShowAnimationEnd);
    ShowAnimationStart();
}

void BasePageAnimator::Hide() {
    StartNewAnimation(&BasePageAnimator::HideAnimationEnd);
    OnHideAnimationStart.Raise();
}

void BasePageAnimator::ToBaseState() {
    OnShowAnimationStart.RemoveAll();
    OnShowAnimationEnd.RemoveAll();
    OnHideAnimationStart.RemoveAll();
    OnHideAnimationEnd.RemoveAll();
}

void BasePageAnimator::StartNewAnimation(void (BasePageAnimator::*onEnd)()) {
    // Killing raises the old animation's end event here, before the new one starts.
    if (_nowAnimation) {
        _nowAnimation->Kill();
    }
    _nowAnimation = engine::tween::Sequence::Create();
    // Linked to the object: a page torn down with the scene raises nothing on freed components.
    _nowAnimation->SetLink(Object().Weak());
    _nowAnimation->OnKill([this, onEnd] { (this->*onEnd)(); });
}

void BasePageAnimator::ShowAnimationStart() {
    Object().SetActive(true);
    OnShowAnimationStart.Raise();
}

void BasePageAnimator::ShowAnimationEnd() {
    OnShowAnimationEnd.Raise();
}

void BasePageAnimator::HideAnimationEnd() {
    OnHideAnimationEnd.Raise();
    Object().SetActive(false);
}

}  // namespace app
