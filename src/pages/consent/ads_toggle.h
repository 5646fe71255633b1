#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace ads {
class BaseAdController;
}

namespace pages::consent {

// One ad network's row on the consent page: the network's name, a switch (on = personalised
// ads allowed) and a button to the network's privacy page. Made from the consent container's
// toggle template; the page hands it its network with Initialize.
class AdsToggle : public engine::scene::Component {
public:
    struct Elements {
        engine::ui::Toggle* toggle = nullptr;
        engine::ui::Text* mediatorText = nullptr;
        engine::ui::Button* privacyPolicyButton = nullptr;
    };

    explicit AdsToggle(const Elements& elements);

    // Scene-set.
    engine::scene::ObjectRef<engine::ui::Toggle> toggle;
    engine::scene::ObjectRef<engine::ui::Text> mediatorText;
    engine::scene::ObjectRef<engine::ui::Button> privacyPolicyButton;

    // Remembers the network, shows its current choice on the switch and its name on the label.
    // std::invalid_argument "Неизвестный медиатор рекламы" for a network that is neither Admob
    // nor TesselAds (the network is remembered and the switch set by then).
    void Initialize(ads::BaseAdController& adController);
    // The network's choice = the switch; the network stores it.
    void ApplyToggleStateToAds();
    // Opens the network's privacy page (a configured address) in the system's browser; the
    // same argument error for an unknown network, std::logic_error before Initialize.
    void OpenPrivacyPolicyLink();

    ads::BaseAdController* AdController() const { return _adController; }

protected:
    void Awake() override;

private:
    ads::BaseAdController* _adController = nullptr;
};

}  // namespace pages::consent
