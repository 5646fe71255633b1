/*
 * Reuses cards through a list of free ones: SetFree appends a reset card, GetFree searches from
 * the front and turns to the creator when no free card is ready. The list holds object references,
 * so a card that died with its scene reads as null and is dropped during the search.
 */
#include "pages/addons_list/addons_list_card_pool.h"

#include <stdexcept>

namespace pages::addons_list {

engine::scene::ObjectRef<engine::scene::SceneObject> AddonsListCardPool::s_addonsListCardPoolParent;

engine::scene::SceneObject& AddonsListCardPool::PoolParent() {
    if (!s_addonsListCardPoolParent) {
        s_addonsListCardPoolParent = &engine::scene::SceneObject::Create("AddonsListCardPool");
    }
    return *s_addonsListCardPoolParent;
}

AddonsListCard& AddonsListCardPool::GetFree() {
    AddonsListCard* card = nullptr;
    for (auto it = _freeCards.begin(); it != _freeCards.end();) {
        AddonsListCard* candidate = it->Get();
        if (candidate == nullptr) {
            it = _freeCards.erase(it);  // gone with its scene
            continue;
        }
        // A busy card keeps its place for later calls: with A still filling and B ready, B is
        // taken and A stays first.
        if (candidate->IsReadyToUse()) {
            _freeCards.erase(it);
            card = candidate;
            break;
        }
        ++it;
    }
    if (card == nullptr) {
        if (_creator == nullptr) {
            throw std::logic_error("AddonsListCardPool has no creator.");
        }
        card = &_creator->Create();
    }
    card->Object().SetActive(true);
    return *card;
}

// Dead references are skipped but not erased here, so FreeCount can exceed the number of living
// cards until GetFree passes over them.
size_t AddonsListCardPool::ReadyCount() const {
    size_t count = 0;
    for (const engine::scene::ObjectRef<AddonsListCard>& card : _freeCards) {
        if (const AddonsListCard* candidate = card.Get();
            candidate != nullptr && candidate->IsReadyToUse()) {
            ++count;
        }
    }
    return count;
}

void AddonsListCardPool::SetFree(AddonsListCard& card) {
    card.ToBaseState();
    card.Object().SetActive(false);
    card.Object().SetParent(&PoolParent());
    _freeCards.emplace_back(&card);
}

}  // namespace pages::addons_list
