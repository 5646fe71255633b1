#pragma once

#include <cstdint>
#include <optional>

#include "catalogue/item_records.h"
#include "engine/core/event_subscription.h"
#include "engine/math/rect.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace pages::downloads {

// "Downloaded" and "Update" over an item's card or page: two small panels at one place, named
// DownloadedBadge and UpdateBadge, of which at most one shows. Follows the item records while it
// shows an item.
class DownloadBadge : public engine::scene::Component {
public:
    // Where a mark goes: `box` from the parent's top-left corner, or with its x the distance
    // of the box's right edge from the parent's right edge.
    enum class Anchor : uint8_t { TopLeft, TopRight };

    // The two panels in `box` of the parent, both hidden.
    static DownloadBadge& Build(engine::scene::SceneObject& parent, const engine::math::Rect& box,
                                Anchor anchor = Anchor::TopLeft);
    static void Place(engine::scene::SceneObject& object, const engine::math::Rect& box,
                      Anchor anchor);

    DownloadBadge(engine::scene::SceneObject* downloaded, engine::scene::SceneObject* update);

    // Shows the item's state now and after every change of the records; none hides both.
    void Follow(const catalogue::AddonPageDataKeys* keys);
    void Show(catalogue::DownloadState state);
    catalogue::DownloadState State() const { return _state; }

protected:
    void OnDestroy() override;

private:
    void Refresh();

    engine::scene::ObjectRef<engine::scene::SceneObject> _downloaded;
    engine::scene::ObjectRef<engine::scene::SceneObject> _update;
    std::optional<catalogue::AddonPageDataKeys> _keys;
    catalogue::DownloadState _state = catalogue::DownloadState::None;
    engine::core::EventSubscription _following;
};

// The heart (FavouriteToggle): a tap keeps the item in the favourites, or lets it go. Filled
// while the item is a favourite; follows the records, so every heart of one item agrees.
class FavouriteToggle : public engine::scene::Component {
public:
    static FavouriteToggle& Build(engine::scene::SceneObject& parent, const engine::math::Rect& box,
                                  DownloadBadge::Anchor anchor = DownloadBadge::Anchor::TopLeft);

    FavouriteToggle(engine::ui::Button* button, engine::ui::Text* heart);

    // The item the heart stands for; null hides the heart.
    void Follow(const catalogue::AddonPageDataKeys* keys);
    bool IsOn() const;
    void Toggle();
    engine::ui::Button& Button() const { return *_button; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();

    engine::scene::ObjectRef<engine::ui::Button> _button;
    engine::scene::ObjectRef<engine::ui::Text> _heart;
    std::optional<catalogue::AddonPageDataKeys> _keys;
    engine::core::EventSubscription _following;
};

}  // namespace pages::downloads
