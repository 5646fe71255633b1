#pragma once

#include "app/pooled_elements_container.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "localization/text_localization.h"
#include "widgets/rounding_loading_element.h"

namespace pages::message_box {

// The message box's scene holder: a scrolling text, an OK button, a background button around the
// box and a spinner. Its template puts it on the root after the elements.
class MessageBoxElementsContainer
    : public app::PooledElementsContainer<MessageBoxElementsContainer> {
public:
    struct Elements {
        localization::TextLocalization* text = nullptr;
        engine::ui::ScrollRect* textScrollRect = nullptr;
        engine::ui::Button* okButton = nullptr;
        engine::ui::Button* backgroundButton = nullptr;
        widgets::RoundingLoadingElement* loadingElement = nullptr;
    };

    explicit MessageBoxElementsContainer(Elements elements);

    localization::TextLocalization& Text() const { return *_text; }
    engine::ui::ScrollRect& TextScrollRect() const { return *_textScrollRect; }
    engine::ui::Button& OkButton() const { return *_okButton; }
    engine::ui::Button& BackgroundButton() const { return *_backgroundButton; }
    widgets::RoundingLoadingElement& LoadingElement() const { return *_loadingElement; }

    // Base reset; the two buttons lose their listeners, the text its texts, the view goes back
    // to the top and the spinner shows (its resting state: the next box hides it again).
    void ToBaseState() override;

private:
    engine::scene::ObjectRef<localization::TextLocalization> _text;
    engine::scene::ObjectRef<engine::ui::ScrollRect> _textScrollRect;
    engine::scene::ObjectRef<engine::ui::Button> _okButton;
    engine::scene::ObjectRef<engine::ui::Button> _backgroundButton;
    engine::scene::ObjectRef<widgets::RoundingLoadingElement> _loadingElement;
};

}  // namespace pages::message_box
