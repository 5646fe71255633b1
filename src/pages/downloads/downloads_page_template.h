#pragma once

#include "engine/scene/scene_object.h"

namespace pages::downloads {

// The Downloads page's look: the header with its back button, then one scroll view holding the
// rows, the empty notice, the space heading and line, and the clear button, so that no window
// clips any of them.
class DownloadsPageTemplate {
public:
    static constexpr float ContentWidth = 984;
    static constexpr float RowHeight = 240;

    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
    static engine::scene::SceneObject& BuildRow(engine::scene::SceneObject* parent);
};

}  // namespace pages::downloads
