#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pages/instructions/instruction_block.h"

namespace pages::instructions {

// The instruction content of one page and kind: a file "instructions/<name>.json" of the
// packaged folder ("addon_short", "world_long", …), a JSON array of blocks in display order:
//
//   [ { "Kind": "Heading", "Text": { "English": "Installing an addon", "Russian": "…" } },
//     { "Kind": "Step", "Picture": "icon_download", "Text": { "English": "Tap …", … } } ]
//
// Kind is Heading, Paragraph, Step or Tip; Text names languages as LanguageId does and must
// hold an English text (the fall-back of every label); Picture is optional.
class InstructionContentFile {
public:
    // std::runtime_error naming the file, the block and the fault for a file that cannot be
    // read or breaks the rules above.
    static std::vector<InstructionBlock> Load(const std::filesystem::path& file);
    static std::vector<InstructionBlock> Parse(std::string_view json,
                                               const std::string& sourceName);
    // Read once per name. A file that cannot be read or parsed gives no blocks and one error
    // entry, so the page still opens (empty).
    static const std::vector<InstructionBlock>& Packaged(std::string_view name);
};

}  // namespace pages::instructions
