/*
 * Ties one consent row's widgets to one ad network through a plain pointer that Initialize stores
 * and the other calls read. The stored choice flows to the switch in Initialize and back only in
 * ApplyToggleStateToAds; nothing here listens to the switch, so a flip alone changes nothing. Both
 * the label and the privacy address are picked by the network's mediator.
 */
#include "pages/consent/ads_toggle.h"

#include <stdexcept>
#include <string>

#include "ads/base_ad_controller.h"
#include "engine/core/log.h"
#include "pages/privacy_policy/privacy_policy_addresses.h"
#include "widgets/address_opener.h"

namespace pages::consent {

namespace {

// The fixed message of an ad network the app does not know.
constexpr const char* kUnknownMediator = "Неизвестный медиатор рекламы";

}  // namespace

AdsToggle::AdsToggle(const Elements& elements)
    : toggle(elements.toggle),
      mediatorText(elements.mediatorText),
      privacyPolicyButton(elements.privacyPolicyButton) {}

void AdsToggle::Awake() {
    if (privacyPolicyButton) {
        // The network is looked up at the click, not here, so the listener can be added before
        // Initialize has run.
        privacyPolicyButton->AddListener([this] { OpenPrivacyPolicyLink(); });
    }
}

void AdsToggle::Initialize(ads::BaseAdController& adController) {
    // Not owned: the controller must outlive the use of this row.
    _adController = &adController;
    if (toggle) {
        toggle->SetIsOn(adController.IsPersonalizeAds());
    }
    std::string name;
    switch (adController.Mediator()) {
        case ads::AdsMediator::Admob:
            name = "Admob";
            break;
        case ads::AdsMediator::TesselAds:
            name = "TesselAds";
            break;
        // A new mediator needs a case here and in OpenPrivacyPolicyLink, or both throw.
        default:
            throw std::invalid_argument(kUnknownMediator);
    }
    if (mediatorText) {
        mediatorText->SetText(name);
    }
}

void AdsToggle::ApplyToggleStateToAds() {
    if (_adController == nullptr) {
        throw std::logic_error("AdsToggle: no ad network was given to this toggle");
    }
    // A missing switch counts as off, so the network is told false.
    _adController->SetIsPersonalizeAds(toggle && toggle->IsOn());
}

void AdsToggle::OpenPrivacyPolicyLink() {
    if (_adController == nullptr) {
        throw std::logic_error("AdsToggle: no ad network was given to this toggle");
    }
    const auto& addresses = privacy_policy::PrivacyPolicyAddresses::Packaged();
    std::string address;
    switch (_adController->Mediator()) {
        case ads::AdsMediator::Admob:
            address = addresses.AdmobPrivacyUrl();
            break;
        case ads::AdsMediator::TesselAds:
            address = addresses.TesselAdsPrivacyUrl();
            break;
        default:
            throw std::invalid_argument(kUnknownMediator);
    }
    if (address.empty()) {
        engine::core::Log::Error("AdsToggle: no privacy page address is configured");
        return;
    }
    widgets::AddressOpener::Open(address);
}

}  // namespace pages::consent
