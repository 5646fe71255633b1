/*
 * Keeps an unbroken run of DataSource's items attached as cards, held in index order in
 * _cardsInUse. The base class's per-frame step adds or removes at either end: adding goes through
 * AttachCard, which takes a pooled card, places it and starts its filling, and removing gives the
 * card back to the pool. With several columns _rowsInUse follows the same run, counting the cards
 * in each row. Row and column are worked out from the index and _columns, so _columns may change
 * only while no card is attached. Initialize makes the pool and has to come before the first
 * attach.
 */
#include "pages/addons_list/addons_list_dynamic_scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "app/page_stack.h"
#include "engine/core/task_extensions.h"
#include "engine/render/screen.h"
#include "pages/addon_page/addon_page.h"
#include "pages/addons_list/addons_list_card_template.h"
#include "widgets/page_style.h"

namespace pages::addons_list {

int AddonsListDynamicScrollRect::ColumnsFor(float viewWidth, bool isLandscape) {
    // A little slack: a view exactly three cards wide comes out of the canvas scale as
    // 1799.9998 units now and then.
    const int fitting = static_cast<int>(std::floor(viewWidth / kCardMinWidth + 1e-4f));
    // A portrait view 500 units wide fits 0 and still gets 1 column; a landscape one of 1000 fits
    // 1 and gets 2, with cards narrower than kCardMinWidth.
    return std::max(isLandscape ? 2 : 1, fitting);
}

// The −1 lets callers add 1 without a special case: on an empty list AddLast starts at index 0.
int32_t AddonsListDynamicScrollRect::LastUsedIndex() const {
    return _cardsInUse.empty() ? -1 : _cardsInUse.back().Index;
}

bool AddonsListDynamicScrollRect::IsElementsToAddAtTopExist() const {
    return !_cardsInUse.empty() && _cardsInUse.front().Index > 0;
}

bool AddonsListDynamicScrollRect::IsElementsToAddAtBottomExist() const {
    // The 1 is added before the cast, so −1 becomes 0 and not a huge unsigned number.
    return static_cast<size_t>(LastUsedIndex() + 1) < DataSource.size();
}

void AddonsListDynamicScrollRect::Initialize() {
    // A second call must not replace the pool, since attached cards go back to the one they came
    // from.
    if (IsInitialized()) {
        return;
    }
    DynamicScrollRect::Initialize();
    // cardTemplate is read here, so it has to be set before. The creator and the pool refer to
    // each other by plain pointers, and this list owns both.
    _creator = std::make_unique<AddonsListCardCreator>(cardTemplate);
    _addonPageDataPool = std::make_unique<AddonsListCardPool>();
    _addonPageDataPool->SetCreator(_creator.get());
    _creator->SetPool(_addonPageDataPool.get());
}

void AddonsListDynamicScrollRect::ToBaseState() {
    DynamicScrollRect::ToBaseState();
    DataSource.clear();
    OnLastElementAdded.RemoveAll();
    OnLastElementInDataSourceAdded.RemoveAll();
    // Works after DataSource is emptied because detaching uses only the indexes kept in
    // _cardsInUse. With no card attached the pool is not touched.
    ClearCardsInUse();
}

void AddonsListDynamicScrollRect::ReplaceDataSource(std::vector<catalogue::AddonPageData*> items) {
    if (IsInitialized()) {
        DetachAll();
        // The qualified call resets only the base part; this class's own ToBaseState would also
        // drop the subscribers of both events. Before Initialize only the items are stored.
        DynamicScrollRect::ToBaseState();
        if (widgets::AdaptiveScrollRectForPivot* scroll = ScrollRect()) {
            // Back where a new list starts: a result set begins at its top.
            scroll->SetVelocity({0, 0});
            Content().Transform().SetAnchoredPosition({0, 0});
            scroll->SetVerticalNormalizedPosition(1);
        }
    }
    DataSource = std::move(items);
}

engine::scene::SceneObject& AddonsListDynamicScrollRect::Content() const {
    return ScrollRect()->Content()->Object();
}

engine::scene::SceneObject& AddonsListDynamicScrollRect::PlaceOf(const AddonsListCard& card) const {
    engine::scene::SceneObject& object = card.Object();
    return _columns > 1 && object.Parent() != nullptr ? *object.Parent() : object;
}

void AddonsListDynamicScrollRect::Update() {
    if (IsInitialized()) {
        const engine::render::Screen& screen = engine::render::Screen::Instance();
        const int columns =
            ColumnsFor(Object().Transform().Rect().width, screen.Width() > screen.Height());
        if (columns != _columns) {
            // Must come before _columns changes, as the rows are found again by the old count:
            // card 5 is in row 2 with two columns but in row 1 with three.
            DetachAll();
            _columns = columns;
            // Filled again from the start: the old rows say nothing about the new ones.
            DynamicScrollRect::ToBaseState();
        }
    }
    DynamicScrollRect::Update();
}

void AddonsListDynamicScrollRect::DetachAll() {
    ClearCardsInUse();
}

int32_t AddonsListDynamicScrollRect::RowKeyOf(int32_t index) const {
    const int32_t group = GroupSize();
    if (group <= 0) {
        return index / _columns;
    }
    // Rounded up, so a group's last row may be partly filled and the next group still starts a new
    // one. With groups of 4 in 3 columns each group has 2 rows: index 3 gives 0 * 2 + 3 / 3 = 1
    // and index 5 gives 1 * 2 + 1 / 3 = 2.
    const int32_t rowsPerGroup = (group + _columns - 1) / _columns;
    return index / group * rowsPerGroup + index % group / _columns;
}

int32_t AddonsListDynamicScrollRect::ColumnOf(int32_t index) const {
    const int32_t group = GroupSize();
    // Counting restarts with each group: with groups of 4 in 3 columns, index 4 is in column 0.
    return (group <= 0 ? index : index % group) % _columns;
}

float AddonsListDynamicScrollRect::CellWidth() const {
    const float width = Object().Transform().Rect().width;
    const float spacing = widgets::PageStyle::Spacing;
    // One gap more than there are columns is taken off, for the gaps between cards and at both
    // sides. The clamp keeps the width positive in a very narrow view and never enlarges a card
    // beyond its template.
    const float cell =
        (width - static_cast<float>(_columns + 1) * spacing) / static_cast<float>(_columns);
    return std::clamp(cell, 1.0f, AddonsListCardTemplate::Width);
}

// Each call also counts one card into the row, so it has to be matched by one ReleaseFromRow for
// the same index.
engine::scene::SceneObject& AddonsListDynamicScrollRect::RowFor(int32_t index, bool isAtEnd) {
    const int32_t key = RowKeyOf(index);
    // Cards join only at the ends of the run, so the row can only be the one at that end or a new
    // one. With 3 columns and cards 0 to 3 attached, card 4 joins row 1 at the end and card 6
    // later opens row 2.
    if (!_rowsInUse.empty()) {
        Row& edge = isAtEnd ? _rowsInUse.back() : _rowsInUse.front();
        if (edge.key == key) {
            ++edge.cards;
            return *edge.object;
        }
    }
    engine::scene::SceneObject* row = nullptr;
    if (!_freeRows.empty()) {
        row = _freeRows.back();
        _freeRows.pop_back();
    } else {
        row = &engine::scene::SceneObject::Create("AddonsListRow");
    }
    row->SetParent(&Content());
    row->SetActive(true);
    const float cell = CellWidth();
    const float scale = cell / AddonsListCardTemplate::Width;
    // Set for reused rows too, since the cell width may have changed meanwhile. A cell of 492
    // gives scale 0.5 and a height of 349.75.
    row->Transform().SetSizeDelta(
        {static_cast<float>(_columns) * cell +
             static_cast<float>(_columns - 1) * widgets::PageStyle::Spacing,
         AddonsListCardTemplate::Height * scale});
    if (isAtEnd) {
        row->SetAsLastSibling();
        _rowsInUse.push_back({key, row, 1});
    } else {
        row->SetAsFirstSibling();
        _rowsInUse.push_front({key, row, 1});
    }
    return *row;
}

void AddonsListDynamicScrollRect::PlaceInRow(AddonsListCard& card, int32_t index) const {
    const float cell = CellWidth();
    const float scale = cell / AddonsListCardTemplate::Width;
    engine::scene::RectTransform& transform = card.Transform();
    // With anchor and pivot both at the top left, scaling leaves that corner in place and the x
    // offset is simply the column times cell plus spacing. AddFirst fills a row from its right
    // end, and no card has to move for it.
    transform.SetAnchors({0, 1}, {0, 1});
    transform.SetPivot({0, 1});
    transform.SetLocalScale({scale, scale, 1});
    transform.SetAnchoredPosition(
        {static_cast<float>(ColumnOf(index)) * (cell + widgets::PageStyle::Spacing), 0});
}

void AddonsListDynamicScrollRect::ReleaseFromRow(int32_t index) {
    if (_columns <= 1) {
        return;
    }
    const int32_t key = RowKeyOf(index);
    for (auto it = _rowsInUse.begin(); it != _rowsInUse.end(); ++it) {
        if (it->key != key) {
            continue;
        }
        // The last card out retires the row: it is parked, inactive, under the pool's parent and
        // kept for RowFor to reuse.
        if (--it->cards == 0) {
            engine::scene::SceneObject* row = it->object;
            _rowsInUse.erase(it);
            row->SetActive(false);
            row->SetParent(&AddonsListCardPool::PoolParent());
            _freeRows.push_back(row);
        }
        return;
    }
}

AddonsListCard& AddonsListDynamicScrollRect::AttachCard(int32_t index, bool isAtEnd) {
    AddonsListCard& card = _addonPageDataPool->GetFree();
    card.Object().SetName("AddonsListCard_" + std::to_string(index));
    if (_columns > 1) {
        card.Object().SetParent(&RowFor(index, isAtEnd));
        PlaceInRow(card, index);
    } else {
        card.Object().SetParent(&Content());
        // The content's layout places it; a card shown in a row before comes back full size.
        card.Transform().SetLocalScale({1, 1, 1});
    }
    // The index is not checked here; callers stay within DataSource and attach only next to the
    // current run.
    catalogue::AddonPageData& item = *DataSource[static_cast<size_t>(index)];
    card.SetIsGone(isGone && isGone(item));
    // The filling is not awaited, so the card is attached before its name and preview have loaded.
    auto filling = card.SetAddonPageData(item);
    engine::core::TaskExtensions::DontIgnoreException(filling);
    // Subscribed anew on each attach, because the card drops its click subscribers when it is
    // freed.
    card.OnCardClickEvent.Subscribe([this](catalogue::AddonPageData& addonPageData) {
        ShowAddonPageWithAddonData(addonPageData);
    });
    return card;
}

void AddonsListDynamicScrollRect::AddLast() {
    const int32_t index = LastUsedIndex() + 1;
    AddonsListCard& card = AttachCard(index, /*isAtEnd=*/true);
    card.Object().SetAsLastSibling();
    // Recorded before the events are raised, so a subscriber already sees this card in
    // LastUsedIndex. The check for the last item comes after OnLastElementAdded and therefore
    // counts items a subscriber has just appended.
    _cardsInUse.push_back({index, &card});
    OnLastElementAdded.Raise();
    InvokeIfAddedLastInDataSource();
}

void AddonsListDynamicScrollRect::AddFirst() {
    // Needs an attached card with an index above 0, which is what IsElementsToAddAtTopExist tells.
    // No event is raised at this end.
    const int32_t index = _cardsInUse.front().Index - 1;
    AddonsListCard& card = AttachCard(index, /*isAtEnd=*/false);
    card.Object().SetAsFirstSibling();
    _cardsInUse.push_front({index, &card});
}

// The extents alone ask for removals, also when nothing is attached.
void AddonsListDynamicScrollRect::RemoveFirst() {
    if (_cardsInUse.empty()) {
        return;
    }
    const AddonsListCardWithIndex first = _cardsInUse.front();
    _cardsInUse.pop_front();
    // The card leaves its row before the row is released, so a retired row holds no cards when it
    // is reused.
    _addonPageDataPool->SetFree(*first.Card);
    ReleaseFromRow(first.Index);
}

void AddonsListDynamicScrollRect::RemoveLast() {
    if (_cardsInUse.empty()) {
        return;
    }
    const AddonsListCardWithIndex last = _cardsInUse.back();
    _cardsInUse.pop_back();
    _addonPageDataPool->SetFree(*last.Card);
    ReleaseFromRow(last.Index);
}

// Every attached card is counted out of its row, so all rows end up free as well.
void AddonsListDynamicScrollRect::ClearCardsInUse() {
    while (!_cardsInUse.empty()) {
        const AddonsListCardWithIndex first = _cardsInUse.front();
        _cardsInUse.pop_front();
        _addonPageDataPool->SetFree(*first.Card);
        ReleaseFromRow(first.Index);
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
    // With 10 items this holds once index 9 is attached, and again at the new end if DataSource
    // grows. It is called only after a card was recorded, so an empty list does not raise the
    // event.
    if (static_cast<size_t>(LastUsedIndex() + 1) == DataSource.size()) {
        OnLastElementInDataSourceAdded.Raise();
    }
}

}  // namespace pages::addons_list
