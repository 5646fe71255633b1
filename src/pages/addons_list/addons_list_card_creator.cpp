/*
 * Builds a card by instantiating the template under the card pool's parent and returning the
 * AddonsListCard found on its root. The count rises just before a card is returned, so a failed
 * attempt leaves it unchanged.
 */
#include "pages/addons_list/addons_list_card_creator.h"

#include <stdexcept>
#include <utility>

#include "pages/addons_list/addons_list_card_pool.h"

namespace pages::addons_list {

AddonsListCardCreator::AddonsListCardCreator(engine::scene::Template cardTemplate)
    : _cardTemplate(std::move(cardTemplate)) {}

AddonsListCard& AddonsListCardCreator::Create() {
    if (!_cardTemplate) {
        throw std::logic_error("AddonsListCardCreator has no card template.");
    }
    // New cards start under the pool's parent; the list moves them into its content when it
    // attaches them.
    engine::scene::SceneObject& root =
        engine::scene::Instantiate(_cardTemplate, &AddonsListCardPool::PoolParent());
    auto* card = root.GetComponent<AddonsListCard>();
    if (card == nullptr) {
        engine::scene::Destroy(root);
        throw std::logic_error("The card template of '" + root.Name() +
                               "' has no AddonsListCard on its root.");
    }
    ++_createdCount;
    return *card;
}

}  // namespace pages::addons_list
