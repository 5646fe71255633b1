/*
 * Holds the parts of the consent page and switches between its two views, the explanation and the
 * toggles. Awake connects the settings button and sets the first view; CreateToggle then adds one
 * row per network under the toggles' scroll content and lists it in _toggles. ToBaseState undoes
 * what a page added: rows, list entries and accept listeners. Parts that were not supplied are
 * skipped when views are switched or reset.
 */
#include "pages/consent/consent_page_elements_container.h"

#include <stdexcept>
#include <utility>

#include "engine/ui/scrollbar.h"
#include "widgets/transform_extensions.h"

namespace pages::consent {

namespace {

void SetVerticalScrollbar(engine::ui::ScrollRect* scroll, float value) {
    if (scroll == nullptr) {
        return;
    }
    if (engine::ui::Scrollbar* scrollbar = scroll->VerticalScrollbar()) {
        scrollbar->SetValue(value);
    }
}

void SetActive(engine::scene::SceneObject* object, bool isActive) {
    if (object != nullptr) {
        object->SetActive(isActive);
    }
}

}  // namespace

// When neither a toggles view nor a scroll view is given, _togglesView stays null: ShowToggles and
// HideToggles then do nothing, and IsTogglesShown returns false.
ConsentPageElementsContainer::ConsentPageElementsContainer(Elements elements)
    : _settingsButton(elements.settingsButton),
      _acceptButton(elements.acceptButton),
      _previewTextScrollRect(elements.previewTextScrollRect),
      _togglesScrollRect(elements.togglesScrollRect),
      _togglesView(elements.togglesView != nullptr         ? elements.togglesView
                   : elements.togglesScrollRect != nullptr ? &elements.togglesScrollRect->Object()
                                                           : nullptr),
      _toggleTemplate(std::move(elements.toggleTemplate)) {
    // Both flags start set; the template decides whether the back key may close the page.
    isHideByEscape = true;
    isShowInterAdAfterHide = true;
}

void ConsentPageElementsContainer::Awake() {
    PooledElementsContainer::Awake();
    if (_settingsButton) {
        _settingsButton->AddListener([this] {
            ShowToggles();
            HidePreviewText();
        });
    }
    ShowPreviewText();
    HideToggles();
}

AdsToggle& ConsentPageElementsContainer::CreateToggle(ads::BaseAdController& adController) {
    // Checked before anything is created; the content is needed as the parent of the new row.
    if (!_toggleTemplate || !_togglesScrollRect || _togglesScrollRect->Content() == nullptr) {
        throw std::logic_error("The consent container has no toggle template or toggles view");
    }
    engine::scene::SceneObject& row =
        engine::scene::Instantiate(_toggleTemplate, &_togglesScrollRect->Content()->Object());
    AdsToggle* adsToggle = row.GetComponent<AdsToggle>();
    if (adsToggle == nullptr) {
        // The row is already in the scene here, so it is removed before the error leaves the
        // method.
        engine::scene::Destroy(row);
        throw std::logic_error("The consent toggle template has no AdsToggle on its root");
    }
    // Initialize can throw after the row was instantiated. The row is destroyed and the same
    // exception passed on, so the caller sees its original type.
    try {
        adsToggle->Initialize(adController);
    } catch (...) {
        engine::scene::Destroy(row);
        throw;
    }
    // Listed only once Initialize has succeeded, so a listed row has its network and
    // ApplyToggleStateToAds does not throw for lack of one.
    _toggles.emplace_back(adsToggle);
    return *adsToggle;
}

void ConsentPageElementsContainer::ShowPreviewText() {
    SetActive(_settingsButton ? &_settingsButton->Object() : nullptr, true);
    SetActive(_previewTextScrollRect ? &_previewTextScrollRect->Object() : nullptr, true);
}

void ConsentPageElementsContainer::HidePreviewText() {
    SetActive(_settingsButton ? &_settingsButton->Object() : nullptr, false);
    SetActive(_previewTextScrollRect ? &_previewTextScrollRect->Object() : nullptr, false);
}

void ConsentPageElementsContainer::ShowToggles() {
    SetActive(_togglesView.Get(), true);
}

void ConsentPageElementsContainer::HideToggles() {
    SetActive(_togglesView.Get(), false);
}

// Reads the object's own active flag, so it can be true while a parent is inactive.
bool ConsentPageElementsContainer::IsPreviewTextShown() const {
    return _previewTextScrollRect && _previewTextScrollRect->Object().IsActiveSelf();
}

bool ConsentPageElementsContainer::IsTogglesShown() const {
    return _togglesView && _togglesView->IsActiveSelf();
}

void ConsentPageElementsContainer::ToBaseState() {
    PooledElementsContainer::ToBaseState();
    SetVerticalScrollbar(_previewTextScrollRect.Get(), 0);
    SetVerticalScrollbar(_togglesScrollRect.Get(), 0);
    if (_togglesScrollRect && _togglesScrollRect->Content() != nullptr) {
        widgets::TransformExtensions::DestroyAllChilds(*_togglesScrollRect->Content());
    }
    // Cleared even when there is no scroll content, so no reference to an old row remains.
    _toggles.clear();
    if (_acceptButton) {
        // These listeners capture the page that used the container and must not outlive it. The
        // settings listener captures only the container, so it stays.
        _acceptButton->RemoveAllListeners();
    }
}

}  // namespace pages::consent
