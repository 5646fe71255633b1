#pragma once

#include "app/pooled_elements_container.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "pages/start_loading/loading_bar.h"

namespace pages::start_loading {

// The start loading page's scene holder. Its template puts it on the root after the elements.
class StartLoadingPageElementsContainer
    : public app::PooledElementsContainer<StartLoadingPageElementsContainer> {
public:
    struct Elements {
        engine::scene::SceneObject* loadingText = nullptr;
        engine::scene::SceneObject* failedText = nullptr;
        engine::ui::Button* restartButton = nullptr;
        LoadingBar* loadingBar = nullptr;
    };

    explicit StartLoadingPageElementsContainer(const Elements& elements);

    engine::scene::SceneObject& LoadingText() const { return *_loadingText; }
    engine::scene::SceneObject& FailedText() const { return *_failedText; }
    engine::ui::Button& RestartButton() const { return *_restartButton; }
    start_loading::LoadingBar& LoadingBar() const { return *_loadingBar; }

    // Base reset, then the restart button loses its listeners.
    void ToBaseState() override;

private:
    engine::scene::ObjectRef<engine::scene::SceneObject> _loadingText;
    engine::scene::ObjectRef<engine::scene::SceneObject> _failedText;
    engine::scene::ObjectRef<engine::ui::Button> _restartButton;
    engine::scene::ObjectRef<start_loading::LoadingBar> _loadingBar;
};

}  // namespace pages::start_loading
