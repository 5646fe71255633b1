/*
 * Pulses the arc endlessly by letting each finished fill tween start the opposite one.
 */
#include "widgets/static_rounding_loading_element.h"

namespace widgets {

void StaticRoundingLoadingElement::Start() {
    SetFill(minFillAmount);
    StartFillToMax();
}

void StaticRoundingLoadingElement::OnDestroy() {
    if (_fillTween) {
        // The completion callbacks hold a bare this, so the pulse must end with the component; the
        // base class then kills its own, separate tween.
        _fillTween->Kill();
    }
    RoundingLoadingElement::OnDestroy();
}

void StaticRoundingLoadingElement::StartFillToMax() {
    _fillTween = FillTo(maxFillAmount);
    _fillTween->OnComplete([this] { StartFillToMin(); });
}

void StaticRoundingLoadingElement::StartFillToMin() {
    _fillTween = FillTo(minFillAmount);
    _fillTween->OnComplete([this] { StartFillToMax(); });
}

}  // namespace widgets
