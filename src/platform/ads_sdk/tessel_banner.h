#pragma once

#include <optional>
#include <string>

#include "engine/scene/object_ref.h"
#include "platform/ads_sdk/banner_strip_view.h"
#include "platform/ads_sdk/tessel_banner_load_options.h"
#include "platform/ads_sdk/tessel_banner_position.h"

namespace platform::ads_sdk {

// The second network's one banner: load a banner placement, show it, hide it (keeping it, or
// destroying it). Callbacks come on the frame thread. Reached through
// TesselAdvertisement::Banner(); frame thread only.
class TesselBanner {
public:
    void SetPosition(TesselBannerPosition position);
    void Load(std::string placementId, TesselBannerLoadOptions options);
    void Show(std::string placementId);
    void Hide(bool isDestroying = false);

    bool IsLoaded() const { return _loadedPlacement.has_value(); }
    bool IsVisible() const;
    // Back to nothing loaded (the SDK's reset).
    void Reset();

private:
    BannerStripView* EnsureView();

    TesselBannerPosition _position = TesselBannerPosition::BottomCenter;
    std::optional<std::string> _loadedPlacement;
    engine::scene::ObjectRef<BannerStripView> _view;
};

}  // namespace platform::ads_sdk
