#pragma once

#include <memory>

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/ui_simple_page.h"
#include "catalogue/cache_space.h"
#include "engine/core/event.h"
#include "engine/core/event_subscription.h"
#include "engine/core/object_ref.h"
#include "engine/core/task.h"
#include "pages/downloads/downloads_page_elements_container.h"
#include "widgets/pool_slot.h"

namespace pages::downloads {

// Every item downloaded, newest first (the item records), each row opening its item page and
// deleting its file after a yes/no question; a notice when there is none. Under the rows: the
// space the fetched files take (item files, pictures, texts) and the button that clears the
// pictures and texts (CacheSpace: never an item's file, never one that a live loader holds).
// The rows follow the records while the page is open.
//
// Made with std::make_shared: the measuring and clearing steps hold it weakly.
class DownloadsPage : public app::UISimplePage {
public:
    // Set by DownloadsPagePool when it is created.
    static inline widgets::PoolSlot<DownloadsPageElementsContainer> Pool;

    explicit DownloadsPage(app::PageStack& mainPageStack);

    engine::core::Event<> OnBackButtonClick;
    engine::core::Event<> OnClearCacheButtonClick;

    DownloadsPageElementsContainer& ElementsContainer() const { return *_elementsContainer; }
    engine::ui::Selectable* MainAction() const override {
        return &_elementsContainer->ClearCacheButton();
    }

    // The rows from the records now; then the space, measured on a worker.
    void Refresh();
    // The space line's last measure (none before the first has ended).
    const std::optional<catalogue::CacheUse>& Space() const { return _space; }
    // True while a measure or a clear runs.
    bool IsBusy() const { return _busySteps > 0; }

    // The space line of a measure in every language of the format.
    static std::vector<localization::LocalizedString> SpaceTexts(
        const std::vector<localization::LocalizedString>& format, const catalogue::CacheUse& use);

    void Dispose() override;

private:
    using Self = engine::core::ObjectRef<DownloadsPage>;

    void OpenItem(DownloadRow& row);
    void AskToDelete(const std::string& key);
    void DeleteFile(const std::string& key);
    engine::core::Task<> Measure(Self self);
    engine::core::Task<> ClearCache(Self self);

    DownloadsPageElementsContainer* _elementsContainer;
    engine::core::EventSubscription _recordsFollowing;
    std::optional<catalogue::CacheUse> _space;
    int _busySteps = 0;
};

// The page's pool and creator, added beside its container template by the scene set-up.
using DownloadsPagePool = app::PagePool<DownloadsPageElementsContainer, &DownloadsPage::Pool>;
using DownloadsPageCreator = app::BaseCreator<DownloadsPageElementsContainer>;

}  // namespace pages::downloads
