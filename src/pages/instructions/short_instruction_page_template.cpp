/*
 * Builds the scene objects of the short instruction page: a header, a scrolling body with the
 * instruction text, and the button to the long instruction below that text. As on the long page,
 * the blocks of all four content kinds are prepared up front and handed to the container on the
 * root. The container also receives the long-instruction button, which the shared elements have no
 * field for.
 */
#include "pages/instructions/short_instruction_page_template.h"

#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "pages/instructions/instruction_block_template.h"
#include "pages/instructions/instruction_content_file.h"
#include "pages/instructions/instruction_page_texts.h"
#include "pages/instructions/short_instruction_page_elements_container.h"
#include "widgets/page_style.h"

namespace pages::instructions {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;

}  // namespace

SceneObject& ShortInstructionPageTemplate::Build(SceneObject* parent) {
    const app::PageTexts& texts = InstructionPageTexts::Packaged();
    SceneObject& root = PageElementFactory::FullScreenRoot(
        "ShortInstructionPage",
        app::PageAnimationSettings::Packaged().AnchoredPosition("SimplePage"));
    root.SetParent(parent);

    SceneObject& header = PageElementFactory::Header(root, texts.Texts("ShortTitle"), true);
    // Room for a few lines of the instruction (it scrolls by itself) above the button; a
    // shorter window scrolls the body.
    constexpr float kBodyMinimumHeight = 640;
    SceneObject& body =
        PageElementFactory::ScrollingBody(root, PageStyle::HeaderHeight, kBodyMinimumHeight);
    engine::ui::ScrollRect& scroll = PageElementFactory::VerticalScrollView("TextScrollRect", body);
    // The strip kept clear under the text: the margin below the button, the button's own height
    // and the spacing above it. It must match the margin and height given to BottomBand below, or
    // text and button overlap.
    const float buttonBand = PageStyle::Margin + PageStyle::ControlHeight + PageStyle::Spacing;
    // The top inset is only the spacing, because the body itself already starts below the header.
    PageElementFactory::StretchBetween(scroll.Object(), PageStyle::Spacing, buttonBand,
                                       PageStyle::Margin);
    engine::ui::Button& toLong = PageElementFactory::Button("OnLongInstructionButton", body,
                                                            texts.Texts("OnLongInstructionButton"));
    PageElementFactory::BottomBand(toLong.Object(), PageStyle::Margin, PageStyle::ControlHeight,
                                   PageStyle::Margin);

    ShortInstructionPageElementsContainer::Elements elements;
    elements.backButton = header.Find("BackButton")->GetComponent<engine::ui::Button>();
    elements.textScrollRect = &scroll;
    // Each list must go to the field of its own kind; a swapped file name would show another
    // kind's instruction without any error.
    elements.mcaddonContentTemplateElements =
        InstructionBlockTemplate::ForBlocks(InstructionContentFile::Packaged("addon_short"));
    elements.mcworldContentTemplateElements =
        InstructionBlockTemplate::ForBlocks(InstructionContentFile::Packaged("world_short"));
    elements.mcskinsContentTemplateElements =
        InstructionBlockTemplate::ForBlocks(InstructionContentFile::Packaged("skins_short"));
    elements.mcshadersContentTemplateElements =
        InstructionBlockTemplate::ForBlocks(InstructionContentFile::Packaged("shaders_short"));
    // The button goes in as a separate argument after the moved elements, in the order the
    // container's constructor expects.
    root.AddComponent<ShortInstructionPageElementsContainer>(std::move(elements), &toLong);
    return root;
}

}  // namespace pages::instructions
