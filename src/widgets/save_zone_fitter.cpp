#include "widgets/save_zone_fitter.h"

#include <algorithm>

#include "engine/math/rect.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "platform/ads_sdk/admob_ad_size.h"

namespace widgets {

void SaveZoneFitter::Awake() {
    Fit();
}

void SaveZoneFitter::Update() {
    const engine::render::Screen& screen = engine::render::Screen::Instance();
    if (screen.Width() != _fittedWidth || screen.Height() != _fittedHeight) {
        Fit();
    }
}

void SaveZoneFitter::Fit() {
    const engine::render::Screen& screen = engine::render::Screen::Instance();
    engine::math::Rect safeArea = screen.SafeArea();
    auto width = static_cast<float>(screen.Width());
    auto height = static_cast<float>(screen.Height());
    if (width <= 0 || height <= 0) {
        return;  // no screen to fit into yet
    }
    _fittedWidth = screen.Width();
    _fittedHeight = screen.Height();
    // Read from the SDK even when no banner shows, so a page does not jump when one appears.
    // Twice the banner's nominal height, as on a small phone; on a dense screen the banner is
    // drawn taller than that, and the page must still end above it.
    const auto& banner = platform::ads_sdk::AdmobAdSize::Banner;
    const float reserved = std::max(2 * static_cast<float>(banner.height),
                                    banner.HeightInPixels(std::min(width, height)));
    Transform().SetAnchors(
        {safeArea.x / width, (safeArea.y + reserved) / height},
        {(safeArea.x + safeArea.width) / width, (safeArea.y + safeArea.height) / height});
}

}  // namespace widgets
