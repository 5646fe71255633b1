#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace tools::engine_gallery {

// Builds the gallery's widgets from the engine's parts and its packaged pictures. Positions are
// in interface units from the parent's top-left corner, x right and y down, which is how a page
// is drawn up; FromTopLeft turns them into anchors and a pivot.
class WidgetFactory {
public:
    explicit WidgetFactory(const engine::render::SpriteLibrary& sprites) : _sprites(sprites) {}

    engine::render::SpritePtr Sprite(const std::string& name) const { return _sprites.Get(name); }

    static void FromTopLeft(engine::scene::SceneObject& object, const engine::math::Rect& box);
    static void Stretch(engine::scene::SceneObject& object, float inset = 0);
    // Takes part in the parent's layout group with this height.
    static void SetLayoutHeight(engine::scene::SceneObject& object, float height);

    engine::scene::SceneObject& Section(const std::string& name, engine::scene::SceneObject& parent,
                                        float height);
    engine::ui::Image& Panel(const std::string& name, engine::scene::SceneObject& parent,
                             engine::math::Color color);
    engine::ui::Text& Label(const std::string& name, engine::scene::SceneObject& parent,
                            const std::string& text, float size,
                            engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleLeft);
    engine::ui::Text& Heading(engine::scene::SceneObject& section, const std::string& text);
    engine::ui::Button& Button(const std::string& name, engine::scene::SceneObject& parent,
                               const std::string& caption);
    engine::ui::Toggle& Toggle(const std::string& name, engine::scene::SceneObject& parent,
                               const std::string& caption);
    engine::ui::Slider& Slider(const std::string& name, engine::scene::SceneObject& parent);
    engine::ui::Dropdown& Dropdown(const std::string& name, engine::scene::SceneObject& parent,
                                   const std::vector<std::string>& options);
    // A scroll view whose content is laid out along its axis; the content is returned's
    // Content().
    engine::ui::ScrollRect& ScrollView(const std::string& name, engine::scene::SceneObject& parent,
                                       bool isHorizontal);

private:
    const engine::render::SpriteLibrary& _sprites;
};

}  // namespace tools::engine_gallery
