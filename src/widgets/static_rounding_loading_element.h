#pragma once

#include <memory>

#include "engine/tween/tween.h"
#include "widgets/rounding_loading_element.h"

namespace widgets {

// A spinner that knows no progress: its arc grows to maxFillAmount and shrinks back to
// minFillAmount, fillSpeed seconds each way, from its first frame until it is destroyed.
class StaticRoundingLoadingElement : public RoundingLoadingElement {
public:
    using RoundingLoadingElement::RoundingLoadingElement;

    float maxFillAmount = 0.8f;

    bool IsPulsing() const { return _fillTween && _fillTween->IsPlaying(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StartFillToMax();
    void StartFillToMin();

    std::shared_ptr<engine::tween::Tween> _fillTween;
};

}  // namespace widgets
