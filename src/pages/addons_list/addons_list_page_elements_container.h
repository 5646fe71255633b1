#pragma once

#include "app/pooled_elements_container.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "pages/addons_list/addons_list_dynamic_scroll_rect.h"

namespace pages::addons_list {

// The addons list page's scene holder: the back button, the recycling list (the plain one or
// the one with native ads) and the template of the end-of-list spinner. Its creation step
// initializes the list. Its template puts it on the root after the elements.
class AddonsListPageElementsContainer
    : public app::PooledElementsContainer<AddonsListPageElementsContainer> {
public:
    struct Elements {
        engine::ui::Button* backButton = nullptr;
        AddonsListDynamicScrollRect* addonsScrollRect = nullptr;
        // Builds the end-of-list spinner.
        engine::scene::Template loadingElementTemplate;
    };

    explicit AddonsListPageElementsContainer(Elements elements);

    engine::ui::Button& BackButton() const { return *_backButton; }
    AddonsListDynamicScrollRect& AddonsScrollRect() const { return *_addonsScrollRect; }
    const engine::scene::Template& LoadingElementTemplate() const {
        return _loadingElementTemplate;
    }

    // The list's reset, the base reset, and the back button without listeners.
    void ToBaseState() override;

protected:
    void Awake() override;

private:
    engine::scene::ObjectRef<engine::ui::Button> _backButton;
    engine::scene::ObjectRef<AddonsListDynamicScrollRect> _addonsScrollRect;
    engine::scene::Template _loadingElementTemplate;
};

}  // namespace pages::addons_list
