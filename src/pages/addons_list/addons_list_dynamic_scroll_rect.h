#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

#include "catalogue/addon_page_data.h"
#include "engine/core/event.h"
#include "engine/scene/scene_object.h"
#include "pages/addons_list/addons_list_card.h"
#include "pages/addons_list/addons_list_card_creator.h"
#include "pages/addons_list/addons_list_card_pool.h"
#include "pages/addons_list/addons_list_card_with_index.h"
#include "widgets/dynamic_scroll_rect.h"

namespace pages::addons_list {

// The recycling list of the catalogue: one card per attached item, taken from its own card pool
// (made by Initialize) and given back when detached. An attached card is named
// "AddonsListCard_<index>" and starts filling itself with its item; a tap on it opens the item's
// page on the main stack.
class AddonsListDynamicScrollRect : public widgets::DynamicScrollRect<catalogue::AddonPageData*> {
public:
    // Scene-set: what new cards are made from.
    engine::scene::Template cardTemplate;

    // Raised after every attach at the end.
    engine::core::Event<> OnLastElementAdded;
    // Raised when the card attached at the end holds the last item of DataSource.
    engine::core::Event<> OnLastElementInDataSourceAdded;

    // The index of the last attached card, −1 when none is attached.
    int32_t LastUsedIndex() const;
    bool IsElementsToAddAtTopExist() const override;
    bool IsElementsToAddAtBottomExist() const override;

    void Initialize() override;
    // Pivot back and scrolled to the start, DataSource emptied, the two events without
    // subscribers, every attached card given back.
    void ToBaseState() override;

    const std::list<AddonsListCardWithIndex>& CardsInUse() const { return _cardsInUse; }
    AddonsListCardPool* CardPool() const { return _addonPageDataPool.get(); }
    // How many cards the list has ever made.
    size_t CardsCreated() const { return _creator ? _creator->CreatedCount() : 0; }

protected:
    void AddFirst() override;
    void AddLast() override;
    void RemoveFirst() override;
    void RemoveLast() override;

    engine::scene::SceneObject& Content() const;

private:
    AddonsListCard& AttachCard(int32_t index);
    void ClearCardsInUse();
    void ShowAddonPageWithAddonData(catalogue::AddonPageData& addonPageData);
    void InvokeIfAddedLastInDataSource();

    std::list<AddonsListCardWithIndex> _cardsInUse;
    std::unique_ptr<AddonsListCardCreator> _creator;
    std::unique_ptr<AddonsListCardPool> _addonPageDataPool;
};

}  // namespace pages::addons_list
