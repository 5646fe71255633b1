#pragma once

#include <memory>
#include <optional>
#include <string>

#include "catalogue/item_records.h"
#include "engine/core/cancellation_source.h"
#include "engine/core/event.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "loaders/i_file_loader.h"
#include "localization/text_localization.h"
#include "pages/downloads/item_marks.h"

namespace catalogue {
class AddonPageData;
}

namespace pages::downloads {

// One downloaded item on the Downloads page: its preview, name, kind and size, its badge ("File
// removed" instead when the file has gone) and its delete button. The whole row opens the item
// page while the item is in the catalogue. A swipe to the left (RowSwipe on the same object) asks
// to delete, as the button does.
class DownloadRow : public engine::scene::Component {
public:
    struct Elements {
        engine::ui::Button* rowButton = nullptr;
        engine::ui::Image* preview = nullptr;
        localization::TextLocalization* nameText = nullptr;
        localization::TextLocalization* detailText = nullptr;
        DownloadBadge* badge = nullptr;
        engine::scene::SceneObject* removedNotice = nullptr;
        engine::ui::Button* deleteButton = nullptr;
    };

    explicit DownloadRow(Elements elements);

    engine::core::Event<> OnOpen;
    engine::core::Event<> OnDelete;

    // The record to show and the catalogue's item of the same key (null when it has left).
    void Show(const catalogue::ItemSnapshot& item, catalogue::AddonPageData* inCatalogue);
    const catalogue::ItemSnapshot& Item() const { return _item; }
    catalogue::AddonPageData* InCatalogue() const { return _inCatalogue; }
    DownloadBadge& Badge() const { return *_badge; }
    engine::ui::Button& DeleteButton() const { return *_deleteButton; }
    engine::ui::Button& RowButton() const { return *_rowButton; }

    // "3.4 MB", "820 KB", "12 B".
    static std::string SizeText(uint64_t bytes);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::core::Task<> LoadPreview(engine::scene::ObjectRef<DownloadRow> self);

    engine::scene::ObjectRef<engine::ui::Button> _rowButton;
    engine::scene::ObjectRef<engine::ui::Image> _preview;
    engine::scene::ObjectRef<localization::TextLocalization> _nameText;
    engine::scene::ObjectRef<localization::TextLocalization> _detailText;
    engine::scene::ObjectRef<DownloadBadge> _badge;
    engine::scene::ObjectRef<engine::scene::SceneObject> _removedNotice;
    engine::scene::ObjectRef<engine::ui::Button> _deleteButton;
    catalogue::ItemSnapshot _item;
    catalogue::AddonPageData* _inCatalogue = nullptr;
    // The catalogue's preview loader, held while the row shows its picture.
    std::shared_ptr<loaders::IFileLoader> _previewLoader;
    engine::core::CancellationSource _previewSource;
};

}  // namespace pages::downloads
