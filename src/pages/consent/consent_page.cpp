/*
 * Runs the consent page on a pooled container: the constructor takes the container, adds a row for
 * each network that needs a choice, and links the accept button to OnAcceptButtonClick. Raising
 * that event stores the rows' choices, then reaches later subscribers. Dispose hands the container
 * back.
 */
#include "pages/consent/consent_page.h"

#include <stdexcept>

#include "ads/admob/admob_controller.h"
#include "ads/ads_controller.h"
#include "ads/tessel/tessel_ads_controller.h"

namespace pages::consent {

ConsentPage::ConsentPage(app::PageStack& mainPageStack) : UISimplePage(mainPageStack) {
    if (Pool == nullptr) {
        throw std::logic_error("ConsentPage has no pool: the scene set-up creates it first.");
    }
    if (ads::AdsController::Instance() == nullptr) {
        throw std::logic_error("ConsentPage needs the ads facade: the scene set-up creates it.");
    }
    // Taken only after both checks, so a failed precondition leaves no container in use.
    _elementsContainer = &Pool->GetFree();
    InitializeProperties(*_elementsContainer);
    _elementsContainer->AcceptButton().AddListener([this] { OnAcceptButtonClick.Raise(); });
    CreateTogglesForEveryAd();
    // First subscriber: the choices are stored before the start road's loading step runs.
    OnAcceptButtonClick.Subscribe([this] { ApplyAllTogglesState(); });
}

void ConsentPage::CreateTogglesForEveryAd() {
    ads::AdsController& adsController = *ads::AdsController::Instance();
    if (adsController.AdmobController().NeedShowConsentPage()) {
        _elementsContainer->CreateToggle(adsController.AdmobController());
    }
    if (adsController.TesselAdsController().NeedShowConsentPage()) {
        _elementsContainer->CreateToggle(adsController.TesselAdsController());
    }
}

void ConsentPage::ApplyAllTogglesState() {
    for (const auto& toggle : _elementsContainer->Toggles()) {
        // A reference whose row is gone is skipped.
        if (toggle) {
            toggle->ApplyToggleStateToAds();
        }
    }
}

void ConsentPage::Dispose() {
    // Without this check a second call would free the same container twice.
    if (IsDisposed()) {
        return;
    }
    UISimplePage::Dispose();
    _elementsContainer->SetFree();
}

}  // namespace pages::consent
