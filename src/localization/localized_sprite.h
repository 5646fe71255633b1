#pragma once

#include <utility>

#include "engine/render/sprite.h"
#include "localization/language_id.h"

namespace localization {

// One language's picture (a flag, a caption drawn as a picture).
struct LocalizedSprite {
    LanguageId Language = LanguageId::English;
    engine::render::SpritePtr Item;

    LocalizedSprite() = default;
    LocalizedSprite(LanguageId language, engine::render::SpritePtr item)
        : Language(language), Item(std::move(item)) {}

    bool operator==(const LocalizedSprite&) const = default;
};

}  // namespace localization
