#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/scene_object.h"
#include "support/engine_harness.h"
#include "widgets/horizontal_need_change_element_checker.h"
#include "widgets/vertical_need_change_element_checker.h"

namespace widgets {
namespace {

using engine::math::Vector2;
using engine::scene::SceneObject;

constexpr float kShow = 300;
constexpr float kHide = 600;

// A content rectangle anchored at one point of its parent, placed so that `leading` units of it
// lie beyond the anchor toward the top (or left) end and `trailing` toward the bottom (or right)
// end. The pivot is off-centre on purpose: the extents must not depend on it.
class CheckerTest : public ::testing::Test {
protected:
    CheckerTest() {
        parent = &SceneObject::Create("View");
        parent->Transform().SetSizeDelta({1000, 1000});
        content = &SceneObject::Create("Content", parent);
    }

    void Place(int axis, float leading, float trailing) const {
        engine::scene::RectTransform& rect = content->Transform();
        const float size = leading + trailing;
        const float pivot = 0.3f;
        // P along the axis: trailing (vertical: below the anchor) or leading (horizontal).
        const float p = axis == 1 ? trailing : leading;
        Vector2 sizeDelta{200, 200};
        sizeDelta[axis] = size;
        Vector2 pivots{0.5f, 0.5f};
        pivots[axis] = pivot;
        Vector2 position;
        position[axis] = size * pivot - p;
        rect.SetSizeDelta(sizeDelta);
        rect.SetPivot(pivots);
        rect.SetAnchoredPosition(position);
    }

    std::unique_ptr<NeedChangeElementChecker> Make(int axis) const {
        std::unique_ptr<NeedChangeElementChecker> checker;
        if (axis == 1) {
            checker = std::make_unique<VerticalNeedChangeElementChecker>(content->Transform());
        } else {
            checker = std::make_unique<HorizontalNeedChangeElementChecker>(content->Transform());
        }
        checker->SetDeltaForElementShow(kShow);
        checker->SetDeltaForElementHide(kHide);
        return checker;
    }

    engine::testing::EngineHarness harness;
    SceneObject* parent = nullptr;
    SceneObject* content = nullptr;
};

TEST_F(CheckerTest, OrientationsFixTheirAxisAndPivotValues) {
    const auto vertical = Make(1);
    EXPECT_EQ(vertical->Axis(), 1);
    EXPECT_EQ(vertical->TopPivotValue(), 0);
    EXPECT_EQ(vertical->BottomPivotValue(), 1);
    const auto horizontal = Make(0);
    EXPECT_EQ(horizontal->Axis(), 0);
    EXPECT_EQ(horizontal->TopPivotValue(), 1);
    EXPECT_EQ(horizontal->BottomPivotValue(), 0);
}

// Show below 300, hide above 600, both strictly: an extent equal to a threshold does nothing.
TEST_F(CheckerTest, ExtentsAreComparedStrictlyWithTheThresholds) {
    struct Case {
        float leading, trailing;
        bool addTop, removeTop, addBottom, removeBottom;
    };
    const Case cases[] = {
        {299, 601, true, false, false, true},
        {300, 600, false, false, false, false},
        {600, 300, false, false, false, false},
        {301, 599, false, false, false, false},
        {601, 299, false, true, true, false},
        {-50, 50, true, false, true, false},  // the content lies wholly past the anchor
        {0, 0, true, false, true, false},     // empty content at the anchor
    };
    for (int axis : {0, 1}) {
        const auto checker = Make(axis);
        for (const Case& c : cases) {
            Place(axis, c.leading, c.trailing);
            checker->Recalculate();
            SCOPED_TRACE(::testing::Message() << "axis " << axis << ", leading " << c.leading
                                              << ", trailing " << c.trailing);
            EXPECT_EQ(checker->NeedAddAtTop(), c.addTop);
            EXPECT_EQ(checker->NeedRemoveAtTop(), c.removeTop);
            EXPECT_EQ(checker->NeedAddAtBottom(), c.addBottom);
            EXPECT_EQ(checker->NeedRemoveAtBottom(), c.removeBottom);
        }
    }
}

// P is taken by Recalculate; the size is read by each query. A content that grew by 10 at its
// top (vertical) or right (horizontal) edge reaches further at that end at once; a content that
// moved does so only after the next Recalculate.
TEST_F(CheckerTest, QueriesReadTheStoredPositionButTheCurrentSize) {
    const auto vertical = Make(1);
    Place(1, 295, 400);
    vertical->Recalculate();
    ASSERT_TRUE(vertical->NeedAddAtTop());
    content->Transform().SetSizeDelta({200, 705});
    EXPECT_FALSE(vertical->NeedAddAtTop());

    Place(1, 295, 400);
    vertical->Recalculate();
    content->Transform().SetAnchoredPositionY(content->Transform().AnchoredPosition().y + 10);
    EXPECT_TRUE(vertical->NeedAddAtTop());
    vertical->Recalculate();
    EXPECT_FALSE(vertical->NeedAddAtTop());

    const auto horizontal = Make(0);
    Place(0, 400, 295);
    horizontal->Recalculate();
    ASSERT_TRUE(horizontal->NeedAddAtBottom());
    content->Transform().SetSizeDelta({705, 200});
    EXPECT_FALSE(horizontal->NeedAddAtBottom());
}

TEST_F(CheckerTest, PivotPositionIsComparedApproximately) {
    const auto checker = Make(1);
    content->Transform().SetPivot({0.5f, 0});
    EXPECT_TRUE(checker->IsPivotAtTopPosition());
    EXPECT_FALSE(checker->IsPivotAtBottomPosition());
    content->Transform().SetPivot({0.5f, 1 - 1e-7f});
    EXPECT_TRUE(checker->IsPivotAtBottomPosition());
    content->Transform().SetPivot({0.5f, 0.999f});
    EXPECT_FALSE(checker->IsPivotAtBottomPosition());
}

TEST_F(CheckerTest, ADestroyedContentAsksForNothing) {
    const auto checker = Make(1);
    Place(1, 0, 0);
    checker->Recalculate();
    engine::scene::DestroyImmediate(*content);
    checker->Recalculate();
    EXPECT_FALSE(checker->NeedAddAtTop());
    EXPECT_FALSE(checker->NeedAddAtBottom());
    EXPECT_FALSE(checker->IsPivotAtBottomPosition());
}

}  // namespace
}  // namespace widgets
