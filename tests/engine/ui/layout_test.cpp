#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/i_layout_controller.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_test.h"

namespace engine::ui::testing {
namespace {

using math::Rect;
using math::Vector2;

class LayoutTest : public UiTest {
protected:
    // A 400 × 600 group at the canvas origin with three fixed-size children.
    VerticalLayoutGroup& MakeColumn() {
        scene::SceneObject& canvas = MakeCanvas("Canvas");
        column = &MakeElement("Column", canvas, {0, 0, 400, 600});
        VerticalLayoutGroup& group = column->AddComponent<VerticalLayoutGroup>();
        group.SetPadding({10, 20, 30, 40});
        group.SetSpacing(5);
        const std::vector<Vector2> sizes = {{100, 50}, {200, 60}, {150, 70}};
        for (size_t i = 0; i < sizes.size(); ++i) {
            children.push_back(&MakeElement("Child" + std::to_string(i), *column, {{}, sizes[i]}));
        }
        return group;
    }

    Rect WorldRectOf(size_t child) const { return children[child]->Transform().WorldRect(); }

    scene::SceneObject* column = nullptr;
    std::vector<scene::SceneObject*> children;
};

struct AlignmentCase {
    TextAnchor alignment;
    Rect first;
    Rect last;
};

// Padding left 10, right 20, top 30, bottom 40, spacing 5; the children need 260 of the 600
// units, so 340 are left to place by the alignment (and 270 across for the first child).
TEST_F(LayoutTest, VerticalGroupStacksWithPaddingSpacingAndAlignment) {
    const std::vector<AlignmentCase> cases = {
        {TextAnchor::UpperLeft, {10, 520, 100, 50}, {10, 380, 150, 70}},
        {TextAnchor::MiddleCenter, {145, 350, 100, 50}, {120, 210, 150, 70}},
        {TextAnchor::LowerRight, {280, 180, 100, 50}, {230, 40, 150, 70}},
    };
    VerticalLayoutGroup& group = MakeColumn();
    for (const AlignmentCase& c : cases) {
        group.SetChildAlignment(c.alignment);
        harness.RunFrame();
        EXPECT_EQ(WorldRectOf(0), c.first) << static_cast<int>(c.alignment);
        EXPECT_EQ(WorldRectOf(2), c.last) << static_cast<int>(c.alignment);
    }
    EXPECT_EQ(WorldRectOf(1), Rect(180, 115, 200, 60));  // lower right, the middle one
    EXPECT_FLOAT_EQ(group.PreferredHeight(), 260);
    EXPECT_FLOAT_EQ(group.PreferredWidth(), 230);  // the widest child and the padding
}

TEST_F(LayoutTest, ControlledChildrenTakeTheirLayoutSizesAndShareTheSurplus) {
    VerticalLayoutGroup& group = MakeColumn();
    group.SetIsChildControlWidth(true);
    group.SetIsChildControlHeight(true);
    group.SetIsChildForceExpandWidth(true);
    children[0]->AddComponent<LayoutElement>().SetPreferredHeight(80);
    LayoutElement& flexible = children[1]->AddComponent<LayoutElement>();
    flexible.SetPreferredHeight(100);
    flexible.SetFlexibleHeight(1);
    children[2]->AddComponent<LayoutElement>().SetMinHeight(40);
    harness.RunFrame();
    // Across: every child is as wide as the inside (forced to expand).
    EXPECT_FLOAT_EQ(WorldRectOf(0).width, 370);
    EXPECT_FLOAT_EQ(WorldRectOf(2).x, 10);
    // Along: 80 + 100 + 40 + spacing 10 + padding 70 = 300 of 600; the flexible child gets the
    // other 300.
    EXPECT_FLOAT_EQ(WorldRectOf(0).height, 80);
    EXPECT_FLOAT_EQ(WorldRectOf(1).height, 400);
    EXPECT_FLOAT_EQ(WorldRectOf(2).height, 40);
    EXPECT_FLOAT_EQ(WorldRectOf(2).y, 40);  // down to the bottom padding
}

TEST_F(LayoutTest, TooLittleRoomShrinksChildrenFromPreferredTowardsMinimum) {
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    scene::SceneObject& row = MakeElement("Row", canvas, {0, 0, 150, 50});
    HorizontalLayoutGroup& group = row.AddComponent<HorizontalLayoutGroup>();
    group.SetIsChildControlWidth(true);
    for (int i = 0; i < 2; ++i) {
        LayoutElement& element = MakeElement("Cell" + std::to_string(i), row, {0, 0, 10, 10})
                                     .AddComponent<LayoutElement>();
        element.SetMinWidth(50);
        element.SetPreferredWidth(100);
        children.push_back(&element.Object());
    }
    harness.RunFrame();
    // 150 lies halfway between the minimum total 100 and the preferred total 200.
    EXPECT_EQ(WorldRectOf(0), Rect(0, 40, 75, 10));
    EXPECT_EQ(WorldRectOf(1), Rect(75, 40, 75, 10));
}

TEST_F(LayoutTest, InactiveAndIgnoringChildrenAreLeftOutAndActivationRelaysOut) {
    MakeColumn();
    children[1]->SetActive(false);
    LayoutElement& ignorer = children[2]->AddComponent<LayoutElement>();
    ignorer.SetIsIgnoringLayout(true);
    children[2]->Transform().SetAnchoredPosition({7, 7});
    harness.RunFrame();
    EXPECT_EQ(WorldRectOf(0), Rect(10, 520, 100, 50));
    EXPECT_EQ(children[2]->Transform().AnchoredPosition(), Vector2(7, 7));  // not moved

    // A plain child has no graphic to announce itself: the pass notices the new child list.
    ignorer.SetIsIgnoringLayout(false);
    children[1]->SetActive(true);
    harness.RunFrame();
    EXPECT_EQ(WorldRectOf(1), Rect(10, 455, 200, 60));
    EXPECT_EQ(WorldRectOf(2), Rect(10, 380, 150, 70));
}

// The fitter makes the content as tall as its wrapped labels; the group gives each label the
// content's inner width first, so the heights are those of the wrapped text.
TEST_F(LayoutTest, ContentSizeFitterFollowsWrappedText) {
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    scene::SceneObject& content = MakeElement("Content", canvas, {0, 0, 300, 10});
    content.Transform().SetPivot({0, 1});  // grows downwards from its top edge
    content.Transform().SetAnchoredPosition({0, 900});
    VerticalLayoutGroup& group = content.AddComponent<VerticalLayoutGroup>();
    group.SetPadding({10, 10, 10, 10});
    group.SetSpacing(4);
    group.SetIsChildControlWidth(true);
    group.SetIsChildControlHeight(true);
    content.AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);

    const std::string longText =
        "A scroll view drags, glides with inertia and springs back like a phone's list.";
    std::vector<Text*> labels;
    for (int i = 0; i < 2; ++i) {
        Text& text =
            MakeElement("Label" + std::to_string(i), content, {0, 0, 50, 50}).AddComponent<Text>();
        text.SetFontSize(24);
        text.SetText(i == 0 ? longText : "Short");
        labels.push_back(&text);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(content.Transform());

    const float tall = labels[0]->PreferredSize(longText, 280).y;
    const float shortHeight = labels[1]->PreferredSize("Short", 280).y;
    EXPECT_GT(tall, 2 * shortHeight);  // it really wrapped
    EXPECT_FLOAT_EQ(labels[0]->Transform().Rect().width, 280);
    EXPECT_FLOAT_EQ(content.Transform().Rect().height, tall + shortHeight + 4 + 20);
    EXPECT_FLOAT_EQ(content.Transform().WorldRect().YMax(), 900);  // the top edge stayed

    // A text change is laid out by the next frame's pass.
    labels[1]->SetText(longText);
    harness.RunFrame();
    EXPECT_FLOAT_EQ(content.Transform().Rect().height, 2 * tall + 4 + 20);
}

// Layout runs after LateUpdate: a child added in Update is in place by the frame's end, while
// a LateUpdate in the same frame still sees it where it was created.
class AddsChildInUpdate : public scene::Component {
public:
    Vector2 seenInLateUpdate{-1, -1};
    scene::SceneObject* added = nullptr;

protected:
    void Update() override {
        if (added == nullptr) {
            added = &scene::SceneObject::Create("Added", &Object());
            added->Transform().SetSizeDelta({20, 20});
        }
    }
    void LateUpdate() override {
        if (added != nullptr) {
            seenInLateUpdate = added->Transform().AnchoredPosition();
        }
    }
};

TEST_F(LayoutTest, ThePassRunsOncePerFrameAfterLateUpdate) {
    MakeColumn();
    harness.RunFrame();
    AddsChildInUpdate& adder = column->AddComponent<AddsChildInUpdate>();
    harness.RunFrame();
    ASSERT_NE(adder.added, nullptr);
    EXPECT_EQ(adder.seenInLateUpdate, Vector2(0, 0));
    EXPECT_EQ(adder.added->Transform().WorldRect(), Rect(10, 355, 20, 20));
    EXPECT_EQ(LayoutRebuilder::MarkedCount(), 0u);
}

// A controller with a fault in its horizontal step.
class ThrowingController : public scene::Component, public ILayoutController {
public:
    void SetLayoutHorizontal() override { throw std::runtime_error("layout broke"); }
    void SetLayoutVertical() override {}
    bool IsSelfController() const override { return true; }
};

// One controller's fault costs only its own rebuild: the other marked layouts of that pass and
// every later pass still run.
TEST_F(LayoutTest, AThrowingControllerDoesNotStopLaterLayoutPasses) {
    core::LogCapture errors;
    VerticalLayoutGroup& group = MakeColumn();
    harness.RunFrames(2);
    ASSERT_EQ(LayoutRebuilder::MarkedCount(), 0u);
    const float second = WorldRectOf(1).y;

    scene::SceneObject& faulty = MakeElement("Faulty", *column->Parent(), {0, 0, 10, 10});
    LayoutRebuilder::MarkLayoutForRebuild(faulty.AddComponent<ThrowingController>().Transform());
    group.SetSpacing(15);
    harness.RunFrame();
    EXPECT_EQ(errors.CountContaining(core::LogLevel::Exception, "layout broke"), 1u);
    EXPECT_FLOAT_EQ(WorldRectOf(1).y, second - 10) << "the same pass";

    // An immediate rebuild hands the fault to its caller, and leaves the passes working too.
    EXPECT_THROW(LayoutRebuilder::ForceRebuildLayoutImmediate(faulty.Transform()),
                 std::runtime_error);
    faulty.Destroy();
    group.SetSpacing(25);
    harness.RunFrame();
    EXPECT_FLOAT_EQ(WorldRectOf(1).y, second - 20) << "a later pass";
    EXPECT_EQ(LayoutRebuilder::MarkedCount(), 0u);
}

TEST_F(LayoutTest, TheHighestPriorityOpinionWins) {
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    scene::SceneObject& label = MakeElement("Label", canvas, {0, 0, 400, 100});
    Text& text = label.AddComponent<Text>();
    text.SetText("Hello");
    const float textWidth = LayoutUtility::GetPreferredWidth(label.Transform());
    EXPECT_GT(textWidth, 0);
    LayoutElement& element = label.AddComponent<LayoutElement>();
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(label.Transform()), textWidth);  // no say
    element.SetPreferredWidth(12);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(label.Transform()), 12);
    element.SetMinWidth(30);  // preferred is never below the minimum
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(label.Transform()), 30);
    element.SetEnabled(false);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(label.Transform()), textWidth);
}

}  // namespace
}  // namespace engine::ui::testing
