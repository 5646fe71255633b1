#pragma once

#include <vector>

#include "app/pooled_elements_container.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "loaders/load_status.h"
#include "localization/localized_string.h"
#include "localization/text_localization.h"
#include "pages/start_loading/loading_bar.h"

namespace pages::start_loading {

// The start loading page's scene holder. Its template puts it on the root after the elements.
class StartLoadingPageElementsContainer
    : public app::PooledElementsContainer<StartLoadingPageElementsContainer> {
public:
    // The failure caption's texts, one set per kind of cause the user can act on.
    struct FailedTexts {
        std::vector<localization::LocalizedString> connection;  // every other status
        std::vector<localization::LocalizedString> noSpace;     // DiskFull
        std::vector<localization::LocalizedString> noAccess;    // NoAccess
        std::vector<localization::LocalizedString> damaged;     // DamagedData
    };

    struct Elements {
        engine::scene::SceneObject* loadingText = nullptr;
        // Carries a TextLocalization that shows the texts of the status.
        engine::scene::SceneObject* failedText = nullptr;
        engine::ui::Button* restartButton = nullptr;
        LoadingBar* loadingBar = nullptr;
        FailedTexts failedTexts;
    };

    explicit StartLoadingPageElementsContainer(const Elements& elements);

    engine::scene::SceneObject& LoadingText() const { return *_loadingText; }
    engine::scene::SceneObject& FailedText() const { return *_failedText; }
    engine::ui::Button& RestartButton() const { return *_restartButton; }
    start_loading::LoadingBar& LoadingBar() const { return *_loadingBar; }
    // The failure caption's texts for a status: only what the user can mend gets its own words;
    // everything else keeps the connection text.
    const std::vector<localization::LocalizedString>& FailedTextsOf(
        loaders::LoadStatus status) const;
    // Shows the failure caption of the status in the current language (and follows language
    // changes).
    void ShowFailedTextOf(loaders::LoadStatus status);

    // Base reset, then the restart button loses its listeners.
    void ToBaseState() override;

private:
    engine::scene::ObjectRef<engine::scene::SceneObject> _loadingText;
    engine::scene::ObjectRef<engine::scene::SceneObject> _failedText;
    engine::scene::ObjectRef<engine::ui::Button> _restartButton;
    engine::scene::ObjectRef<start_loading::LoadingBar> _loadingBar;
    FailedTexts _failedTexts;
};

}  // namespace pages::start_loading
