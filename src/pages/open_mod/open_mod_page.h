#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/ui_simple_page.h"
#include "engine/core/event.h"
#include "loaders/i_file_loader.h"
#include "loaders/load_status.h"
#include "pages/open_mod/open_addon_result.h"
#include "pages/open_mod/open_mod_page_elements_container.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"

namespace pages::open_mod {

// The last step of getting an item into the game: follows the item's content-file loader (the
// item's name, wait line, bar, percent and size, then the success or failure line and one system
// message box per failure) and offers to cancel the transfer, open the file, load it again,
// rate the app, or go back. The bar is full only with the file there: a failed load leaves it
// where the transfer stopped, and empties it when what arrived was thrown away. Cancel keeps the
// part of the transfer that arrived, and loading again continues it.
//
// The loader belongs to the item's record and outlives the page: the page's three handlers on it
// are removed when the page is disposed, so a closed page never announces a later load of the
// same item.
class OpenModPage : public app::UISimplePage {
public:
    // Set by OpenModPagePool when it is created.
    static inline widgets::PoolSlot<OpenModPageElementsContainer> Pool;

    explicit OpenModPage(app::PageStack& mainPageStack);

    engine::core::Event<> OnBackButtonClick;
    engine::core::Event<> OnReloadButtonClick;
    engine::core::Event<> OnOpenAddonButtonClick;
    engine::core::Event<> OnRateUsButtonClick;
    engine::core::Event<> OnCancelButtonClick;

    loaders::IFileLoader* AddonLoader() const { return _addonLoader.get(); }
    // Follows this loader from now on (a page follows one loader in its life), and holds it
    // while the page lives.
    void SetAddonLoader(std::shared_ptr<loaders::IFileLoader> addonLoader);

    // The item being fetched: its name per language and its size when the index gives it (the
    // progress line then reads "42 %  3.4 of 8.0 MB").
    void SetItem(std::vector<localization::LocalizedString> name, std::optional<uint64_t> size);

    // The file is here already: the success state without a load (call after SetAddonLoader).
    void ShowLoaded();

    // The progress line of a percent: "42 %", and the size part when the size is known.
    // unitBytes is what one unit of the format's sizes holds (a megabyte or a kilobyte).
    static std::string SizeLine(const std::string& format, int32_t percents, uint64_t size,
                                double unitBytes = 1e6);

    OpenModPageElementsContainer& ElementsContainer() const { return *_elementsContainer; }
    // Keyboard focus starts here: open, once the file is there (the first element until then).
    engine::ui::Selectable* MainAction() const override {
        return &_elementsContainer->OpenAddonButton();
    }

    // Raises OnDispose, cancels the loader, stops following it and frees the container.
    void Dispose() override;

private:
    void OnLoadingStart();
    void OnLoadingProgressUpdate(int32_t percents);
    void OnLoadingEnd(loaders::LoadStatus addonLoadResult);
    void ShowNativeMessageBox(loaders::LoadStatus result);
    void OpenAddon();
    void ShowResultText(const OpenModPageElementsContainer::Texts& texts);
    void StopFollowingLoader();
    void ShowProgressLine(int32_t percents);
    void ShowLoadingButtons(bool isLoading);

    OpenModPageElementsContainer* _elementsContainer;
    std::shared_ptr<loaders::IFileLoader> _addonLoader;
    std::optional<uint64_t> _itemSize;
    int32_t _shownPercents = 0;
    engine::core::EventHandle _onLoadingStart;
    engine::core::EventHandle _onProgressUpdate;
    engine::core::EventHandle _onLoadEnd;
};

// The page's pool and creator, added beside its container template by the scene set-up.
using OpenModPagePool = app::PagePool<OpenModPageElementsContainer, &OpenModPage::Pool>;
using OpenModPageCreator = app::BaseCreator<OpenModPageElementsContainer>;

}  // namespace pages::open_mod
