#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace widgets {

// A spinner: a ring that turns every frame and whose filled arc follows the progress given to
// it, never below minFillAmount.
class RoundingLoadingElement : public engine::scene::Component {
public:
    // The ring; the Image on this object when none is given.
    explicit RoundingLoadingElement(engine::ui::Image* image = nullptr);

    engine::scene::ObjectRef<engine::ui::Image> image;
    // Degrees per 60 frames.
    float roundingSpeed = 60;
    // Seconds of each fill animation.
    float fillSpeed = 0.5f;
    float minFillAmount = 0.05f;

    // Animates the fill to value (at least minFillAmount, at most full), replacing a running
    // fill animation.
    void UpdateProgress(float value);
    // The smallest fill, at once.
    void ToBaseState();

    bool IsFilling() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A linear fill animation of the ring to target over fillSpeed seconds; stops by itself
    // when this object is destroyed.
    std::shared_ptr<engine::tween::Tween> FillTo(float target);
    void SetFill(float amount);

private:
    engine::scene::RectTransform* _imageTransform = nullptr;
    std::shared_ptr<engine::tween::Tween> _fillTween;
};

}  // namespace widgets
