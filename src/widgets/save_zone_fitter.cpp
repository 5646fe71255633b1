#include "widgets/save_zone_fitter.h"

#include "engine/math/rect.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "platform/ads_sdk/admob_ad_size.h"

namespace widgets {

void SaveZoneFitter::Awake() {
    const engine::render::Screen& screen = engine::render::Screen::Instance();
    engine::math::Rect safeArea = screen.SafeArea();
    auto width = static_cast<float>(screen.Width());
    auto height = static_cast<float>(screen.Height());
    if (width <= 0 || height <= 0) {
        return;  // no screen to fit into yet
    }
    // Read from the SDK even when no banner shows, so a page does not jump when one appears.
    auto bannerHeight = static_cast<float>(platform::ads_sdk::AdmobAdSize::Banner.height);
    Transform().SetAnchors(
        {safeArea.x / width, (safeArea.y + 2 * bannerHeight) / height},
        {(safeArea.x + safeArea.width) / width, (safeArea.y + safeArea.height) / height});
}

}  // namespace widgets
