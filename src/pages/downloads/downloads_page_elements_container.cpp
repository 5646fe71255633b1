/*
 * Keeps the page's scene objects and texts together for reuse through a pool, and builds or
 * destroys the download rows between showings.
 */
#include "pages/downloads/downloads_page_elements_container.h"

#include <utility>

#include "engine/ui/scrollbar.h"

namespace pages::downloads {

DownloadsPageElementsContainer::DownloadsPageElementsContainer(Elements elements)
    : _backButton(elements.backButton),
      _scrollRect(elements.scrollRect),
      _rowsParent(elements.rows),
      _emptyNotice(elements.emptyNotice),
      _spaceText(elements.spaceText),
      _clearCacheButton(elements.clearCacheButton),
      _rowTemplate(std::move(elements.rowTemplate)),
      _spaceLine(std::move(elements.spaceLine)),
      _deleteQuestion(std::move(elements.deleteQuestion)) {}

// A count of zero only clears. Otherwise Rows() has exactly `count` entries, in the order of the
// records that Refresh then shows in them.
void DownloadsPageElementsContainer::MakeRows(size_t count) {
    ClearRows();
    for (size_t i = 0; i < count; ++i) {
        engine::scene::SceneObject& row =
            engine::scene::Instantiate(_rowTemplate, _rowsParent.Get());
        row.SetName("DownloadRow_" + std::to_string(i));
        // The rows come first, before the notice and the space part.
        row.SetSiblingIndex(i);
        // The list does not own the rows, the scene does; the template must put a DownloadRow on
        // the root it returns.
        _rows.push_back(row.GetComponent<DownloadRow>());
    }
}

void DownloadsPageElementsContainer::ClearRows() {
    // Hidden at once: a destroyed object stays in its parent until the end of the frame.
    for (DownloadRow* row : _rows) {
        row->Object().SetActive(false);
        engine::scene::Destroy(row->Object());
    }
    // Emptied together with the destruction, so that no pointer to a dying row is left for the
    // next caller.
    _rows.clear();
}

void DownloadsPageElementsContainer::ToBaseState() {
    PooledElementsContainer::ToBaseState();
    for (auto* button : {_backButton.Get(), _clearCacheButton.Get()}) {
        if (button != nullptr) {
            // The listeners capture the page that borrowed the container and must not outlive its
            // use.
            button->RemoveAllListeners();
        }
    }
    ClearRows();
    if (_scrollRect) {
        if (engine::ui::Scrollbar* bar = _scrollRect->VerticalScrollbar()) {
            bar->SetValue(1);
        }
    }
}

}  // namespace pages::downloads
