/*
 * Builds the scene objects of the long instruction page under the given parent and returns the
 * root. Captions come from the packaged page texts, and the instruction blocks of all four content
 * kinds are built here, before a page asks for one. The finished elements are handed to a
 * container component on the root, through which the page reaches them.
 */
#include "pages/instructions/long_instruction_page_template.h"

#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "pages/instructions/instruction_block_template.h"
#include "pages/instructions/instruction_content_file.h"
#include "pages/instructions/instruction_page_texts.h"
#include "pages/instructions/long_instruction_page_elements_container.h"
#include "widgets/page_style.h"

namespace pages::instructions {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;

}  // namespace

SceneObject& LongInstructionPageTemplate::Build(SceneObject* parent) {
    const app::PageTexts& texts = InstructionPageTexts::Packaged();
    SceneObject& root = PageElementFactory::FullScreenRoot(
        "LongInstructionPage",
        app::PageAnimationSettings::Packaged().AnchoredPosition("SimplePage"));
    root.SetParent(parent);

    SceneObject& header = PageElementFactory::Header(root, texts.Texts("LongTitle"), true);
    engine::ui::ScrollRect& scroll = PageElementFactory::VerticalScrollView("TextScrollRect", root);
    // The insets are top, bottom and sides: the area starts one spacing below the header and keeps
    // a margin on the other edges.
    PageElementFactory::StretchBetween(scroll.Object(),
                                       PageStyle::HeaderHeight + PageStyle::Spacing,
                                       PageStyle::Margin, PageStyle::Margin);

    LongInstructionPageElementsContainer::Elements elements;
    // The button is looked up by name inside the header, so this name must match the one the
    // header gives its back button.
    elements.backButton = header.Find("BackButton")->GetComponent<engine::ui::Button>();
    elements.textScrollRect = &scroll;
    elements.mcaddonContentTemplateElements =
        InstructionBlockTemplate::ForBlocks(InstructionContentFile::Packaged("addon_long"));
    elements.mcworldContentTemplateElements =
        InstructionBlockTemplate::ForBlocks(InstructionContentFile::Packaged("world_long"));
    elements.mcskinsContentTemplateElements =
        InstructionBlockTemplate::ForBlocks(InstructionContentFile::Packaged("skins_long"));
    elements.mcshadersContentTemplateElements =
        InstructionBlockTemplate::ForBlocks(InstructionContentFile::Packaged("shaders_long"));
    // Added last because it takes over the filled elements; the local struct has been moved from
    // and must not be read afterwards.
    auto& container = root.AddComponent<LongInstructionPageElementsContainer>(std::move(elements));
    // Leaving the long page returns to the short one; only leaving that asks for an ad.
    container.isShowInterAdAfterHide = false;
    return root;
}

}  // namespace pages::instructions
