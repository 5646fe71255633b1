#pragma once

#include <list>

#include "app/pooled_elements_container.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "pages/consent/ads_toggle.h"

namespace ads {
class BaseAdController;
}

namespace pages::consent {

// The consent page's scene holder. It first shows the explanation with the settings button;
// the settings button swaps them for the toggles view (there is no way back). Its template puts
// it on the root after the elements.
class ConsentPageElementsContainer
    : public app::PooledElementsContainer<ConsentPageElementsContainer> {
public:
    struct Elements {
        engine::ui::Button* settingsButton = nullptr;
        engine::ui::Button* acceptButton = nullptr;
        engine::ui::ScrollRect* previewTextScrollRect = nullptr;
        engine::ui::ScrollRect* togglesScrollRect = nullptr;
        // What ShowToggles shows: the toggles' scroll view and what goes with it (a hint);
        // the scroll view's own object when none is given.
        engine::scene::SceneObject* togglesView = nullptr;
        // Builds one AdsToggle row; its root carries the AdsToggle.
        engine::scene::Template toggleTemplate;
    };

    explicit ConsentPageElementsContainer(Elements elements);

    engine::ui::Button& SettingsButton() const { return *_settingsButton; }
    engine::ui::Button& AcceptButton() const { return *_acceptButton; }
    engine::ui::ScrollRect& PreviewTextScrollRect() const { return *_previewTextScrollRect; }
    engine::ui::ScrollRect& TogglesScrollRect() const { return *_togglesScrollRect; }
    const engine::scene::Template& ToggleTemplate() const { return _toggleTemplate; }
    // The toggles, in creation order (top to bottom).
    const std::list<engine::scene::ObjectRef<AdsToggle>>& Toggles() const { return _toggles; }

    // A toggle from the template under the toggles view's content, initialised with the
    // network and appended to Toggles. std::logic_error when the template's root has no
    // AdsToggle; the AdsToggle's argument error for an unknown network (that toggle is then
    // destroyed and not listed).
    AdsToggle& CreateToggle(ads::BaseAdController& adController);

    void ShowPreviewText();
    void HidePreviewText();
    void ShowToggles();
    void HideToggles();

    bool IsPreviewTextShown() const;
    bool IsTogglesShown() const;

    // Base reset; both views back to the top end, the toggles destroyed and forgotten, the
    // accept button without listeners.
    void ToBaseState() override;

protected:
    // Base creation step, then the settings button's (lasting) listener; the explanation is
    // shown and the toggles hidden.
    void Awake() override;

private:
    engine::scene::ObjectRef<engine::ui::Button> _settingsButton;
    engine::scene::ObjectRef<engine::ui::Button> _acceptButton;
    engine::scene::ObjectRef<engine::ui::ScrollRect> _previewTextScrollRect;
    engine::scene::ObjectRef<engine::ui::ScrollRect> _togglesScrollRect;
    engine::scene::ObjectRef<engine::scene::SceneObject> _togglesView;
    engine::scene::Template _toggleTemplate;
    std::list<engine::scene::ObjectRef<AdsToggle>> _toggles;
};

}  // namespace pages::consent
