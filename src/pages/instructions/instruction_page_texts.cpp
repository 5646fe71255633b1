/*
 * Loads the packaged instruction captions on the first call and hands later callers the same
 * object; both page templates take their titles from it.
 */
#include "pages/instructions/instruction_page_texts.h"

#include <memory>

#include "engine/core/log.h"
#include "platform/storage/app_folders.h"

namespace pages::instructions {

const app::PageTexts& InstructionPageTexts::Packaged() {
    static std::unique_ptr<app::PageTexts> texts;
    if (!texts) {
        // Stored before the load, so after a failed read the empty object stays and no second
        // attempt is made.
        texts = std::make_unique<app::PageTexts>();
        try {
            *texts = app::PageTexts::Load(platform::storage::AppFolders::Instance().AssetsFolder() /
                                          "instructions" / "captions.json");
        } catch (const std::exception& error) {
            engine::core::Log::Error(std::string("Instruction captions: ") + error.what());
        }
    }
    return *texts;
}

}  // namespace pages::instructions
