/*
 * Exposes the texts and pictures of one loaded ad and keeps the list of scene objects that display
 * it. The getters read the stored load outcome, picking texts by its language code. The public
 * registration methods all go through the private Register, which adds to the list and reports the
 * object to AdmobNativeClickTracker. The tracker later walks that list to find taps, and calls
 * Forget on the other ads it knows when an object changes hands.
 */
#include "platform/ads_sdk/admob_native_ad.h"

#include <algorithm>
#include <utility>

#include "engine/physics/box_collider.h"
#include "platform/ads_sdk/admob_native_click_tracker.h"
#include "platform/ads_sdk/house_ad_library.h"

namespace platform::ads_sdk {

std::shared_ptr<AdmobNativeAd> AdmobNativeAd::Create(std::weak_ptr<AdmobAdLoader> loader,
                                                     AdmobLoadOutcome outcome) {
    // The constructor is private, which rules out make_shared; shared ownership is needed because
    // Register calls shared_from_this.
    return std::shared_ptr<AdmobNativeAd>(new AdmobNativeAd(std::move(loader), std::move(outcome)));
}

AdmobNativeAd::AdmobNativeAd(std::weak_ptr<AdmobAdLoader> loader, AdmobLoadOutcome outcome)
    : _loader(std::move(loader)),
      _ad(std::move(outcome)),
      _adChoicesLogo(HouseAdLibrary::Instance().AdChoicesLogo()) {}

std::string AdmobNativeAd::GetHeadlineText() const {
    std::string headline = HouseAdCreative::TextIn(_ad.creative.headline, _ad.languageCode);
    // A headline "Play now" becomes "Test ad: Play now" when isTestAd is set.
    return _ad.isTestAd ? "Test ad: " + headline : headline;
}

std::string AdmobNativeAd::GetBodyText() const {
    return HouseAdCreative::TextIn(_ad.creative.body, _ad.languageCode);
}

std::string AdmobNativeAd::GetAdvertiserText() const {
    return HouseAdCreative::TextIn(_ad.creative.advertiser, _ad.languageCode);
}

std::string AdmobNativeAd::GetCallToActionText() const {
    return HouseAdCreative::TextIn(_ad.creative.callToAction, _ad.languageCode);
}

engine::render::TexturePtr AdmobNativeAd::GetIconTexture() const {
    return _ad.creative.icon;
}

std::vector<engine::render::TexturePtr> AdmobNativeAd::GetImageTextures() const {
    if (!_ad.creative.image) {
        return {};
    }
    return {_ad.creative.image};
}

engine::render::TexturePtr AdmobNativeAd::GetAdChoicesLogoTexture() const {
    return _adChoicesLogo;
}

bool AdmobNativeAd::RegisterHeadlineTextGameObject(engine::scene::SceneObject& object) {
    return Register(object);
}

bool AdmobNativeAd::RegisterBodyTextGameObject(engine::scene::SceneObject& object) {
    return Register(object);
}

bool AdmobNativeAd::RegisterAdvertiserTextGameObject(engine::scene::SceneObject& object) {
    return Register(object);
}

bool AdmobNativeAd::RegisterCallToActionGameObject(engine::scene::SceneObject& object) {
    return Register(object);
}

bool AdmobNativeAd::RegisterIconImageGameObject(engine::scene::SceneObject& object) {
    return Register(object);
}

bool AdmobNativeAd::RegisterAdChoicesLogoGameObject(engine::scene::SceneObject& object) {
    return Register(object);
}

// Null entries and objects without a box collider are skipped without ending the loop: three
// pointers, one null and one lacking a collider, give 1.
size_t AdmobNativeAd::RegisterImageGameObjects(
    const std::vector<engine::scene::SceneObject*>& objects) {
    size_t registered = 0;
    for (engine::scene::SceneObject* object : objects) {
        if (object != nullptr && Register(*object)) {
            ++registered;
        }
    }
    return registered;
}

bool AdmobNativeAd::IsRegistered(const engine::scene::SceneObject& object) const {
    return std::any_of(_registered.begin(), _registered.end(),
                       [&](const auto& entry) { return entry.Get() == &object; });
}

void AdmobNativeAd::Forget(const engine::scene::SceneObject& object) {
    // References to destroyed objects are swept out in the same pass.
    std::erase_if(_registered,
                  [&](const auto& entry) { return !entry.IsAlive() || entry.Get() == &object; });
}

bool AdmobNativeAd::Register(engine::scene::SceneObject& object) {
    // Tested before anything changes, so a refusal leaves this list and the other ads as they
    // were.
    if (object.GetComponent<engine::physics::BoxCollider>() == nullptr) {
        return false;
    }
    // An object registered twice, say as headline and body, keeps a single entry.
    if (!IsRegistered(object)) {
        _registered.emplace_back(&object);
    }
    AdmobNativeClickTracker::Instance().Track(shared_from_this(), object);
    return true;
}

}  // namespace platform::ads_sdk
