/*
 * Runs the Downloads page on a container borrowed from the pool. The constructor joins the buttons
 * to the page's events and follows the item records, so Refresh rebuilds the rows whenever these
 * report a change. A row's OnDelete leads through AskToDelete and a yes to DeleteFile, which ends
 * by dropping the record. Measure and ClearCache are coroutines that share _busySteps and check
 * after their wait that the page still exists and is not disposed. Dispose gives the container
 * back, and from then on the page must not touch it.
 */
#include "pages/downloads/downloads_page.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "app/page_stack.h"
#include "catalogue/addon_page_data_storage.h"
#include "catalogue/item_records.h"
#include "engine/core/log.h"
#include "engine/core/task_extensions.h"
#include "loaders/file_loader.h"
#include "pages/addon_page/addon_page.h"
#include "pages/addons_list/first_cards_prefetch.h"
#include "pages/dialogue_box/dialogue_box.h"

namespace pages::downloads {

using catalogue::ItemRecords;
using catalogue::ItemSnapshot;

DownloadsPage::DownloadsPage(app::PageStack& mainPageStack) : UISimplePage(mainPageStack) {
    // Checked before anything is borrowed, so a failed construction leaves no container taken.
    if (Pool == nullptr) {
        throw std::logic_error("DownloadsPage has no pool: the scene set-up creates it first.");
    }
    _elementsContainer = &Pool->GetFree();
    InitializeProperties(*_elementsContainer);
    _elementsContainer->BackButton().AddListener([this] { OnBackButtonClick.Raise(); });
    _elementsContainer->ClearCacheButton().AddListener([this] { OnClearCacheButtonClick.Raise(); });
    OnBackButtonClick.Subscribe([this] { OnEscape(); });
    OnClearCacheButtonClick.Subscribe([this] {
        auto clear = ClearCache(Weak<DownloadsPage>());
        engine::core::TaskExtensions::DontIgnoreException(clear);
    });
    // The subscription is scoped and captures this, so it must end no later than the page; Dispose
    // resets it.
    _recordsFollowing = ItemRecords::Instance().OnChanged.SubscribeScoped([this] { Refresh(); });
    Refresh();
}

// Rebuilds the whole list instead of patching it, so row pointers taken from the container earlier
// are no longer valid afterwards.
void DownloadsPage::Refresh() {
    if (IsDisposed()) {
        return;
    }
    const std::vector<ItemSnapshot> downloads = ItemRecords::Instance().Downloads();
    // The catalogue's items of the listed keys, found in one pass over the store.
    std::unordered_map<std::string, catalogue::AddonPageData*> inCatalogue;
    // Each key starts with null. A key the store does not have keeps it, and Show takes that null
    // as "not in the catalogue".
    for (const ItemSnapshot& item : downloads) {
        inCatalogue.emplace(item.Key, nullptr);
    }
    for (const auto& record : catalogue::AddonPageDataStorage::Instance().AddonPageData()) {
        if (record->Keys().AddonKey) {
            auto found = inCatalogue.find(std::string(*record->Keys().AddonKey));
            // If several catalogue items share a key, the first in the store's order is used.
            if (found != inCatalogue.end() && found->second == nullptr) {
                found->second = record.get();
            }
        }
    }
    _elementsContainer->MakeRows(downloads.size());
    for (size_t i = 0; i < downloads.size(); ++i) {
        DownloadRow& row = *_elementsContainer->Rows()[i];
        row.Show(downloads[i], inCatalogue[downloads[i].Key]);
        // The row can be captured by reference because it owns the event that holds the handler.
        // The delete handler takes a copy of the key instead, as the record list is local to this
        // call.
        row.OnOpen.Subscribe([this, &row] { OpenItem(row); });
        row.OnDelete.Subscribe([this, key = downloads[i].Key] { AskToDelete(key); });
    }
    _elementsContainer->EmptyNotice().SetActive(downloads.empty());
    auto measure = Measure(Weak<DownloadsPage>());
    engine::core::TaskExtensions::DontIgnoreException(measure);
}

void DownloadsPage::OpenItem(DownloadRow& row) {
    catalogue::AddonPageData* item = row.InCatalogue();
    if (item == nullptr) {
        return;
    }
    auto page = std::make_shared<addon_page::AddonPage>(MainStack());
    page->SetData(*item);
    MainStack().ShowPageLast(page);
}

void DownloadsPage::AskToDelete(const std::string& key) {
    auto box = std::make_shared<dialogue_box::DialogueBox>(LocalPageStack());
    // The question can outlast the page or a rebuild of the rows, so the handler holds the page
    // weakly and has its own copy of the key, not the row.
    box->OnYesButtonClick.Subscribe([page = Weak<DownloadsPage>(), key] {
        if (page && !page->IsDisposed()) {
            page->DeleteFile(key);
        }
    });
    box->Text().SetLocales(_elementsContainer->DeleteQuestion());
    box->Text().SetTextToActualLanguage();
    LocalPageStack().ShowPageLast(box);
}

// The file and its hash record go; the record of the download goes with them, so the item
// leaves the list and its badges.
void DownloadsPage::DeleteFile(const std::string& key) {
    // A key that IsSafeKey turns down is not made into a path; only its record is dropped.
    if (catalogue::AddonPageDataLoaderSet::IsSafeKey(key)) {
        const std::filesystem::path file = ItemRecords::FileOf(key);
        for (const std::filesystem::path& path : {file, loaders::FileLoader::RecordPath(file)}) {
            std::error_code error;
            // Removing a file that is already missing is no error here, so an item whose file has
            // gone can still be taken off the list.
            std::filesystem::remove(path, error);
            if (error) {
                engine::core::Log::Error("Downloads page: " + path.string() +
                                         " cannot be deleted: " + error.message());
                // Leaving before ForgetDownload keeps the record, so the row stays and the
                // deletion can be tried again.
                return;
            }
        }
    }
    ItemRecords::Instance().ForgetDownload(key);
}

// Puts each size in place of the first match of its placeholder: with 3'400'000 bytes of pictures,
// "Pictures {pictures}" becomes "Pictures 3.4 MB". The search starts afresh for each name because
// a replacement shifts the text after it. A translation without a placeholder just goes without
// that size.
std::vector<localization::LocalizedString> DownloadsPage::SpaceTexts(
    const std::vector<localization::LocalizedString>& format, const catalogue::CacheUse& use) {
    std::vector<localization::LocalizedString> texts;
    for (localization::LocalizedString entry : format) {
        for (const auto& [name, bytes] :
             {std::pair<std::string_view, uint64_t>{"{items}", use.ItemFiles},
              {"{pictures}", use.Pictures},
              {"{texts}", use.Texts}}) {
            const size_t at = entry.Item.find(name);
            if (at != std::string::npos) {
                entry.Item.replace(at, name.size(), DownloadRow::SizeText(bytes));
            }
        }
        texts.push_back(std::move(entry));
    }
    return texts;
}

engine::core::Task<> DownloadsPage::Measure(Self self) {
    ++_busySteps;
    auto measuring = catalogue::CacheSpace::MeasureAsync();
    catalogue::CacheUse use = co_await measuring;
    if (!self) {
        co_return;
    }
    // Only after the check of self, as the counter lives in the page, but before the check for
    // disposal, so that the count also balances on a disposed page.
    --_busySteps;
    if (IsDisposed()) {
        co_return;
    }
    _space = use;
    localization::TextLocalization& line = _elementsContainer->SpaceText();
    line.SetLocales(SpaceTexts(_elementsContainer->SpaceLine(), use));
    line.SetTextToActualLanguage();
}

engine::core::Task<> DownloadsPage::ClearCache(Self self) {
    ++_busySteps;
    // Off during the wait, so that a second press cannot start another clear.
    _elementsContainer->ClearCacheButton().SetIsInteractable(false);
    // What the start fetched ahead for the list is let go, so that it is cleared as well.
    addons_list::FirstCardsPrefetch::Instance().Stop();
    auto clearing = catalogue::CacheSpace::ClearPicturesAndTextsAsync();
    co_await clearing;
    if (!self) {
        co_return;
    }
    --_busySteps;
    if (IsDisposed()) {
        co_return;
    }
    _elementsContainer->ClearCacheButton().SetIsInteractable(true);
    // The space line still shows the sizes from before the clear, so they are measured again.
    auto measure = Measure(self);
    co_await measure;
}

void DownloadsPage::Dispose() {
    if (IsDisposed()) {
        return;
    }
    UISimplePage::Dispose();
    _recordsFollowing.Reset();
    // A clear that is still waiting returns early on a disposed page and does not turn the button
    // on again. Without this line the next page to borrow the container could get a dead button.
    _elementsContainer->ClearCacheButton().SetIsInteractable(true);
    // Comes last, since the container may go to another page once it is free.
    _elementsContainer->SetFree();
}

}  // namespace pages::downloads
