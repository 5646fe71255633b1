#pragma once

#include <memory>

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/ui_simple_page.h"
#include "engine/core/event.h"
#include "loaders/i_loader.h"
#include "loaders/load_status.h"
#include "pages/start_loading/start_loading_page_elements_container.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"

namespace pages::start_loading {

// Watches the catalogue index loader: loading text and progress while it loads; the failure
// text and the restart button (which loads the same loader again) after any status but Success.
// On success it does nothing: the start road replaces it by the main menu.
class StartLoadingPage : public app::UISimplePage {
public:
    // Set by StartLoadingPagePool when it is created.
    static inline widgets::PoolSlot<StartLoadingPageElementsContainer> Pool;

    // The loader is shared: the page's restart button and the start road's success handler keep
    // it alive.
    StartLoadingPage(app::PageStack& mainPageStack, std::shared_ptr<loaders::ILoader> linksLoader);

    engine::core::Event<> OnRestartButtonClick;

    void SetActiveElementsOnLoadingStart();
    void SetActiveElementsOnLoadingEnd(loaders::LoadStatus status);
    // Raises OnDispose, stops following the loader and frees the container (destroyed by its
    // pool).
    void Dispose() override;

    StartLoadingPageElementsContainer& ElementsContainer() const { return *_elementsContainer; }
    // Keyboard focus starts here: restart, when a failed start shows it.
    engine::ui::Selectable* MainAction() const override {
        return &_elementsContainer->RestartButton();
    }

private:
    StartLoadingPageElementsContainer* _elementsContainer;
    std::shared_ptr<loaders::ILoader> _linksLoader;
    engine::core::EventHandle _onLoadingStart;
    engine::core::EventHandle _onProgressUpdate;
    engine::core::EventHandle _onLoadEnd;
};

// The page's pool and creator, added beside its container template by the scene set-up;
// the page is shown once per run, so a freed container is destroyed instead of kept.
using StartLoadingPagePool = app::PagePool<StartLoadingPageElementsContainer,
                                           &StartLoadingPage::Pool, app::FreedContainer::Destroy>;
using StartLoadingPageCreator = app::BaseCreator<StartLoadingPageElementsContainer>;

}  // namespace pages::start_loading
