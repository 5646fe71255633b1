#pragma once

#include <memory>
#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/ui_simple_page.h"
#include "catalogue/addon_page_data_storage.h"
#include "engine/core/event.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"

#include "pages/addons_list/addons_list_page_elements_container.h"
#include "pages/addons_list/addons_list_search.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"

namespace pages::addons_list {

// The whole catalogue as one recycling list of cards, in the store's order. A spinner at the end
// of the list ("AddonsListLoadingElement") says that more items follow; it goes once the last
// item's card has been attached (and stays while the store is empty). The back button acts like
// the system back key, except that with text in the search field it empties the field first.
// Above the list sit the search controls (AddonsListSearch): the list then shows the search's
// results, and the spinner goes once the last result's card is attached.
class AddonsListPage : public app::UISimplePage {
public:
    // Set by AddonsListPagePool when it is created.
    static inline widgets::PoolSlot<AddonsListPageElementsContainer> Pool;

    explicit AddonsListPage(app::PageStack& mainPageStack);

    engine::core::Event<> OnBackButtonClick;

    // Lists every item of the store; the list attaches their cards one per frame.
    void SetAddonPageDataStorage(catalogue::AddonPageDataStorage& storage);
    // The store's records were replaced by a new catalogue: the list shows the new ones and
    // the search index is built again for them.
    void OnCatalogueReplaced();

    AddonsListSearch& Search() const { return *_search; }
    // With text in the search field, empties it; else as any page (popups first).
    void OnEscape() override;

    AddonsListPageElementsContainer& ElementsContainer() const { return *_elementsContainer; }
    // Keyboard focus starts on the first card in sight (the back button while none is).
    engine::ui::Selectable* MainAction() const override;
    engine::scene::SceneObject* LoadingElement() const { return _loadingElement.Get(); }

    // Raises OnDispose, destroys the spinner and frees the container.
    void Dispose() override;

private:
    void SetLoadingElementAsLastSiblings();
    void DisableLoadingElementIfNothingToLoad();
    void StartSearch();

    AddonsListPageElementsContainer* _elementsContainer;
    engine::scene::ObjectRef<engine::scene::SceneObject> _loadingElement;
    catalogue::AddonPageDataStorage* _addonPageDataStorage = nullptr;
    std::unique_ptr<AddonsListSearch> _search;
};

// The page's pool and creator, added beside its container template by the scene set-up.
using AddonsListPagePool = app::PagePool<AddonsListPageElementsContainer, &AddonsListPage::Pool>;
using AddonsListPageCreator = app::BaseCreator<AddonsListPageElementsContainer>;

}  // namespace pages::addons_list
