/*
 * Keeps a window of attached cards over DataSource: _cardsInUse holds consecutive indices in
 * display order, and the add and remove steps grow or shrink it by one at either end. AttachCard
 * takes cards from the list's own pool, and removal gives them back. Initialize has to run before
 * the first attach, because it makes that pool and its creator.
 */
#include "pages/addons_list/addons_list_dynamic_scroll_rect.h"

#include <memory>
#include <string>

#include "app/page_stack.h"
#include "engine/core/task_extensions.h"
#include "pages/addon_page/addon_page.h"

namespace pages::addons_list {

// The −1 for an empty window makes LastUsedIndex() + 1 the next index to attach in every case: 0
// at the start, 8 after card 7.
int32_t AddonsListDynamicScrollRect::LastUsedIndex() const {
    return _cardsInUse.empty() ? -1 : _cardsInUse.back().Index;
}

// With nothing attached there is no top to extend, so the first card has to come from AddLast.
bool AddonsListDynamicScrollRect::IsElementsToAddAtTopExist() const {
    return !_cardsInUse.empty() && _cardsInUse.front().Index > 0;
}

// With 12 items and card 11 attached, 12 < 12 is false; with nothing attached, 0 < 12 is true.
bool AddonsListDynamicScrollRect::IsElementsToAddAtBottomExist() const {
    return static_cast<size_t>(LastUsedIndex() + 1) < DataSource.size();
}

void AddonsListDynamicScrollRect::Initialize() {
    // A second run would replace the pool and creator while their cards may still be in use.
    if (IsInitialized()) {
        return;
    }
    DynamicScrollRect::Initialize();
    _creator = std::make_unique<AddonsListCardCreator>(cardTemplate);
    _addonPageDataPool = std::make_unique<AddonsListCardPool>();
    // Pool and creator point at each other without owning; the list owns both, so neither pointer
    // outlives its target while the list lives.
    _addonPageDataPool->SetCreator(_creator.get());
    _creator->SetPool(_addonPageDataPool.get());
}

void AddonsListDynamicScrollRect::ToBaseState() {
    DynamicScrollRect::ToBaseState();
    DataSource.clear();
    // Subscribers belong to the page that used the list last, and must not hear of cards attached
    // for the next one.
    OnLastElementAdded.RemoveAll();
    OnLastElementInDataSourceAdded.RemoveAll();
    ClearCardsInUse();
}

engine::scene::SceneObject& AddonsListDynamicScrollRect::Content() const {
    return ScrollRect()->Content()->Object();
}

// Shared by both ends: the caller then sets the card's place among its siblings and records it in
// _cardsInUse. The index must be within DataSource; it is not checked here.
AddonsListCard& AddonsListDynamicScrollRect::AttachCard(int32_t index) {
    AddonsListCard& card = _addonPageDataPool->GetFree();
    card.Object().SetName("AddonsListCard_" + std::to_string(index));
    card.Object().SetParent(&Content());
    // Nothing waits for the filling, so the card is attached at once and its content may arrive
    // later.
    auto filling = card.SetAddonPageData(*DataSource[static_cast<size_t>(index)]);
    engine::core::TaskExtensions::DontIgnoreException(filling);
    card.OnCardClickEvent.Subscribe([this](catalogue::AddonPageData& addonPageData) {
        ShowAddonPageWithAddonData(addonPageData);
    });
    return card;
}

void AddonsListDynamicScrollRect::AddLast() {
    const int32_t index = LastUsedIndex() + 1;
    AddonsListCard& card = AttachCard(index);
    card.Object().SetAsLastSibling();
    // Recorded before the events, because their handlers and the last-item check read
    // LastUsedIndex.
    _cardsInUse.push_back({index, &card});
    OnLastElementAdded.Raise();
    InvokeIfAddedLastInDataSource();
}

void AddonsListDynamicScrollRect::AddFirst() {
    // Needs an attached card with an index above 0, which is what IsElementsToAddAtTopExist tests.
    // No event is raised at this end.
    const int32_t index = _cardsInUse.front().Index - 1;
    AddonsListCard& card = AttachCard(index);
    card.Object().SetAsFirstSibling();
    _cardsInUse.push_front({index, &card});
}

// The extents alone ask for removals, also when nothing is attached.
void AddonsListDynamicScrollRect::RemoveFirst() {
    if (_cardsInUse.empty()) {
        return;
    }
    AddonsListCard* card = _cardsInUse.front().Card;
    _cardsInUse.pop_front();
    _addonPageDataPool->SetFree(*card);
}

void AddonsListDynamicScrollRect::RemoveLast() {
    if (_cardsInUse.empty()) {
        return;
    }
    AddonsListCard* card = _cardsInUse.back().Card;
    _cardsInUse.pop_back();
    _addonPageDataPool->SetFree(*card);
}

void AddonsListDynamicScrollRect::ClearCardsInUse() {
    while (!_cardsInUse.empty()) {
        AddonsListCard* card = _cardsInUse.front().Card;
        _cardsInUse.pop_front();
        _addonPageDataPool->SetFree(*card);
    }
}

void AddonsListDynamicScrollRect::ShowAddonPageWithAddonData(
    catalogue::AddonPageData& addonPageData) {
    app::PageStack& stack = app::PageStack::MainPageStack();
    auto page = std::make_shared<addon_page::AddonPage>(stack);
    page->SetData(addonPageData);
    stack.ShowPageLast(page);
}

void AddonsListDynamicScrollRect::InvokeIfAddedLastInDataSource() {
    if (static_cast<size_t>(LastUsedIndex() + 1) == DataSource.size()) {
        OnLastElementInDataSourceAdded.Raise();
    }
}

}  // namespace pages::addons_list
