/*
 * Turns instruction blocks into templates, which are callables that build one block's objects
 * under a given parent. ForBlocks walks the list and works out step numbers, For binds a block and
 * its number into a callable, and the Build methods run only when that callable is invoked. Steps
 * and tips are horizontal rows of fixed squares and one flexible text, while headings and
 * paragraphs are a single label.
 */
#include "pages/instructions/instruction_block_template.h"

#include <string>
#include <utility>

#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "localization/text_localization.h"
#include "widgets/page_style.h"
#include "widgets/ui_sprites.h"

namespace pages::instructions {

namespace {

using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

constexpr float kBadgeSize = 80;
// Smaller than the badge, so a picture never makes a step row taller than its number does.
constexpr float kPictureSize = 72;
constexpr float kTipPadding = 32;

// A wrapping label on its own object that shows the current language's text.
ui::Text& AddLocalizedText(SceneObject& object, std::vector<localization::LocalizedString> texts,
                           float size) {
    ui::Text& label = object.AddComponent<ui::Text>();
    label.SetFontSize(size);
    label.SetColor(PageStyle::Text);
    label.SetAlignment(ui::TextAnchor::UpperLeft);
    label.SetIsRaycastTarget(false);
    // The label has no text of its own until this component, on the same object, puts in the text
    // of the current language.
    auto& localization = object.AddComponent<localization::TextLocalization>(std::move(texts));
    localization.SetTextToActualLanguage();
    return label;
}

// A fixed square in a row: the number badge or a picture.
void FixSize(SceneObject& object, float size) {
    auto& element = object.AddComponent<ui::LayoutElement>();
    element.SetMinWidth(size);
    element.SetPreferredWidth(size);
    element.SetMinHeight(size);
    element.SetPreferredHeight(size);
    // No share of spare width, so the square keeps its size and the row's text takes the rest.
    element.SetFlexibleWidth(0);
}

// The text of a row takes whatever width the fixed parts leave; its height is its wrapped text.
SceneObject& RowText(SceneObject& row, const InstructionBlock& block) {
    SceneObject& object = SceneObject::Create("Text", &row);
    AddLocalizedText(object, block.texts, PageStyle::BodySize);
    auto& element = object.AddComponent<ui::LayoutElement>();
    // A preferred width of 0 keeps long text from claiming its unwrapped length; the flexible
    // share then hands it what is left. In a row 900 wide with a badge of 80 and a picture of 72,
    // the text gets 748 less the two gaps.
    element.SetPreferredWidth(0);
    element.SetFlexibleWidth(1);
    return object;
}

// The group must control its children's sizes for their LayoutElement values to count. Forced
// expansion is off, so spare width goes to the flexible text and is not spread over the squares,
// and items line up at the top when the text wraps to several lines.
ui::HorizontalLayoutGroup& AddRowLayout(SceneObject& row) {
    auto& layout = row.AddComponent<ui::HorizontalLayoutGroup>();
    layout.SetSpacing(PageStyle::Spacing);
    layout.SetIsChildControlWidth(true);
    layout.SetIsChildControlHeight(true);
    layout.SetIsChildForceExpandWidth(false);
    layout.SetIsChildForceExpandHeight(false);
    layout.SetChildAlignment(ui::TextAnchor::UpperLeft);
    return layout;
}

void AddPicture(SceneObject& row, const std::string& name, engine::math::Color tint) {
    engine::render::SpritePtr sprite = widgets::UiSprites::Get(name);
    if (!sprite) {
        // A picture the package lacks leaves the text alone rather than an empty square.
        return;
    }
    SceneObject& object = SceneObject::Create("Picture", &row);
    ui::Image& image = object.AddComponent<ui::Image>();
    image.SetSprite(sprite);
    image.SetColor(tint);
    // A picture that is not square is fitted inside the square without being distorted.
    image.SetIsPreserveAspect(true);
    image.SetIsRaycastTarget(false);
    FixSize(object, kPictureSize);
}

}  // namespace

std::vector<engine::scene::Template> InstructionBlockTemplate::ForBlocks(
    const std::vector<InstructionBlock>& blocks) {
    std::vector<engine::scene::Template> templates;
    // Heading, Step, Step, Tip, Step, Heading, Step gives 0, 1, 2, 2, 3, 0, 1. Tips and paragraphs
    // leave the count alone, so numbering carries on after them.
    int stepNumber = 0;
    for (const InstructionBlock& block : blocks) {
        if (block.kind == InstructionBlockKind::Heading) {
            stepNumber = 0;
        } else if (block.kind == InstructionBlockKind::Step) {
            ++stepNumber;
        }
        templates.push_back(For(block, stepNumber));
    }
    return templates;
}

engine::scene::Template InstructionBlockTemplate::For(const InstructionBlock& block,
                                                      int stepNumber) {
    // Block and number are captured by value, so a template stays usable after the list it came
    // from is gone and can be invoked many times with the same result.
    return [block, stepNumber](SceneObject* parent) -> SceneObject& {
        switch (block.kind) {
            case InstructionBlockKind::Heading:
                return BuildHeading(block, parent);
            case InstructionBlockKind::Step:
                return BuildStep(block, stepNumber, parent);
            case InstructionBlockKind::Tip:
                return BuildTip(block, parent);
            // Paragraph leaves the switch for the shared return below, which also catches a value
            // outside the enum, so each path returns an object.
            case InstructionBlockKind::Paragraph:
                break;
        }
        return BuildParagraph(block, parent);
    };
}

SceneObject& InstructionBlockTemplate::BuildHeading(const InstructionBlock& block,
                                                    SceneObject* parent) {
    SceneObject& object = SceneObject::Create("Heading", parent);
    // The block is const and is reused by every copy of the template, so the tags go into a local
    // copy. Each language's text is wrapped, which keeps the heading bold after a language change.
    std::vector<localization::LocalizedString> bold = block.texts;
    for (auto& entry : bold) {
        entry.Item = "<b>" + entry.Item + "</b>";
    }
    AddLocalizedText(object, std::move(bold), PageStyle::HeadingSize);
    return object;
}

SceneObject& InstructionBlockTemplate::BuildParagraph(const InstructionBlock& block,
                                                      SceneObject* parent) {
    SceneObject& object = SceneObject::Create("Paragraph", parent);
    AddLocalizedText(object, block.texts, PageStyle::BodySize);
    return object;
}

SceneObject& InstructionBlockTemplate::BuildStep(const InstructionBlock& block, int stepNumber,
                                                 SceneObject* parent) {
    SceneObject& row = SceneObject::Create("Step " + std::to_string(stepNumber), parent);
    AddRowLayout(row);

    SceneObject& badge = SceneObject::Create("Number", &row);
    ui::Image& circle = badge.AddComponent<ui::Image>();
    circle.SetSprite(widgets::UiSprites::Get("circle"));
    circle.SetColor(PageStyle::Accent);
    circle.SetIsRaycastTarget(false);
    FixSize(badge, kBadgeSize);
    // The digits sit on a child object, drawn over the circle, since the badge object already
    // carries the image.
    SceneObject& digits = SceneObject::Create("Text", &badge);
    ui::Text& number = digits.AddComponent<ui::Text>();
    number.SetText("<b>" + std::to_string(stepNumber) + "</b>");
    number.SetFontSize(PageStyle::BodySize);
    number.SetColor(PageStyle::Text);
    number.SetAlignment(ui::TextAnchor::MiddleCenter);
    number.SetIsRaycastTarget(false);
    // Anchors on opposite corners with a zero size delta make the text fill the badge, so the
    // centred number stays in the middle of the circle.
    digits.Transform().SetAnchors({0, 0}, {1, 1});
    digits.Transform().SetSizeDelta({0, 0});

    // Children are laid out in the order they are created: number, text, then the optional picture
    // at the right end.
    RowText(row, block);
    if (!block.picture.empty()) {
        AddPicture(row, block.picture, PageStyle::MutedText);
    }
    return row;
}

SceneObject& InstructionBlockTemplate::BuildTip(const InstructionBlock& block,
                                                SceneObject* parent) {
    SceneObject& row = SceneObject::Create("Tip", parent);
    ui::Image& panel = row.AddComponent<ui::Image>();
    panel.SetSprite(widgets::UiSprites::Get("panel"));
    panel.SetType(ui::ImageType::Sliced);
    panel.SetColor(PageStyle::PanelLight);
    panel.SetIsRaycastTarget(false);
    auto& layout = AddRowLayout(row);
    // Keeps the picture and text 32 units away from the panel's edges.
    layout.SetPadding({kTipPadding, kTipPadding, kTipPadding, kTipPadding});
    // Created before the text, so a tip's picture stands on the left. A tip that names no picture
    // gets the information icon, whereas a step without one shows none.
    AddPicture(row, block.picture.empty() ? "icon_info" : block.picture, PageStyle::AccentText);
    RowText(row, block);
    return row;
}

}  // namespace pages::instructions
