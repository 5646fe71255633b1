#pragma once

#include "ads/native/native_components_container.h"
#include "app/pooled_elements_container.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/button.h"
#include "localization/text_localization.h"

namespace pages::dialogue_box {

// The dialogue box's scene holder: the question, a native ad place of its own (not from the
// native pool: it stays in the box and keeps its ad), the yes and no buttons and a background
// button around the box. Its template puts it on the root after the elements.
class DialogueBoxElementsContainer
    : public app::PooledElementsContainer<DialogueBoxElementsContainer> {
public:
    struct Elements {
        ads::native::NativeComponentsContainer* nativeContainer = nullptr;
        localization::TextLocalization* text = nullptr;
        engine::ui::Button* yesButton = nullptr;
        engine::ui::Button* noButton = nullptr;
        engine::ui::Button* backgroundButton = nullptr;
    };

    explicit DialogueBoxElementsContainer(Elements elements);

    ads::native::NativeComponentsContainer& NativeContainer() const { return *_nativeContainer; }
    localization::TextLocalization& Text() const { return *_text; }
    engine::ui::Button& YesButton() const { return *_yesButton; }
    engine::ui::Button& NoButton() const { return *_noButton; }
    engine::ui::Button& BackgroundButton() const { return *_backgroundButton; }

    // Base reset; the question loses its texts and the three buttons their listeners.
    void ToBaseState() override;

private:
    engine::scene::ObjectRef<ads::native::NativeComponentsContainer> _nativeContainer;
    engine::scene::ObjectRef<localization::TextLocalization> _text;
    engine::scene::ObjectRef<engine::ui::Button> _yesButton;
    engine::scene::ObjectRef<engine::ui::Button> _noButton;
    engine::scene::ObjectRef<engine::ui::Button> _backgroundButton;
};

}  // namespace pages::dialogue_box
