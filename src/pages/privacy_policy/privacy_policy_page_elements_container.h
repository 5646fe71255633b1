#pragma once

#include "app/pooled_elements_container.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"

namespace pages::privacy_policy {

// The privacy policy page's scene holder: two buttons that both close the page and the
// scrolling policy text. Its template puts it on the root after the elements.
class PrivacyPolicyPageElementsContainer
    : public app::PooledElementsContainer<PrivacyPolicyPageElementsContainer> {
public:
    struct Elements {
        engine::ui::Button* backButton = nullptr;
        engine::ui::Button* applyButton = nullptr;
        engine::ui::ScrollRect* textScrollRect = nullptr;
    };

    explicit PrivacyPolicyPageElementsContainer(const Elements& elements);

    engine::ui::Button& BackButton() const { return *_backButton; }
    engine::ui::Button& ApplyButton() const { return *_applyButton; }
    engine::ui::ScrollRect& TextScrollRect() const { return *_textScrollRect; }

    // Base reset; both buttons lose their listeners and the text goes back to the top.
    void ToBaseState() override;

private:
    engine::scene::ObjectRef<engine::ui::Button> _backButton;
    engine::scene::ObjectRef<engine::ui::Button> _applyButton;
    engine::scene::ObjectRef<engine::ui::ScrollRect> _textScrollRect;
};

}  // namespace pages::privacy_policy
