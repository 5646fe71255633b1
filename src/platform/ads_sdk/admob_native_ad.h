#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "platform/ads_sdk/admob_load_outcome.h"

namespace platform::ads_sdk {

class AdmobAdLoader;

// A native ad of the first network: its parts, which the app draws with its own elements, and
// the scene objects the app registers as showing them. A registered object needs a box collider
// (its tap target): a tap inside an enabled collider of a registered object is a click on the
// ad. An object shows one ad at a time: registering it with another ad takes it from this one.
// Texts and pictures may be read on any thread; registering belongs to the frame thread.
class AdmobNativeAd : public std::enable_shared_from_this<AdmobNativeAd> {
public:
    static std::shared_ptr<AdmobNativeAd> Create(std::weak_ptr<AdmobAdLoader> loader,
                                                 AdmobLoadOutcome outcome);
    AdmobNativeAd(const AdmobNativeAd&) = delete;
    AdmobNativeAd& operator=(const AdmobNativeAd&) = delete;

    // Empty when the ad has no such text. Test ads begin their headline with "Test ad: ".
    std::string GetHeadlineText() const;
    std::string GetBodyText() const;
    std::string GetAdvertiserText() const;
    std::string GetCallToActionText() const;
    // Null when the ad has no such picture; the image list may be empty.
    engine::render::TexturePtr GetIconTexture() const;
    std::vector<engine::render::TexturePtr> GetImageTextures() const;
    engine::render::TexturePtr GetAdChoicesLogoTexture() const;
    bool IsTestAd() const { return _ad.isTestAd; }

    // False (and nothing registered) when the object has no box collider.
    bool RegisterHeadlineTextGameObject(engine::scene::SceneObject& object);
    bool RegisterBodyTextGameObject(engine::scene::SceneObject& object);
    bool RegisterAdvertiserTextGameObject(engine::scene::SceneObject& object);
    bool RegisterCallToActionGameObject(engine::scene::SceneObject& object);
    bool RegisterIconImageGameObject(engine::scene::SceneObject& object);
    bool RegisterAdChoicesLogoGameObject(engine::scene::SceneObject& object);
    // How many of the objects were registered.
    size_t RegisterImageGameObjects(const std::vector<engine::scene::SceneObject*>& objects);

    // ---- the SDK's own ----
    std::shared_ptr<AdmobAdLoader> Loader() const { return _loader.lock(); }
    const std::vector<engine::scene::ObjectRef<engine::scene::SceneObject>>& RegisteredObjects()
        const {
        return _registered;
    }
    bool IsRegistered(const engine::scene::SceneObject& object) const;
    void Forget(const engine::scene::SceneObject& object);

private:
    AdmobNativeAd(std::weak_ptr<AdmobAdLoader> loader, AdmobLoadOutcome outcome);
    bool Register(engine::scene::SceneObject& object);

    std::weak_ptr<AdmobAdLoader> _loader;
    AdmobLoadOutcome _ad;
    engine::render::TexturePtr _adChoicesLogo;
    std::vector<engine::scene::ObjectRef<engine::scene::SceneObject>> _registered;
};

}  // namespace platform::ads_sdk
