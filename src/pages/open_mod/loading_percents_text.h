#pragma once

#include <cstdint>

#include "engine/scene/object_ref.h"
#include "engine/ui/text.h"

namespace pages::open_mod {

// A percent label ("42 %") that writes its text only when the value changes.
class LoadingPercentsText {
public:
    explicit LoadingPercentsText(engine::ui::Text& text) : _text(&text) {}

    void SetLoadingBarProgres(int32_t progressInPercents);

    engine::ui::Text* Text() const { return _text.Get(); }

private:
    engine::scene::ObjectRef<engine::ui::Text> _text;
    int32_t _lastProgress = -1;
};

}  // namespace pages::open_mod
