/*
 * Holds one sprite library in a static slot: Library fills the slot when it is empty, Get goes
 * through Library, and Release empties it, so a later call loads again. References obtained from
 * Library dangle after Release.
 */
#include "widgets/ui_sprites.h"

#include <memory>

#include "engine/core/log.h"
#include "platform/storage/app_folders.h"

namespace widgets {

namespace {

std::unique_ptr<engine::render::SpriteLibrary>& LibrarySlot() {
    static std::unique_ptr<engine::render::SpriteLibrary> library;
    return library;
}

}  // namespace

const engine::render::SpriteLibrary& UiSprites::Library() {
    auto& library = LibrarySlot();
    if (!library) {
        std::string errors;
        library =
            std::make_unique<engine::render::SpriteLibrary>(engine::render::SpriteLibrary::Load(
                platform::storage::AppFolders::Instance().AssetsFolder() / "ui", &errors));
        // Errors do not stop the load: the library is kept and they are logged once per load.
        if (!errors.empty()) {
            engine::core::Log::Error("Some UI pictures are missing; plain shapes instead:\n" +
                                     errors);
        }
    }
    return *library;
}

engine::render::SpritePtr UiSprites::Get(const std::string& name) {
    return Library().Get(name);
}

void UiSprites::Release() {
    LibrarySlot().reset();
}

}  // namespace widgets
