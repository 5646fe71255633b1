#pragma once

#include <vector>

#include "app/pooled_elements_container.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "localization/localized_string.h"
#include "localization/text_localization.h"
#include "pages/downloads/download_row.h"

namespace pages::downloads {

// The Downloads page's scene holder: the back button, one scroll view holding the rows, the
// empty notice and, under them, the space the app uses and the clear button. The rows are made
// for each showing from their template and destroyed when the container is freed.
class DownloadsPageElementsContainer
    : public app::PooledElementsContainer<DownloadsPageElementsContainer> {
public:
    using Texts = std::vector<localization::LocalizedString>;

    struct Elements {
        engine::ui::Button* backButton = nullptr;
        engine::ui::ScrollRect* scrollRect = nullptr;
        // Where the rows go: the scroll view's content, as its first children.
        engine::scene::SceneObject* rows = nullptr;
        engine::scene::SceneObject* emptyNotice = nullptr;
        localization::TextLocalization* spaceText = nullptr;
        engine::ui::Button* clearCacheButton = nullptr;
        // Builds one row: its root carries a DownloadRow.
        engine::scene::Template rowTemplate;
        // "Item files {items}\nPictures {pictures}\nTexts {texts}", per language.
        Texts spaceLine;
        Texts deleteQuestion;
    };

    explicit DownloadsPageElementsContainer(Elements elements);

    engine::ui::Button& BackButton() const { return *_backButton; }
    engine::ui::Button& ClearCacheButton() const { return *_clearCacheButton; }
    engine::ui::ScrollRect& ScrollRect() const { return *_scrollRect; }
    engine::scene::SceneObject& EmptyNotice() const { return *_emptyNotice; }
    localization::TextLocalization& SpaceText() const { return *_spaceText; }
    const Texts& SpaceLine() const { return _spaceLine; }
    const Texts& DeleteQuestion() const { return _deleteQuestion; }
    const std::vector<DownloadRow*>& Rows() const { return _rows; }

    // `count` fresh rows in place of the earlier ones.
    void MakeRows(size_t count);
    void ClearRows();

    // Base reset: no rows, the buttons without listeners, the list at its top.
    void ToBaseState() override;

private:
    engine::scene::ObjectRef<engine::ui::Button> _backButton;
    engine::scene::ObjectRef<engine::ui::ScrollRect> _scrollRect;
    engine::scene::ObjectRef<engine::scene::SceneObject> _rowsParent;
    engine::scene::ObjectRef<engine::scene::SceneObject> _emptyNotice;
    engine::scene::ObjectRef<localization::TextLocalization> _spaceText;
    engine::scene::ObjectRef<engine::ui::Button> _clearCacheButton;
    engine::scene::Template _rowTemplate;
    Texts _spaceLine;
    Texts _deleteQuestion;
    std::vector<DownloadRow*> _rows;
};

}  // namespace pages::downloads
