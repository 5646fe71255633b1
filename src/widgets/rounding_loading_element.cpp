/*
 * Turns a ring image on every frame and animates its filled arc toward the progress it is given.
 * Awake finds the ring, Start sets the smallest fill, and UpdateProgress kills the tween of an
 * earlier call before it stores a new one, so that the two do not both write the fill.
 */
#include "widgets/rounding_loading_element.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace widgets {

RoundingLoadingElement::RoundingLoadingElement(engine::ui::Image* image) : image(image) {}

void RoundingLoadingElement::Awake() {
    if (!image) {
        image = Object().GetComponent<engine::ui::Image>();
    }
    if (image) {
        _imageTransform = &image->Transform();
    }
}

void RoundingLoadingElement::Start() {
    ToBaseState();
}

void RoundingLoadingElement::Update() {
    if (_imageTransform == nullptr && image) {
        _imageTransform = &image->Transform();  // a ring bound after creation
    }
    // Per frame, not per second: the ring turns roundingSpeed degrees a second at 60 fps.
    if (_imageTransform != nullptr && image) {
        // Turning asks for the next frame while the ring is drawn (see FrameLoop::RequestRedraw).
        _imageTransform->Rotate(roundingSpeed / 60);
    }
}

void RoundingLoadingElement::OnDestroy() {
    if (_fillTween) {
        _fillTween->Kill();
    }
}

void RoundingLoadingElement::UpdateProgress(float value) {
    if (_fillTween) {
        _fillTween->Kill();
    }
    // The lower bound comes first, then the cap: with minFillAmount 0.05, a value of 0.02 gives
    // 0.05, 0.4 stays and 1.7 gives 1. NaN fails the comparison and gives the minimum.
    float target = std::min(1.0f, value > minFillAmount ? value : minFillAmount);
    _fillTween = FillTo(target);
}

void RoundingLoadingElement::ToBaseState() {
    // SetFill writes directly, so a tween left running would overwrite it at its next step.
    if (_fillTween) {
        _fillTween->Kill();
    }
    SetFill(minFillAmount);
}

bool RoundingLoadingElement::IsFilling() const {
    return _fillTween && _fillTween->IsPlaying();
}

std::shared_ptr<engine::tween::Tween> RoundingLoadingElement::FillTo(float target) {
    // The closures hold this reference, not the component; once the ring is gone they read 0 and
    // write nothing.
    engine::scene::ObjectRef<engine::ui::Image> ring = image;
    auto tween = engine::tween::Tween::To([ring] { return ring ? ring->FillAmount() : 0.0f; },
                                          [ring](float amount) {
                                              if (ring) {
                                                  ring->SetFillAmount(amount);
                                              }
                                          },
                                          target, fillSpeed);
    tween->SetLink(Object().Weak());
    return tween;
}

void RoundingLoadingElement::SetFill(float amount) {
    if (image) {
        image->SetFillAmount(amount);
    }
}

}  // namespace widgets
