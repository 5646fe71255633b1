#pragma once

#include <vector>

#include "engine/scene/scene_object.h"
#include "pages/instructions/instruction_block.h"

namespace pages::instructions {

// Turns instruction content into the templates an instruction page copies into its scrolling
// area, in the app's look. Every label follows the current language (English when a block has
// no text for it). The scrolling area's vertical layout stacks the copies and sizes their
// heights to their wrapped texts.
class InstructionBlockTemplate {
public:
    // One template per block, in order. Steps are numbered from 1, again after each heading.
    static std::vector<engine::scene::Template> ForBlocks(
        const std::vector<InstructionBlock>& blocks);
    // stepNumber is shown by a Step block only.
    static engine::scene::Template For(const InstructionBlock& block, int stepNumber);

private:
    static engine::scene::SceneObject& BuildHeading(const InstructionBlock& block,
                                                    engine::scene::SceneObject* parent);
    static engine::scene::SceneObject& BuildParagraph(const InstructionBlock& block,
                                                      engine::scene::SceneObject* parent);
    static engine::scene::SceneObject& BuildStep(const InstructionBlock& block, int stepNumber,
                                                 engine::scene::SceneObject* parent);
    static engine::scene::SceneObject& BuildTip(const InstructionBlock& block,
                                                engine::scene::SceneObject* parent);
};

}  // namespace pages::instructions
