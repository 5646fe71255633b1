/*
 * Fills a set of optional UI elements with the parts of one native ad and moves them between a
 * waiting and a loaded state. Awake collects the bound elements and builds a collider object for
 * each, and Start announces the place to the ads controller. RegisterNativeAd then sends the ad's
 * parts through SetText or SetTexture, and the object these return decides whether a part is
 * registered with the ad. UnregisterNativeAd drops the ad and brings the waiting state back.
 */
#include "ads/native/native_components_container.h"

#include <utility>

#include "ads/ads_controller.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "widgets/rect_transform_extensions.h"

namespace ads::native {

using engine::scene::SceneObject;

NativeComponentsContainer::NativeComponentsContainer(NativeComponentsBindings bindings)
    : elements(std::move(bindings)) {}

void NativeComponentsContainer::Awake() {
    InitializeNativeElementsList();
    // The list was filled just above with present elements only, so no null check is needed. Both
    // lists grow in the same pass, which keeps disabler i paired with element i.
    for (auto& element : _nativeElements) {
        element->Object().SetActive(false);
        _disablers.emplace_back(&CreateDisabler(*element));
    }
    // The button image is not in _nativeElements, so it has to be hidden on its own, here and in
    // SetElementsInLoadingState.
    if (auto* buttonImage = elements.buttonImageObject.Get()) {
        buttonImage->SetActive(false);
    }
}

void NativeComponentsContainer::Start() {
    if (_isRegistered) {
        return;
    }
    AdsController* ads = AdsController::Instance();
    if (ads == nullptr) {
        engine::core::Log::Error("A native ad place found no AdsController; it shows no ad.");
        return;
    }
    // Set before the call, so code that runs inside RegisterNewNative already sees IsRegistered()
    // as true. Without a controller the flag stays false.
    _isRegistered = true;
    ads->RegisterNewNative(*this);
}

void NativeComponentsContainer::InitializeNativeElementsList() {
    // Absent elements leave no gap: with only the body text and the icon bound, the body is at
    // index 0 and the icon at 1. An index therefore does not tell the kind of element.
    auto add = [this](engine::scene::Component* element) {
        if (element != nullptr) {
            _nativeElements.emplace_back(element);
        }
    };
    add(elements.advertiserText.Get());
    add(elements.bodyText.Get());
    add(elements.headlineText.Get());
    add(elements.buttonText.Get());
    add(elements.iconTexture.Get());
    add(elements.imageTexture.Get());
    add(elements.adChoicesLogoTexture.Get());
}

// The disabler goes under the element's parent, not under the element, so that it is a separate
// object which hiding the element does not hide. It is handed the element's own box collider to
// work on.
NativeAdBoxColliderDisabler& NativeComponentsContainer::CreateDisabler(
    engine::scene::Component& toCreateDisabler) {
    SceneObject& element = toCreateDisabler.Object();
    SceneObject& disabler =
        SceneObject::Create(element.Name() + " BoxColliderDisabler", element.Parent());
    widgets::RectTransformExtensions::CopySizeAndPositionTo(element.Transform(),
                                                            disabler.Transform());
    disabler.AddComponent<engine::physics::BoxCollider>();
    // Never moves, but takes part in contact detection.
    auto& body = disabler.AddComponent<engine::physics::Rigidbody>();
    body.SetUseGravity(false);
    body.SetConstraints(engine::physics::RigidbodyConstraints::FreezeAll);
    return disabler.AddComponent<NativeAdBoxColliderDisabler>(
        element.GetComponent<engine::physics::BoxCollider>());
}

// A null ad is ignored and leaves the current ad and state as they are. A new ad may replace an
// old one without UnregisterNativeAd in between, because each setter either overwrites its element
// or hides it.
void NativeComponentsContainer::RegisterNativeAd(
    std::shared_ptr<platform::ads_sdk::AdmobNativeAd> nativeAd) {
    if (!nativeAd) {
        return;
    }
    _nativeAd = std::move(nativeAd);
    // The move has emptied the parameter, so from here on the ad is reached through the member.
    auto& ad = *_nativeAd;
    if (SceneObject* shown = SetAdvertiserText(ad.GetAdvertiserText())) {
        ad.RegisterAdvertiserTextGameObject(*shown);
    }
    if (SceneObject* shown = SetBodyText(ad.GetBodyText())) {
        ad.RegisterBodyTextGameObject(*shown);
    }
    if (SceneObject* shown = SetHeadlineText(ad.GetHeadlineText())) {
        ad.RegisterHeadlineTextGameObject(*shown);
    }
    if (SceneObject* shown = SetButtonText(ad.GetCallToActionText())) {
        ad.RegisterCallToActionGameObject(*shown);
    }
    if (SceneObject* shown = SetIconTexture(ad.GetIconTexture())) {
        ad.RegisterIconImageGameObject(*shown);
    }
    // If the ad has three pictures, one object is registered, the one showing the first. If it has
    // none, the list is empty and the call is skipped.
    std::vector<SceneObject*> images = SetImageTexture(ad.GetImageTextures());
    if (!images.empty() && images.front() != nullptr) {
        ad.RegisterImageGameObjects(images);
    }
    if (SceneObject* shown = SetAdChoicesLogoTexture(ad.GetAdChoicesLogoTexture())) {
        ad.RegisterAdChoicesLogoGameObject(*shown);
    }
    // Comes last, so the spinner gives way only when the parts are in place.
    SetIsLoaded(true);
}

// Gives up this place's share of the ad; the ad itself lives on while another holder has one. Old
// texts stay in their labels, only hidden.
void NativeComponentsContainer::UnregisterNativeAd() {
    _nativeAd.reset();
    _isLoaded = false;
    SetElementsInLoadingState(true);
}

// Passing true removes the spinner and shows the button image, but shows no ad element; that is up
// to the setters.
void NativeComponentsContainer::SetIsLoaded(bool isLoaded) {
    _isLoaded = isLoaded;
    SetElementsInLoadingState(!isLoaded);
}

SceneObject* NativeComponentsContainer::SetAdvertiserText(const std::string& text) {
    return SetText(elements.advertiserText.Get(), text);
}

SceneObject* NativeComponentsContainer::SetBodyText(const std::string& text) {
    return SetText(elements.bodyText.Get(), text);
}

SceneObject* NativeComponentsContainer::SetHeadlineText(const std::string& text) {
    return SetText(elements.headlineText.Get(), text);
}

SceneObject* NativeComponentsContainer::SetButtonText(const std::string& text) {
    return SetText(elements.buttonText.Get(), text);
}

SceneObject* NativeComponentsContainer::SetIconTexture(const engine::render::TexturePtr& texture) {
    return SetTexture(elements.iconTexture.Get(), texture);
}

SceneObject* NativeComponentsContainer::SetAdChoicesLogoTexture(
    const engine::render::TexturePtr& texture) {
    return SetTexture(elements.adChoicesLogoTexture.Get(), texture);
}

std::vector<SceneObject*> NativeComponentsContainer::SetImageTexture(
    const std::vector<engine::render::TexturePtr>& textures) {
    // An empty list becomes a null texture, which makes SetTexture hide the element, so the
    // picture of an earlier ad does not stay visible.
    SceneObject* shown =
        SetTexture(elements.imageTexture.Get(), textures.empty() ? nullptr : textures.front());
    if (shown == nullptr) {
        return {};
    }
    return {shown};
}

SceneObject* NativeComponentsContainer::SetText(engine::ui::Text* textLabel,
                                                const std::string& text) {
    if (textLabel == nullptr) {
        return nullptr;
    }
    if (text.empty()) {
        textLabel->Object().SetActive(false);
        return nullptr;
    }
    // The text is replaced before the label is shown, so a hidden label does not reappear with its
    // old text.
    textLabel->SetText(text);
    textLabel->Object().SetActive(true);
    return &textLabel->Object();
}

SceneObject* NativeComponentsContainer::SetTexture(widgets::ImageController* image,
                                                   const engine::render::TexturePtr& texture) {
    // Hidden first in either case, so a missing texture needs no further step and a present one is
    // swapped in while the object is inactive.
    if (image != nullptr) {
        image->Object().SetActive(false);
    }
    if (image == nullptr || !texture) {
        return nullptr;
    }
    image->SetTexture(texture);
    image->Object().SetActive(true);
    return &image->Object();
}

void NativeComponentsContainer::SetElementsInLoadingState(bool isLoading) {
    if (auto* spinner = elements.loadingElement.Get()) {
        spinner->Object().SetActive(isLoading);
    }
    if (auto* buttonImage = elements.buttonImageObject.Get()) {
        buttonImage->SetActive(!isLoading);
    }
    // Leaving the loading state must not show all elements: the setters have already shown those
    // with a value, and the empty ones have to stay hidden.
    if (!isLoading) {
        return;
    }
    for (auto& element : _nativeElements) {
        if (auto* component = element.Get()) {
            component->Object().SetActive(false);
        }
    }
}

}  // namespace ads::native
