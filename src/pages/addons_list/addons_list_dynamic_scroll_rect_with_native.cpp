/*
 * Slots native ad places between the cards of the recycling list as the base class attaches and
 * detaches them. Attaching runs the base step first and then looks at the card it added; detaching
 * releases the ad first, while its card can still be asked for its index. _nativeInUse pairs keys
 * with containers in display order, growing at whichever end the card was added. The containers
 * are borrowed from the pool, so dropping an entry goes together with handing its container back.
 */
#include "pages/addons_list/addons_list_dynamic_scroll_rect_with_native.h"

#include <string>

#include "ads/native/native_containers_pool.h"

namespace pages::addons_list {

using ads::native::NativeComponentsContainer;
using ads::native::NativeContainersPool;

NativeComponentsContainer* AddonsListDynamicScrollRectWithNative::GetFreeNative(int32_t key) {
    NativeContainersPool* pool = NativeContainersPool::Pool();
    if (pool == nullptr) {
        return nullptr;
    }
    NativeComponentsContainer& native = pool->GetFree();
    native.Object().SetName("AddonsListNative_" + std::to_string(key));
    // Parenting alone does not decide the place among the children; both callers set the sibling
    // index afterwards.
    native.Object().SetParent(&Content());
    return &native;
}

void AddonsListDynamicScrollRectWithNative::AddLast() {
    AddonsListDynamicScrollRect::AddLast();
    const int32_t index = CardsInUse().back().Index;
    if (!IsNativeAfter(index)) {
        return;
    }
    if (NativeComponentsContainer* native = GetFreeNative(index + 1)) {
        // Right after its card rather than last: the end-of-list spinner, which the base step
        // has just put last, stays the last child.
        const size_t cardPlace = PlaceOf(*CardsInUse().back().Card).SiblingIndex();
        // With the card at child 7 the ad becomes child 8, and a spinner that was there moves to
        // 9.
        native->Object().SetSiblingIndex(cardPlace + 1);
        _nativeInUse.emplace_back(index + 1, native);
    }
}

void AddonsListDynamicScrollRectWithNative::AddFirst() {
    AddonsListDynamicScrollRect::AddFirst();
    const AddonsListCardWithIndex& first = CardsInUse().front();
    if (!IsNativeAfter(first.Index)) {
        return;
    }
    if (NativeComponentsContainer* native = GetFreeNative(first.Index + 1)) {
        // Two moves to the front give the order: the ad goes first, then the card's place passes
        // it.
        native->Object().SetAsFirstSibling();
        _nativeInUse.emplace_front(first.Index + 1, native);
        // Card i, its ad, card i + 1.
        PlaceOf(*first.Card).SetAsFirstSibling();
    }
}

void AddonsListDynamicScrollRectWithNative::RemoveFirst() {
    if (!CardsInUse().empty()) {
        // The key is passed unchecked: for card 4 it is 5 and finds an ad, for card 2 it is 3 and
        // finds nothing.
        RemoveNativeByIndex(CardsInUse().front().Index + 1);
    }
    AddonsListDynamicScrollRect::RemoveFirst();
}

void AddonsListDynamicScrollRectWithNative::RemoveLast() {
    if (!CardsInUse().empty()) {
        RemoveNativeByIndex(CardsInUse().back().Index + 1);
    }
    AddonsListDynamicScrollRect::RemoveLast();
}

void AddonsListDynamicScrollRectWithNative::RemoveNativeByIndex(int32_t index) {
    for (auto it = _nativeInUse.begin(); it != _nativeInUse.end(); ++it) {
        if (it->first == index) {
            NativeComponentsContainer* native = it->second;
            // The container pointer is copied out before this, since erasing ends the life of the
            // entry.
            _nativeInUse.erase(it);
            if (NativeContainersPool* pool = NativeContainersPool::Pool()) {
                pool->SetFree(*native);
            }
            return;
        }
    }
}

void AddonsListDynamicScrollRectWithNative::ToBaseState() {
    AddonsListDynamicScrollRect::ToBaseState();
    FreeNatives();
}

void AddonsListDynamicScrollRectWithNative::DetachAll() {
    AddonsListDynamicScrollRect::DetachAll();
    FreeNatives();
}

void AddonsListDynamicScrollRectWithNative::FreeNatives() {
    // Without a pool the entries are still dropped, so a repeated call finds nothing to give back.
    NativeContainersPool* pool = NativeContainersPool::Pool();
    for (const NativeWithKey& entry : _nativeInUse) {
        if (pool != nullptr) {
            pool->SetFree(*entry.second);
        }
    }
    _nativeInUse.clear();
}

}  // namespace pages::addons_list
