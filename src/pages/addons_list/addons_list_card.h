#pragma once

#include <memory>
#include <optional>

#include "catalogue/addon_page_data.h"
#include "engine/core/cancellation_source.h"
#include "engine/core/cancellation_token.h"
#include "engine/core/event.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/button.h"
#include "localization/text_localization.h"
#include "pages/downloads/item_marks.h"
#include "widgets/image_controller_with_loading_element.h"

namespace pages::addons_list {

// One card of the addons list: the item's name and preview, fetched on demand when the card is
// filled, and the whole card as the tap target. A card is free (in its pool), filling (its
// cancellation source exists) or shown; a freed card may still be filling until its cancelled
// steps have ended, and its pool does not hand it out before.
class AddonsListCard : public engine::scene::Component {
public:
    struct Elements {
        localization::TextLocalization* addonNameText = nullptr;
        widgets::ImageControllerWithLoadingElement* previewImage = nullptr;
        engine::ui::Button* onCardButton = nullptr;
        // The item's kind over the preview; hidden for an item without one.
        localization::TextLocalization* kindText = nullptr;
        // Null for a card made without them.
        downloads::DownloadBadge* badge = nullptr;
        downloads::FavouriteToggle* favourite = nullptr;
        // "No longer in the catalogue", shown on a favourite the catalogue has dropped.
        engine::scene::SceneObject* goneNotice = nullptr;
    };

    explicit AddonsListCard(Elements elements);

    engine::core::Event<catalogue::AddonPageData&> OnCardClickEvent;

    catalogue::AddonPageData* AddonPageData() const { return _addonPageData; }
    bool IsReadyToUse() const { return !_addonPageDataSetterToken.has_value(); }
    localization::TextLocalization& AddonNameText() const { return *_addonNameText; }
    widgets::ImageControllerWithLoadingElement& PreviewImage() const { return *_previewImage; }
    // Null for a card made without the kind label.
    localization::TextLocalization* KindText() const { return _kindText.Get(); }

    // Shows the item: the name and the preview are loaded (when not yet loaded) and read, both
    // at once. A cancellation ends the task quietly; a failure to read or parse passes out of it.
    // Either way the card is ready to use again at the end.
    engine::core::Task<> SetAddonPageData(catalogue::AddonPageData& addonPageData);
    // A favourite the catalogue no longer has (set before SetAddonPageData): greyed out, named
    // from what the records kept, and a tap opens nothing.
    void SetIsGone(bool isGone);
    bool IsGone() const { return _isGone; }
    downloads::DownloadBadge* Badge() const { return _badge.Get(); }
    downloads::FavouriteToggle* Favourite() const { return _favourite.Get(); }
    // Recycling: no click subscribers, no name, the item's name and preview loaders cancelled
    // and let go, the filling cancelled, no parent. The preview keeps its picture.
    void ToBaseState();

protected:
    void Awake() override;

private:
    using Self = engine::scene::ObjectRef<AddonsListCard>;

    void ShowKind(catalogue::ContentKind kind);
    void ShowMarks(catalogue::AddonPageData& addonPageData);
    engine::core::Task<> LoadAndSetAddonName(engine::core::CancellationToken token, Self self);
    engine::core::Task<> SetAddonNameFromFile(engine::core::CancellationToken token, Self self);
    engine::core::Task<> LoadAndSetPreviewImage(engine::core::CancellationToken token, Self self);
    engine::core::Task<> SetPreviewImageFromFile(engine::core::CancellationToken token, Self self);
    engine::core::Task<> RetryPreviewImage(engine::core::CancellationToken token, Self self);

    engine::scene::ObjectRef<localization::TextLocalization> _addonNameText;
    engine::scene::ObjectRef<widgets::ImageControllerWithLoadingElement> _previewImage;
    engine::scene::ObjectRef<engine::ui::Button> _onCardButton;
    engine::scene::ObjectRef<localization::TextLocalization> _kindText;
    engine::scene::ObjectRef<downloads::DownloadBadge> _badge;
    engine::scene::ObjectRef<downloads::FavouriteToggle> _favourite;
    engine::scene::ObjectRef<engine::scene::SceneObject> _goneNotice;
    bool _isGone = false;
    catalogue::AddonPageData* _addonPageData = nullptr;
    // The shown item's loaders, held while the card shows it: they live as long as a card or
    // a page needs them.
    std::shared_ptr<loaders::IFileLoader> _addonNameLoader;
    std::shared_ptr<loaders::IFileLoader> _previewImageLoader;
    std::optional<engine::core::CancellationSource> _addonPageDataSetterToken;
};

}  // namespace pages::addons_list
