#pragma once

#include <cstddef>

#include "engine/scene/scene_object.h"
#include "pages/addons_list/addons_list_card.h"
#include "widgets/i_creation.h"
#include "widgets/i_pool.h"

namespace pages::addons_list {

// Makes new cards from the card template (the list sets its pool; Create does not use it).
class AddonsListCardCreator : public widgets::ICreation<AddonsListCard> {
public:
    explicit AddonsListCardCreator(engine::scene::Template cardTemplate);

    widgets::IPool<AddonsListCard>* Pool() override { return _pool; }
    void SetPool(widgets::IPool<AddonsListCard>* pool) override { _pool = pool; }
    // std::logic_error when the template's root carries no AddonsListCard.
    AddonsListCard& Create() override;

    // How many cards this creator has made.
    size_t CreatedCount() const { return _createdCount; }

private:
    engine::scene::Template _cardTemplate;
    widgets::IPool<AddonsListCard>* _pool = nullptr;
    size_t _createdCount = 0;
};

}  // namespace pages::addons_list
