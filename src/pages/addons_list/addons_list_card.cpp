#include "pages/addons_list/addons_list_card.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/page_texts.h"
#include "catalogue/store_search_index.h"
#include "engine/core/event_subscription.h"
#include "engine/core/operation_canceled_error.h"
#include "engine/core/when_all.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "loaders/loader_extensions.h"
#include "widgets/page_style.h"
#include "widgets/sprite_loader.h"

namespace pages::addons_list {

using engine::core::CancellationSource;
using engine::core::CancellationToken;
using engine::core::Task;

AddonsListCard::AddonsListCard(Elements elements)
    : _addonNameText(elements.addonNameText),
      _previewImage(elements.previewImage),
      _onCardButton(elements.onCardButton),
      _kindText(elements.kindText),
      _badge(elements.badge),
      _favourite(elements.favourite),
      _goneNotice(elements.goneNotice) {}

void AddonsListCard::Awake() {
    if (_onCardButton) {
        _onCardButton->AddListener([this] {
            if (_addonPageData != nullptr && !_isGone) {
                OnCardClickEvent.Raise(*_addonPageData);
            }
        });
    }
}

// Every step below asks `self` after each wait: the card may have been destroyed meanwhile (the
// scene torn down), and then it touches nothing.
Task<> AddonsListCard::SetAddonPageData(catalogue::AddonPageData& addonPageData) {
    Self self(this);
    _addonPageData = &addonPageData;
    if (!_isGone) {
        _addonNameLoader = addonPageData.AddonNameLoader();
    }
    _previewImageLoader = addonPageData.PreviewImageLoader();
    ShowKind(addonPageData.Keys().Optional.Kind);
    ShowMarks(addonPageData);
    _addonPageDataSetterToken.emplace();
    CancellationSource source = *_addonPageDataSetterToken;
    std::exception_ptr failure;
    try {
        std::vector<Task<>> steps;
        if (!_isGone) {
            steps.push_back(LoadAndSetAddonName(source.Token(), self));
        }
        steps.push_back(LoadAndSetPreviewImage(source.Token(), self));
        auto both = engine::core::WhenAll(std::move(steps));
        co_await both;
    } catch (const engine::core::OperationCanceledError&) {
        // Recycled while filling.
    } catch (...) {
        failure = std::current_exception();
    }
    source.Dispose();
    if (self) {
        _addonPageDataSetterToken.reset();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void AddonsListCard::ShowKind(catalogue::ContentKind kind) {
    localization::TextLocalization* label = _kindText.Get();
    if (label == nullptr) {
        return;
    }
    const char* key = nullptr;
    switch (kind) {
        case catalogue::ContentKind::Addon:
            key = "KindAddon";
            break;
        case catalogue::ContentKind::World:
            key = "KindWorld";
            break;
        case catalogue::ContentKind::Skin:
            key = "KindSkin";
            break;
        case catalogue::ContentKind::Shader:
            key = "KindShader";
            break;
        case catalogue::ContentKind::None:
            break;
    }
    // The label sits on a small panel of its own.
    engine::scene::SceneObject& badge =
        label->Object().Parent() != nullptr ? *label->Object().Parent() : label->Object();
    if (key == nullptr) {
        label->ClearLocales();
        badge.SetActive(false);
        return;
    }
    label->SetLocales(app::PageTexts::Packaged("addons_list").Texts(key));
    badge.SetActive(true);
    label->SetTextToActualLanguage();
}

void AddonsListCard::SetIsGone(bool isGone) {
    _isGone = isGone;
}

// A gone item has no name file to read: the names the records kept stand in for it.
void AddonsListCard::ShowMarks(catalogue::AddonPageData& addonPageData) {
    const catalogue::AddonPageDataKeys& keys = addonPageData.Keys();
    if (downloads::DownloadBadge* badge = _badge.Get()) {
        badge->Follow(_isGone ? nullptr : &keys);
    }
    if (downloads::FavouriteToggle* favourite = _favourite.Get()) {
        favourite->Follow(&keys);
    }
    if (engine::scene::SceneObject* notice = _goneNotice.Get()) {
        notice->SetActive(_isGone);
    }
    if (_onCardButton) {
        _onCardButton->SetIsInteractable(!_isGone);
    }
    if (_isGone) {
        std::vector<localization::LocalizedString> names;
        for (const catalogue::IndexName& name : keys.Optional.Names) {
            names.emplace_back(name.Language, std::string(name.Item));
        }
        _addonNameText->SetLocales(names);
        _addonNameText->SetTextToActualLanguage();
    }
    if (auto* label = _addonNameText->Object().GetComponent<engine::ui::Text>()) {
        label->SetColor(_isGone ? widgets::PageStyle::MutedText : widgets::PageStyle::Text);
    }
}

// After a load the card goes on only while it lives and shows this item (not recycled).
Task<> AddonsListCard::LoadAndSetAddonName(CancellationToken token, Self self) {
    // Held by the step too: a card recycled meanwhile lets go of its own.
    std::shared_ptr<loaders::IFileLoader> held = _addonNameLoader;
    auto step = loaders::LoaderExtensions::LoadOrJoinThenRead(
        *held, [token, self] { return self && !token.IsCancellationRequested(); },
        [this] { _addonNameText->ClearLocales(); },
        [this, token, self] { return SetAddonNameFromFile(token, self); });
    co_await step;
}

Task<> AddonsListCard::SetAddonNameFromFile(CancellationToken token, Self self) {
    auto read = _addonPageData->GetAddonName(token);
    catalogue::AddonName name = co_await read;
    token.ThrowIfCancellationRequested();
    if (!self) {
        co_return;
    }
    // Items without names in the index are searched by the names read here.
    catalogue::StoreSearchIndex::Instance().AddLoadedName(*_addonPageData, name);
    _addonNameText->SetLocales(name.Name);
    _addonNameText->SetTextToActualLanguage();
}

// A preview that could not be fetched or read shows the retry picture instead of a spinner for
// ever: while the restart loader waits to ask again by itself, a tap asks at once; after a load
// that ended failing (or a file that could not be read), a tap loads it again.
Task<> AddonsListCard::LoadAndSetPreviewImage(CancellationToken token, Self self) {
    std::shared_ptr<loaders::IFileLoader> held = _previewImageLoader;
    auto isStillWanted = [this, token, self, held] {
        return self && !token.IsCancellationRequested() && _previewImageLoader == held;
    };
    engine::core::EventSubscription failedTry =
        held->OnAttemptFailed.SubscribeScoped([this, isStillWanted, held](loaders::LoadStatus) {
            if (isStillWanted()) {
                _previewImage->SetRetryState([weak = std::weak_ptr(held)] {
                    // The button does not keep the loader: a card may be recycled meanwhile.
                    if (std::shared_ptr<loaders::IFileLoader> loader = weak.lock()) {
                        loader->RetryNow();
                    }
                });
            }
        });
    std::exception_ptr failure;
    try {
        auto step = loaders::LoaderExtensions::LoadOrJoinThenRead(
            *held, isStillWanted, [this] { _previewImage->SetLoadingState(); },
            [this, token, self] { return SetPreviewImageFromFile(token, self); });
        co_await step;
    } catch (...) {
        failure = std::current_exception();
    }
    failedTry.Reset();
    if (isStillWanted() && (failure || !held->IsLoaded())) {
        _previewImage->SetRetryState([this, token, self] {
            // Not awaited: it ends by itself, and a failure shows the retry picture again.
            auto again = RetryPreviewImage(token, self);
        });
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<> AddonsListCard::RetryPreviewImage(CancellationToken token, Self self) {
    try {
        auto step = LoadAndSetPreviewImage(token, self);
        co_await step;
    } catch (...) {
        // Shown as the retry picture; the reader has logged what it could not read.
    }
}

// The preview file as the record's GetPreviewImage reads it, except that one which downloaded
// but cannot be decoded is dropped from the cache, so that the next card fetches it again.
Task<> AddonsListCard::SetPreviewImageFromFile(CancellationToken token, Self self) {
    token.ThrowIfCancellationRequested();  // recycled: the card holds no loader any more
    const std::optional<std::filesystem::path>& path = _previewImageLoader->PathToLoadedFile();
    if (!path) {
        throw std::logic_error("The preview picture is not loaded yet: run its loader first");
    }
    widgets::SpriteLoadOptions options;
    options.isDroppedWhenUndecodable = true;
    auto read = widgets::SpriteLoader::LoadSpriteFromFile(*path, token, options);
    engine::render::SpritePtr preview = co_await read;
    if (self) {
        _previewImage->SetSprite(std::move(preview));
    }
}

void AddonsListCard::ToBaseState() {
    OnCardClickEvent.RemoveAll();
    if (downloads::DownloadBadge* badge = _badge.Get()) {
        badge->Follow(nullptr);
    }
    if (downloads::FavouriteToggle* favourite = _favourite.Get()) {
        favourite->Follow(nullptr);
    }
    _isGone = false;
    if (_addonNameText) {
        _addonNameText->ClearLocales();
    }
    if (_addonNameLoader) {
        _addonNameLoader->Cancel();
        _addonNameLoader.reset();
    }
    if (_previewImageLoader) {
        _previewImageLoader->Cancel();
        _previewImageLoader.reset();
    }
    if (_addonPageDataSetterToken) {
        // A copy: the filling may end inside Cancel and drop the stored source.
        CancellationSource filling = *_addonPageDataSetterToken;
        filling.Cancel();
    }
    Object().SetParent(nullptr);
}

}  // namespace pages::addons_list
