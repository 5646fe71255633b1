/*
 * Fills one row of the Downloads page and passes the user's wishes on to the page. Awake turns a
 * press on the row, the delete button and a swipe into OnOpen and OnDelete; the page subscribes to
 * these and does the opening and deleting. Show sets the texts, the badge and the button state at
 * once, then starts LoadPreview, a coroutine that sets the picture later. The row can be destroyed
 * during its waits, so it checks its own reference after each one, and OnDestroy cancels the
 * sprite read through the token.
 */
#include "pages/downloads/download_row.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/page_texts.h"
#include "catalogue/addon_page_data.h"
#include "catalogue/addon_page_data_loader_set.h"
#include "engine/core/log.h"
#include "engine/core/operation_canceled_error.h"
#include "engine/core/task_extensions.h"
#include "loaders/loader_extensions.h"
#include "pages/downloads/row_swipe.h"
#include "widgets/sprite_loader.h"

namespace pages::downloads {

namespace {

using catalogue::ContentKind;
using localization::LocalizedString;

// Null means "no kind to name": DetailTexts then falls back to the size alone.
const char* KindKey(ContentKind kind) {
    switch (kind) {
        case ContentKind::Addon:
            return "KindAddon";
        case ContentKind::World:
            return "KindWorld";
        case ContentKind::Skin:
            return "KindSkin";
        case ContentKind::Shader:
            return "KindShader";
        case ContentKind::None:
            break;
    }
    return nullptr;
}

// "Addon · 3.4 MB" in every language the kind has; the size alone without a kind.
std::vector<LocalizedString> DetailTexts(ContentKind kind, uint64_t size) {
    const std::string sizeText = DownloadRow::SizeText(size);
    std::vector<LocalizedString> texts;
    if (const char* key = KindKey(kind)) {
        // Each entry is copied because the size is appended to it; the packaged texts must stay as
        // they are for the next row.
        for (LocalizedString entry : app::PageTexts::Packaged("addons_list").Texts(key)) {
            entry.Item += " \u00B7 " + sizeText;
            texts.push_back(std::move(entry));
        }
    }
    // This also covers a kind whose key has no packaged texts, so the detail line is not left
    // empty.
    if (texts.empty()) {
        texts.emplace_back(localization::LanguageId::English, sizeText);
    }
    return texts;
}

}  // namespace

DownloadRow::DownloadRow(Elements elements)
    : _rowButton(elements.rowButton),
      _preview(elements.preview),
      _nameText(elements.nameText),
      _detailText(elements.detailText),
      _badge(elements.badge),
      _removedNotice(elements.removedNotice),
      _deleteButton(elements.deleteButton) {}

void DownloadRow::Awake() {
    if (_rowButton) {
        _rowButton->AddListener([this] { OnOpen.Raise(); });
    }
    if (_deleteButton) {
        _deleteButton->AddListener([this] { OnDelete.Raise(); });
    }
    if (auto* swipe = Object().GetComponent<RowSwipe>()) {
        swipe->OnSwipedAway.Subscribe([this] { OnDelete.Raise(); });
    }
}

// Units are decimal and megabytes start early, at 100'000 bytes: 999 gives "999 B", 82'000 gives
// "82 KB", 100'000 gives "0.1 MB" and 3'400'000 gives "3.4 MB". Rounding can reach the next step,
// as 99'999 gives "100 KB".
std::string DownloadRow::SizeText(uint64_t bytes) {
    char text[32];
    if (bytes >= 100'000) {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    } else if (bytes >= 1'000) {
        std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
    }
    return text;
}

// Keeps a copy of the record but only a plain pointer to the catalogue's item, which the row does
// not own.
void DownloadRow::Show(const catalogue::ItemSnapshot& item, catalogue::AddonPageData* inCatalogue) {
    _item = item;
    _inCatalogue = inCatalogue;
    if (localization::TextLocalization* name = _nameText.Get()) {
        std::vector<LocalizedString> names = item.Names;
        // A record without names shows its file name without folder and extension: the key
        // "a/castle.zip" gives "castle".
        if (names.empty()) {
            names.emplace_back(localization::LanguageId::English,
                               std::filesystem::path(item.Key).stem().string());
        }
        name->SetLocales(names);
        name->SetTextToActualLanguage();
    }
    if (localization::TextLocalization* detail = _detailText.Get()) {
        detail->SetLocales(DetailTexts(item.Kind, item.Size));
        detail->SetTextToActualLanguage();
    }
    catalogue::DownloadState state;
    if (inCatalogue != nullptr) {
        state = catalogue::ItemRecords::Instance().StateOf(inCatalogue->Keys());
    } else {
        // The error_code overload does not throw; a file that is missing or cannot be examined
        // counts as None, which turns the removed notice on below.
        std::error_code error;
        state = std::filesystem::is_regular_file(catalogue::ItemRecords::FileOf(item.Key), error)
                    ? catalogue::DownloadState::Downloaded
                    : catalogue::DownloadState::None;
    }
    _badge->Show(state);
    if (engine::scene::SceneObject* removed = _removedNotice.Get()) {
        removed->SetActive(state == catalogue::DownloadState::None);
    }
    _rowButton->SetIsInteractable(inCatalogue != nullptr);
    auto preview = LoadPreview(engine::scene::ObjectRef<DownloadRow>(this));
    engine::core::TaskExtensions::DontIgnoreException(preview);
}

// From the catalogue's loader while the item is there (it fetches a picture the cache lost),
// else from the cache when the picture is still in it.
engine::core::Task<> DownloadRow::LoadPreview(engine::scene::ObjectRef<DownloadRow> self) {
    // Taken before the first wait, so that the later check does not have to reach into a row that
    // may be gone.
    engine::core::CancellationToken token = _previewSource.Token();
    std::optional<std::filesystem::path> path;
    try {
        if (_inCatalogue != nullptr && _inCatalogue->Keys().PreviewImageKey) {
            _previewLoader = _inCatalogue->PreviewImageLoader();
            // The local copy keeps the loader alive in the coroutine even if the row, and
            // _previewLoader with it, is destroyed during the wait.
            std::shared_ptr<loaders::IFileLoader> held = _previewLoader;
            if (!held->IsLoaded()) {
                // A card may be fetching the same picture: its load is joined, not asked for
                // again (which would answer InProgress at once and leave the row empty).
                auto load = loaders::LoaderExtensions::LoadOrJoin(
                    *held, [self] { return static_cast<bool>(self); });
                co_await load;
                // A load can end without a file, so both the row and the result are checked before
                // the path is read.
                if (!self || !held->IsLoaded()) {
                    co_return;
                }
            }
            path = held->PathToLoadedFile();
        } else if (!_item.PreviewKey.empty() &&
                   catalogue::AddonPageDataLoaderSet::IsSafeKey(_item.PreviewKey)) {
            std::error_code error;
            const std::filesystem::path cached = catalogue::ItemRecords::FileOf(_item.PreviewKey);
            if (std::filesystem::is_regular_file(cached, error)) {
                path = cached;
            }
        }
        if (!path || token.IsCancellationRequested()) {
            co_return;
        }
        widgets::SpriteLoadOptions options;
        // The limit is 740 by 416, twice the 370 wide preview frame of the row template.
        options.bounds = {370 * 2, 208 * 2};
        auto read = widgets::SpriteLoader::LoadSpriteFromFile(*path, token, options);
        engine::render::SpritePtr sprite = co_await read;
        if (self && _preview) {
            _preview->SetSprite(std::move(sprite));
        }
    } catch (const engine::core::OperationCanceledError&) {
        // The row went.
    } catch (...) {
        // A failed preview costs the row only its picture; the texts, badge and buttons set by
        // Show stay in use.
        engine::core::Log::Error(
            "Downloads page: the preview of " + _item.Key +
            " cannot be shown: " + engine::core::Log::Describe(std::current_exception()));
    }
}

// Dropping the handlers also drops the page and row references they captured.
void DownloadRow::OnDestroy() {
    _previewSource.Cancel();
    OnOpen.RemoveAll();
    OnDelete.RemoveAll();
}

}  // namespace pages::downloads
