#pragma once

#include <cstddef>
#include <list>

#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "pages/addons_list/addons_list_card.h"
#include "widgets/i_creation.h"
#include "widgets/i_pool.h"

namespace pages::addons_list {

// The addons list's cards. GetFree takes the oldest free card that has finished filling, or a
// new one from the creator: a card whose cancelled filling still runs is never handed out.
// Free cards wait, inactive, under the scene object "AddonsListCardPool"; cards are never
// destroyed.
class AddonsListCardPool : public widgets::IPool<AddonsListCard> {
public:
    // The parent of free cards, made when first needed (again after the scene was cleared).
    static engine::scene::SceneObject& PoolParent();

    widgets::ICreation<AddonsListCard>* Creator() override { return _creator; }
    void SetCreator(widgets::ICreation<AddonsListCard>* creator) override { _creator = creator; }
    // std::logic_error without a creator when a new card is needed.
    AddonsListCard& GetFree() override;
    // Resets the card (ToBaseState), deactivates it and keeps it under PoolParent().
    void SetFree(AddonsListCard& card) override;

    size_t FreeCount() const { return _freeCards.size(); }
    // Free cards that GetFree would hand out now (their filling has ended).
    size_t ReadyCount() const;

private:
    static engine::scene::ObjectRef<engine::scene::SceneObject> s_addonsListCardPoolParent;

    std::list<engine::scene::ObjectRef<AddonsListCard>> _freeCards;
    widgets::ICreation<AddonsListCard>* _creator = nullptr;
};

}  // namespace pages::addons_list
