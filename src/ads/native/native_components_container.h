#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/native/native_ad_box_collider_disabler.h"
#include "ads/native/native_components_bindings.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "platform/ads_sdk/admob_native_ad.h"
#include "widgets/i_pool.h"

namespace ads::native {

// One place for a native ad, drawn with the app's own elements: it shows a spinner until the
// native ad controller pairs it with an ad, then the ad's parts, each registered with the ad.
// When created it hides its elements and gives each a disabler; once before its first frame it
// registers with AdsController::Instance(), once in its life: taken again from its pool, it
// shows the ad it had.
class NativeComponentsContainer : public engine::scene::Component {
public:
    explicit NativeComponentsContainer(NativeComponentsBindings bindings);

    NativeComponentsBindings elements;
    // The pool it goes back to (set by its creator; none for a place that belongs to a
    // dialogue's own elements).
    widgets::IPool<NativeComponentsContainer>* Pool = nullptr;

    // The present elements in the order advertiser, body, headline, button text, icon, image,
    // ad-choices logo, and their disablers in the same order.
    const std::vector<engine::scene::ObjectRef<engine::scene::Component>>& NativeElements() const {
        return _nativeElements;
    }
    const std::vector<engine::scene::ObjectRef<NativeAdBoxColliderDisabler>>& Disablers() const {
        return _disablers;
    }

    // Shows the ad's parts and registers each shown element with it.
    void RegisterNativeAd(std::shared_ptr<platform::ads_sdk::AdmobNativeAd> nativeAd);
    // Back to waiting: the spinner again.
    void UnregisterNativeAd();
    bool IsLoaded() const { return _isLoaded; }
    // Stores it; false also enters the loading state, true leaves it.
    void SetIsLoaded(bool isLoaded);
    const std::shared_ptr<platform::ads_sdk::AdmobNativeAd>& NativeAd() const { return _nativeAd; }
    bool IsRegistered() const { return _isRegistered; }

    // Each setter shows the value and gives the object that shows it now, or null (the
    // element is absent or the value empty: the element is hidden).
    engine::scene::SceneObject* SetAdvertiserText(const std::string& text);
    engine::scene::SceneObject* SetBodyText(const std::string& text);
    engine::scene::SceneObject* SetHeadlineText(const std::string& text);
    engine::scene::SceneObject* SetButtonText(const std::string& text);
    engine::scene::SceneObject* SetIconTexture(const engine::render::TexturePtr& texture);
    engine::scene::SceneObject* SetAdChoicesLogoTexture(const engine::render::TexturePtr& texture);
    // Only the first picture is shown; the list holds its object, or is empty.
    std::vector<engine::scene::SceneObject*> SetImageTexture(
        const std::vector<engine::render::TexturePtr>& textures);

protected:
    void Awake() override;
    void Start() override;

private:
    void InitializeNativeElementsList();
    NativeAdBoxColliderDisabler& CreateDisabler(engine::scene::Component& toCreateDisabler);
    void SetElementsInLoadingState(bool isLoading);
    static engine::scene::SceneObject* SetText(engine::ui::Text* textLabel,
                                               const std::string& text);
    static engine::scene::SceneObject* SetTexture(widgets::ImageController* image,
                                                  const engine::render::TexturePtr& texture);

    std::vector<engine::scene::ObjectRef<engine::scene::Component>> _nativeElements;
    std::vector<engine::scene::ObjectRef<NativeAdBoxColliderDisabler>> _disablers;
    std::shared_ptr<platform::ads_sdk::AdmobNativeAd> _nativeAd;
    bool _isLoaded = false;
    bool _isRegistered = false;
};

}  // namespace ads::native
