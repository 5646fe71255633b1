#pragma once

#include <utility>
#include <vector>

#include "app/pooled_elements_container.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "pages/instructions/instruction_type.h"
#include "pages/instructions/instruction_type_out_of_range_error.h"
#include "widgets/transform_extensions.h"

namespace pages::instructions {

// What the short and the long instruction containers share: the back button, the scrolling
// area the content is copied into, and one template list per content kind.
template <class TSelf>
class InstructionElementsContainer : public app::PooledElementsContainer<TSelf> {
public:
    using Templates = std::vector<engine::scene::Template>;

    struct Elements {
        engine::ui::Button* backButton = nullptr;
        engine::ui::ScrollRect* textScrollRect = nullptr;
        Templates mcaddonContentTemplateElements;
        Templates mcworldContentTemplateElements;
        Templates mcskinsContentTemplateElements;
        Templates mcshadersContentTemplateElements;
    };

    explicit InstructionElementsContainer(Elements elements)
        : _backButton(elements.backButton),
          _textScrollRect(elements.textScrollRect),
          _mcaddonContentTemplateElements(std::move(elements.mcaddonContentTemplateElements)),
          _mcworldContentTemplateElements(std::move(elements.mcworldContentTemplateElements)),
          _mcskinsContentTemplateElements(std::move(elements.mcskinsContentTemplateElements)),
          _mcshadersContentTemplateElements(std::move(elements.mcshadersContentTemplateElements)) {}

    engine::ui::Button& BackButton() const { return *_backButton; }
    engine::ui::ScrollRect& TextScrollRect() const { return *_textScrollRect; }
    const Templates& McaddonContentTemplateElements() const {
        return _mcaddonContentTemplateElements;
    }
    const Templates& McworldContentTemplateElements() const {
        return _mcworldContentTemplateElements;
    }
    const Templates& McskinsContentTemplateElements() const {
        return _mcskinsContentTemplateElements;
    }
    const Templates& McshadersContentTemplateElements() const {
        return _mcshadersContentTemplateElements;
    }

    // The list of a kind: InstructionTypeOutOfRangeError for any value that names none.
    const Templates& ContentTemplateElementsFor(InstructionType instructionType) const {
        switch (instructionType) {
            case InstructionType::Addon:
                return _mcaddonContentTemplateElements;
            case InstructionType::World:
                return _mcworldContentTemplateElements;
            case InstructionType::Skins:
                return _mcskinsContentTemplateElements;
            case InstructionType::Shaders:
                return _mcshadersContentTemplateElements;
        }
        throw InstructionTypeOutOfRangeError();
    }

    // A copy of each template under the scrolling area's content, in list order.
    void SetInstructionContent(const Templates& instructionContentTemplate) {
        engine::scene::SceneObject& content = TextScrollRect().Content()->Object();
        for (const engine::scene::Template& contentTemplate : instructionContentTemplate) {
            engine::scene::Instantiate(contentTemplate, &content);
        }
    }

    // Base reset; the buttons lose their listeners, the view goes back to the top and the
    // copies of the content are destroyed (at the end of the frame), so a reused container
    // starts empty.
    void ToBaseState() override {
        app::PooledElementsContainer<TSelf>::ToBaseState();
        if (_backButton) {
            _backButton->RemoveAllListeners();
        }
        if (!_textScrollRect) {
            return;
        }
        if (engine::ui::Scrollbar* scrollbar = _textScrollRect->VerticalScrollbar()) {
            scrollbar->SetValue(1);
        }
        if (engine::scene::RectTransform* content = _textScrollRect->Content()) {
            widgets::TransformExtensions::DestroyAllChilds(*content);
        }
    }

private:
    engine::scene::ObjectRef<engine::ui::Button> _backButton;
    engine::scene::ObjectRef<engine::ui::ScrollRect> _textScrollRect;
    Templates _mcaddonContentTemplateElements;
    Templates _mcworldContentTemplateElements;
    Templates _mcskinsContentTemplateElements;
    Templates _mcshadersContentTemplateElements;
};

}  // namespace pages::instructions
