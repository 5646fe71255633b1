#include <memory>
#include <stdexcept>

#include "catalogue/store_search_index.h"
#include "pages/addons_list/addons_list_page.h"

// The list page's search: kept apart from the page's list handling.
namespace pages::addons_list {

void AddonsListPage::StartSearch() {
    engine::scene::SceneObject* bar = _elementsContainer->Object().FindDeep("SearchBar");
    AddonsListSearchBar* controls =
        bar != nullptr ? bar->GetComponent<AddonsListSearchBar>() : nullptr;
    if (controls == nullptr) {
        throw std::logic_error("AddonsListPage needs its SearchBar: the page template builds it.");
    }
    _search = std::make_unique<AddonsListSearch>(*controls, _elementsContainer->AddonsScrollRect());
    // Whenever the list is given new items, the spinner follows: shown until the last one's
    // card is attached, gone for an empty result.
    _search->OnShownChanged.Subscribe([this] {
        if (engine::scene::SceneObject* spinner = _loadingElement.Get()) {
            spinner->SetActive(true);
            spinner->SetAsLastSibling();
        }
        DisableLoadingElementIfNothingToLoad();
    });
}

void AddonsListPage::OnCatalogueReplaced() {
    catalogue::StoreSearchIndex::Instance().Rebuild();
    if (_search) {
        _search->Refresh();
    }
}

void AddonsListPage::OnEscape() {
    if (LocalPageStack().IsEmpty() && _search && _search->HasText()) {
        _search->ClearText();
        return;
    }
    UISimplePage::OnEscape();
}

}  // namespace pages::addons_list
