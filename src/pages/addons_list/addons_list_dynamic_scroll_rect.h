#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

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
//
// A view wide enough for several cards shows them side by side (Columns): then the content's
// children are rows ("AddonsListRow") and each card sits in a fixed column of the row its index
// gives, shrunk to the column's width. A card's row and column follow from its index alone, so
// attaching or detaching a card never moves another one; a row comes when its first card is
// attached and goes when its last is detached, and still one card is attached or detached per
// frame. When the column count changes (a resized window) the cards are detached and the list
// fills again from its start at the new count.
class AddonsListDynamicScrollRect : public widgets::DynamicScrollRect<catalogue::AddonPageData*> {
public:
    // The narrowest a card is shown in a row of several.
    static constexpr float kCardMinWidth = 600;
    // Columns for a view this wide: floor(width ÷ kCardMinWidth), at least 1, and at least 2 on
    // a landscape screen.
    static int ColumnsFor(float viewWidth, bool isLandscape);
    int Columns() const { return _columns; }

    // Scene-set: what new cards are made from.
    engine::scene::Template cardTemplate;

    // Which items are favourites the catalogue has dropped (their cards are greyed out); none
    // when unset.
    std::function<bool(const catalogue::AddonPageData&)> isGone;

    // Raised after every attach at the end.
    engine::core::Event<> OnLastElementAdded;
    // Raised when the card attached at the end holds the last item of DataSource.
    engine::core::Event<> OnLastElementInDataSourceAdded;

    // The index of the last attached card, −1 when none is attached.
    int32_t LastUsedIndex() const;
    bool IsElementsToAddAtTopExist() const override;
    bool IsElementsToAddAtBottomExist() const override;

    void Initialize() override;
    // Shows these items instead of DataSource's, from the top: every card (and what goes
    // between them) detached, the list scrolled back, and filled again one card per frame.
    void ReplaceDataSource(std::vector<catalogue::AddonPageData*> items);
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
    // Follows the view's width (the column count) before the list's per-frame step.
    void Update() override;

    engine::scene::SceneObject& Content() const;
    // The content's child that holds the card: the card itself in one column, else its row.
    engine::scene::SceneObject& PlaceOf(const AddonsListCard& card) const;
    // Items come in groups of this many, each group's cards in rows of their own (0: one run of
    // rows); a list that puts something between groups says so.
    virtual int32_t GroupSize() const { return 0; }
    // Every attached element back to its pool (for a column change).
    virtual void DetachAll();

private:
    struct Row {
        int32_t key = 0;
        engine::scene::SceneObject* object = nullptr;
        int cards = 0;
    };

    AddonsListCard& AttachCard(int32_t index, bool isAtEnd);
    // The row of that index's card, attached at the end or the start when it is not yet.
    engine::scene::SceneObject& RowFor(int32_t index, bool isAtEnd);
    void PlaceInRow(AddonsListCard& card, int32_t index) const;
    void ReleaseFromRow(int32_t index);
    int32_t RowKeyOf(int32_t index) const;
    int32_t ColumnOf(int32_t index) const;
    float CellWidth() const;
    void ClearCardsInUse();
    void ShowAddonPageWithAddonData(catalogue::AddonPageData& addonPageData);
    void InvokeIfAddedLastInDataSource();

    std::list<AddonsListCardWithIndex> _cardsInUse;
    std::list<Row> _rowsInUse;
    std::vector<engine::scene::SceneObject*> _freeRows;
    int _columns = 1;
    std::unique_ptr<AddonsListCardCreator> _creator;
    std::unique_ptr<AddonsListCardPool> _addonPageDataPool;
};

}  // namespace pages::addons_list
