#pragma once

#include <string>

#include "engine/math/vector2.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/ads_sdk/house_ad_creative.h"

namespace platform::ads_sdk {

// A banner strip at the bottom (or top) centre of the screen, above every page and clear of the
// unsafe edge, on a root canvas of its own. It catches the taps that land on it, so they never
// reach the page underneath. Hidden until shown.
class BannerStripView : public engine::scene::Component {
public:
    static constexpr std::string_view StripName = "Banner Ad";

    // Builds the canvas and the strip; sizeInPoints is in the 360-point space of ad sizes.
    static BannerStripView& Create(const std::string& rootName, engine::math::Vector2 sizeInPoints,
                                   bool isAtTop = false);

    void SetAd(const HouseAdCreative& creative, const std::string& languageCode, bool isTestAd);
    void SetVisible(bool isVisible);
    bool IsVisible() const;
    // The strip's object, for tests and automation.
    engine::scene::SceneObject& Strip() const { return *_strip; }

protected:
    void LateUpdate() override;

private:
    engine::scene::ObjectRef<engine::scene::SceneObject> _strip;
    engine::scene::ObjectRef<engine::ui::Image> _picture;
    engine::scene::ObjectRef<engine::scene::SceneObject> _badge;
    engine::scene::ObjectRef<engine::ui::Image> _accentBar;
    engine::scene::ObjectRef<engine::ui::Text> _headline;
    engine::scene::ObjectRef<engine::ui::Text> _action;
    bool _isAtTop = false;
};

}  // namespace platform::ads_sdk
