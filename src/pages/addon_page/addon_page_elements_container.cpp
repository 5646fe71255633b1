/*
 * Fills the widgets of one pooled addon page and empties them again when the page is done with
 * them. Screenshot views and description labels are instantiated from templates and tracked in
 * _images and _descriptions, while native ads are borrowed from a shared pool and tracked in
 * _natives. Between clears the screenshot views are reused and the description pieces are
 * appended. ToBaseState undoes what a page has set and ends in ClearData, which destroys the
 * instantiated objects and hands the ads back, so the next item starts with empty lists.
 */
#include "pages/addon_page/addon_page_elements_container.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "ads/native/native_containers_pool.h"
#include "ads/native/text_splitter_for_native_ad.h"
#include "engine/ui/scrollbar.h"

namespace pages::addon_page {

using engine::scene::SceneObject;

// The struct is taken by value and its texts and templates are moved out, so nothing may read
// those members of it after this list. Several widgets may be absent and are tested before use
// elsewhere, but SetImageCount and SetDescription dereference their scroll rects untested and need
// them present.
AddonPageElementsContainer::AddonPageElementsContainer(Elements elements)
    : _backButton(elements.backButton),
      _titleText(elements.titleText),
      _titleTextLocalizations(std::move(elements.titleTextLocalizations)),
      _rewardButton(elements.rewardButton),
      _supportedVersionsButton(elements.supportedVersionsButton),
      _imageTemplate(std::move(elements.imageTemplate)),
      _imagesScrollRect(elements.imagesScrollRect),
      _descriptionTemplate(std::move(elements.descriptionTemplate)),
      _descriptionScrollRect(elements.descriptionScrollRect),
      _descriptionLoadingElement(elements.descriptionLoadingElement),
      _descriptionRetryButton(elements.descriptionRetryButton),
      _watchRewardAdTextLocalizations(std::move(elements.watchRewardAdTextLocalizations)),
      _watchWholeVideoTextLocalizations(std::move(elements.watchWholeVideoTextLocalizations)),
      _downloadCaption(std::move(elements.downloadCaption)),
      _openCaption(std::move(elements.openCaption)),
      _updateCaption(std::move(elements.updateCaption)),
      _badge(elements.badge),
      _favourite(elements.favourite) {}

// The caption is looked up by child name on each call. Without a reward button, a child named
// "Caption" or a TextLocalization on it, the call leaves everything as it is, so renaming that
// child in the scene stops the caption changing without any error.
void AddonPageElementsContainer::ShowDownloadState(catalogue::DownloadState state) {
    if (!_rewardButton) {
        return;
    }
    engine::scene::SceneObject* caption = _rewardButton->Object().Find("Caption");
    auto* text =
        caption != nullptr ? caption->GetComponent<localization::TextLocalization>() : nullptr;
    if (text == nullptr) {
        return;
    }
    switch (state) {
        case catalogue::DownloadState::None:
            text->SetLocales(_downloadCaption);
            break;
        case catalogue::DownloadState::Downloaded:
            text->SetLocales(_openCaption);
            break;
        case catalogue::DownloadState::Update:
            text->SetLocales(_updateCaption);
            break;
    }
    text->SetTextToActualLanguage();
}

void AddonPageElementsContainer::SetTitle(const Texts& name) {
    if (localization::TextLocalization* title = _titleText.Get()) {
        title->SetLocales(name);
        title->SetTextToActualLanguage();
    }
}

// Views are made only when there are too few, and surplus ones are hidden, not destroyed. For
// example, 5 then 3 keeps five views with indices 3 and 4 inactive; a following 7 makes two more
// and shows all seven.
void AddonPageElementsContainer::SetImageCount(int32_t count) {
    // A negative count becomes 0 here; cast directly to size_t it would turn into a huge number
    // and the loop below would keep instantiating.
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
    SceneObject& content = _imagesScrollRect->ScrollRect()->Content()->Object();
    while (_images.size() < wanted) {
        SceneObject& view = engine::scene::Instantiate(_imageTemplate);
        auto* image = view.GetComponent<widgets::ImageControllerWithLoadingElement>();
        // Tested before the push, so _images never holds null and the other methods use its
        // entries without checking.
        if (image == nullptr) {
            engine::scene::Destroy(view);
            throw std::logic_error("The screenshot template of '" + view.Name() +
                                   "' has no ImageControllerWithLoadingElement on its root");
        }
        _images.push_back(image);
    }
    // Runs over the old views as well as the new ones, since a view hidden by an earlier, smaller
    // count has to be switched on again.
    for (size_t i = 0; i < _images.size(); ++i) {
        SceneObject& view = _images[i]->Object();
        if (i < wanted) {
            view.SetName("Screenshot_" + std::to_string(i));
            view.SetParent(&content);
            view.SetActive(true);
        } else {
            view.SetActive(false);
        }
    }
}

void AddonPageElementsContainer::SetDescription(const Texts& descriptionTexts) {
    ads::native::TextSplitterForNativeAd::Parts pieces =
        ads::native::TextSplitterForNativeAd::Split(descriptionTexts, MinIndexToStartSplit);
    // Labels already present stay, so the new pieces are written from this offset on and earlier
    // text is not overwritten.
    const size_t first = _descriptions.size();
    InstantiateDescriptions(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        localization::TextLocalization& label = *_descriptions[first + i];
        label.SetLocales(pieces[i]);
        label.SetTextToActualLanguage();
        label.Object().SetActive(true);
        // Moving the label and then its ad to the end gives the alternating order: three pieces
        // become label, ad, label, ad, label, ad, with the last ad hidden below.
        label.Object().SetAsLastSibling();
        AddNativeToDescriptionScrollRect();
    }
    // Nothing follows the last piece: its ad is kept but not shown.
    if (!_natives.empty()) {
        _natives.back()->Object().SetActive(false);
    }
}

void AddonPageElementsContainer::InstantiateDescriptions(size_t count) {
    for (size_t i = 0; i < count; ++i) {
        _descriptions.push_back(&InstantiateDescription());
    }
}

localization::TextLocalization& AddonPageElementsContainer::InstantiateDescription() {
    SceneObject& object = engine::scene::Instantiate(_descriptionTemplate);
    auto* label = object.GetComponent<localization::TextLocalization>();
    if (label == nullptr) {
        engine::scene::Destroy(object);
        throw std::logic_error("The description template of '" + object.Name() +
                               "' has no TextLocalization on its root");
    }
    // The caller appends the label only after this returns, so the size is still the index it will
    // get: the first is Description_0.
    object.SetName("Description_" + std::to_string(_descriptions.size()));
    object.SetParent(&DescriptionContent());
    return *label;
}

void AddonPageElementsContainer::AddNativeToDescriptionScrollRect() {
    ads::native::NativeContainersPool* pool = ads::native::NativeContainersPool::Pool();
    if (pool == nullptr) {
        return;  // a scene without ads: the pieces follow one another
    }
    ads::native::NativeComponentsContainer& native = pool->GetFree();
    native.Object().SetParent(&DescriptionContent());
    // Remembered so that ClearData can give it back; the pool lends the container and this class
    // must not destroy it.
    _natives.push_back(&native);
    native.Object().SetAsLastSibling();
}

void AddonPageElementsContainer::ClearData() {
    ads::native::NativeContainersPool* pool = ads::native::NativeContainersPool::Pool();
    for (ads::native::NativeComponentsContainer* native : _natives) {
        if (pool != nullptr) {
            pool->SetFree(*native);
        }
    }
    // Emptied so that a second ClearData cannot hand the same container back twice.
    _natives.clear();
    // Hidden at once: a destroyed object stays in its parent until the end of the frame, and a
    // page opened in the same frame must not lay them out.
    for (localization::TextLocalization* label : _descriptions) {
        label->Object().SetActive(false);
        engine::scene::Destroy(label->Object());
    }
    _descriptions.clear();
    for (widgets::ImageControllerWithLoadingElement* image : _images) {
        image->Object().SetActive(false);
        engine::scene::Destroy(image->Object());
    }
    _images.clear();
}

void AddonPageElementsContainer::ToBaseState() {
    PooledElementsContainer::ToBaseState();
    SetTitle(_titleTextLocalizations);
    if (downloads::DownloadBadge* badge = _badge.Get()) {
        badge->Follow(nullptr);
    }
    if (downloads::FavouriteToggle* favourite = _favourite.Get()) {
        favourite->Follow(nullptr);
    }
    ShowDownloadState(catalogue::DownloadState::None);
    // The widgets outlive the page that used them, so a listener left here would still run on taps
    // made for the next item.
    for (auto* button : {_backButton.Get(), _rewardButton.Get(), _supportedVersionsButton.Get(),
                         _descriptionRetryButton.Get()}) {
        if (button != nullptr) {
            button->RemoveAllListeners();
        }
    }
    if (_descriptionRetryButton) {
        _descriptionRetryButton->Object().SetActive(false);
    }
    if (_imagesScrollRect) {
        // The content goes back to the first picture too, not only the current index: the next
        // item's views take the same room, so no size change re-centres the gallery, and it
        // would open on the old item's place with index 0 (a swipe then jumping backwards).
        if (_imagesScrollRect->ChildPositions().empty()) {
            _imagesScrollRect->ToBaseState();
        } else {
            _imagesScrollRect->SetChild(0);
        }
    }
    if (_descriptionScrollRect) {
        if (engine::ui::Scrollbar* bar = _descriptionScrollRect->VerticalScrollbar()) {
            bar->SetValue(1);
        }
    }
    // Comes last so that the gallery is moved back to its first picture while the screenshot views
    // are still in it.
    ClearData();
}

SceneObject& AddonPageElementsContainer::DescriptionContent() const {
    return _descriptionScrollRect->Content()->Object();
}

}  // namespace pages::addon_page
