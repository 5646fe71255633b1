#pragma once

#include <list>
#include <vector>

#include "ads/native/native_components_container.h"
#include "app/pooled_elements_container.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "localization/localized_string.h"
#include "localization/text_localization.h"
#include "pages/downloads/item_marks.h"
#include "widgets/fixed_scroll_rect.h"
#include "widgets/image_controller_with_loading_element.h"
#include "widgets/rounding_loading_element.h"

namespace pages::addon_page {

// The addon page's scene holder: the screenshot gallery, the description (labels with native ads
// between them, in a vertical scroll view), its spinner, and the back, download and
// supported-versions buttons. The screenshot views and the description labels are made for each
// opening from their templates and destroyed when the container is freed; the native ads go back
// to the native pool. Its template puts it on the root after the elements.
class AddonPageElementsContainer : public app::PooledElementsContainer<AddonPageElementsContainer> {
public:
    using Texts = std::vector<localization::LocalizedString>;
    // The description's pieces are cut at line breaks after this many UTF-16 code units.
    static constexpr int32_t MinIndexToStartSplit = 800;

    struct Elements {
        engine::ui::Button* backButton = nullptr;
        // The header's title: the page's own title until the item's name is known.
        localization::TextLocalization* titleText = nullptr;
        Texts titleTextLocalizations;
        engine::ui::Button* rewardButton = nullptr;
        engine::ui::Button* supportedVersionsButton = nullptr;
        // Builds one screenshot view: its root carries an ImageControllerWithLoadingElement.
        engine::scene::Template imageTemplate;
        widgets::FixedScrollRect* imagesScrollRect = nullptr;
        // Builds one description label: its root carries a TextLocalization.
        engine::scene::Template descriptionTemplate;
        engine::ui::ScrollRect* descriptionScrollRect = nullptr;
        widgets::RoundingLoadingElement* descriptionLoadingElement = nullptr;
        engine::ui::Button* descriptionRetryButton = nullptr;
        Texts watchRewardAdTextLocalizations;
        Texts watchWholeVideoTextLocalizations;
        // The download button's caption for an item not here yet, here, and here in an older
        // version.
        Texts downloadCaption;
        Texts openCaption;
        Texts updateCaption;
        downloads::DownloadBadge* badge = nullptr;
        downloads::FavouriteToggle* favourite = nullptr;
    };

    explicit AddonPageElementsContainer(Elements elements);

    engine::ui::Button& BackButton() const { return *_backButton; }
    // The item's name in the header, per language.
    void SetTitle(const Texts& name);
    engine::ui::Button& RewardButton() const { return *_rewardButton; }
    // "Download", "Open" or "Update" on the download button.
    void ShowDownloadState(catalogue::DownloadState state);
    downloads::DownloadBadge& Badge() const { return *_badge; }
    downloads::FavouriteToggle& Favourite() const { return *_favourite; }
    engine::ui::Button& SupportedVersionsButton() const { return *_supportedVersionsButton; }
    widgets::FixedScrollRect& ImagesScrollRect() const { return *_imagesScrollRect; }
    engine::ui::ScrollRect& DescriptionScrollRect() const { return *_descriptionScrollRect; }
    widgets::RoundingLoadingElement& DescriptionLoadingElement() const {
        return *_descriptionLoadingElement;
    }
    engine::ui::Button& DescriptionRetryButton() const { return *_descriptionRetryButton; }
    const Texts& WatchRewardAdTextLocalizations() const { return _watchRewardAdTextLocalizations; }
    // Shown when a rewarded video was closed before its reward.
    const Texts& WatchWholeVideoTextLocalizations() const {
        return _watchWholeVideoTextLocalizations;
    }

    const std::vector<widgets::ImageControllerWithLoadingElement*>& Images() const {
        return _images;
    }
    const std::vector<localization::TextLocalization*>& Descriptions() const {
        return _descriptions;
    }
    const std::list<ads::native::NativeComponentsContainer*>& Natives() const { return _natives; }

    // At least `count` screenshot views, the first `count` in the gallery and shown, the rest
    // hidden.
    void SetImageCount(int32_t count);
    // One label per piece of the cut description, each followed by a native ad; the ad after
    // the last piece is hidden.
    void SetDescription(const Texts& descriptionTexts);
    // The native ads back to their pool; the labels and the screenshot views destroyed.
    void ClearData();

    // Base reset; the title goes back to the page's own, the three buttons lose their listeners,
    // the gallery goes back to its first picture (index and content position), the description to
    // its top, and ClearData.
    void ToBaseState() override;

private:
    void InstantiateDescriptions(size_t count);
    localization::TextLocalization& InstantiateDescription();
    void AddNativeToDescriptionScrollRect();
    engine::scene::SceneObject& DescriptionContent() const;

    engine::scene::ObjectRef<engine::ui::Button> _backButton;
    engine::scene::ObjectRef<localization::TextLocalization> _titleText;
    Texts _titleTextLocalizations;
    engine::scene::ObjectRef<engine::ui::Button> _rewardButton;
    engine::scene::ObjectRef<engine::ui::Button> _supportedVersionsButton;
    engine::scene::Template _imageTemplate;
    engine::scene::ObjectRef<widgets::FixedScrollRect> _imagesScrollRect;
    engine::scene::Template _descriptionTemplate;
    engine::scene::ObjectRef<engine::ui::ScrollRect> _descriptionScrollRect;
    engine::scene::ObjectRef<widgets::RoundingLoadingElement> _descriptionLoadingElement;
    engine::scene::ObjectRef<engine::ui::Button> _descriptionRetryButton;
    Texts _watchRewardAdTextLocalizations;
    Texts _watchWholeVideoTextLocalizations;
    Texts _downloadCaption;
    Texts _openCaption;
    Texts _updateCaption;
    engine::scene::ObjectRef<downloads::DownloadBadge> _badge;
    engine::scene::ObjectRef<downloads::FavouriteToggle> _favourite;

    std::vector<widgets::ImageControllerWithLoadingElement*> _images;
    std::vector<localization::TextLocalization*> _descriptions;
    std::list<ads::native::NativeComponentsContainer*> _natives;
};

}  // namespace pages::addon_page
