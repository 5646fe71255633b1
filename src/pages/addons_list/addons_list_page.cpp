#include "pages/addons_list/addons_list_page.h"

#include <stdexcept>
#include <vector>

#include "app/keyboard_navigator.h"
#include "engine/ui/scroll_rect.h"

namespace pages::addons_list {

AddonsListPage::AddonsListPage(app::PageStack& mainPageStack) : UISimplePage(mainPageStack) {
    if (Pool == nullptr) {
        throw std::logic_error("AddonsListPage has no pool: the scene set-up creates it first.");
    }
    _elementsContainer = &Pool->GetFree();
    InitializeProperties(*_elementsContainer);
    AddonsListDynamicScrollRect& list = _elementsContainer->AddonsScrollRect();

    engine::scene::SceneObject& spinner =
        engine::scene::Instantiate(_elementsContainer->LoadingElementTemplate());
    spinner.SetName("AddonsListLoadingElement");
    spinner.SetParent(&list.ScrollRect()->Content()->Object());
    spinner.SetAsLastSibling();
    _loadingElement = &spinner;
    // The list begins at its top on every opening (the container is new on a canvas of its
    // own, or comes back from its pool).
    list.ScrollRect()->SetVerticalNormalizedPosition(1);

    _elementsContainer->BackButton().AddListener([this] { OnBackButtonClick.Raise(); });
    OnBackButtonClick.Subscribe([this] { OnEscape(); });
    list.OnLastElementAdded.Subscribe([this] { SetLoadingElementAsLastSiblings(); });
    list.OnLastElementInDataSourceAdded.Subscribe(
        [this] { DisableLoadingElementIfNothingToLoad(); });
    StartSearch();
}

void AddonsListPage::SetAddonPageDataStorage(catalogue::AddonPageDataStorage& storage) {
    _addonPageDataStorage = &storage;
    _search->SetStorage(storage);
}

void AddonsListPage::SetLoadingElementAsLastSiblings() {
    if (engine::scene::SceneObject* spinner = _loadingElement.Get()) {
        spinner->SetAsLastSibling();
    }
}

void AddonsListPage::DisableLoadingElementIfNothingToLoad() {
    engine::scene::SceneObject* spinner = _loadingElement.Get();
    if (spinner == nullptr) {
        return;
    }
    const AddonsListDynamicScrollRect& list = _elementsContainer->AddonsScrollRect();
    const size_t count = list.DataSource.size();
    if (count == 0) {
        // An empty store is still loading; an empty result is final.
        spinner->SetActive(!_search->IsFiltered());
        return;
    }
    spinner->SetActive(static_cast<size_t>(list.LastUsedIndex() + 1) != count);
}

void AddonsListPage::Dispose() {
    if (IsDisposed()) {
        return;
    }
    UISimplePage::Dispose();
    // Before the container goes back: the controls are reset for the next page.
    _search.reset();
    if (engine::scene::SceneObject* spinner = _loadingElement.Get()) {
        // Out of the list at once; the object itself goes at the end of the frame.
        spinner->SetActive(false);
        spinner->SetParent(nullptr);
        engine::scene::Destroy(*spinner);
    }
    _elementsContainer->SetFree();
}

engine::ui::Selectable* AddonsListPage::MainAction() const {
    engine::ui::ScrollRect* view = _elementsContainer->AddonsScrollRect().ScrollRect();
    if (view == nullptr || view->Content() == nullptr) {
        return nullptr;
    }
    std::vector<engine::ui::Selectable*> cards =
        app::KeyboardNavigator::FocusOrder(view->Content()->Object());
    return cards.empty() ? nullptr : cards.front();
}

}  // namespace pages::addons_list
