#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/scrollbar.h"
#include "scroll_list_scene.h"
#include "support/engine_harness.h"
#include "widgets/dynamic_scroll_rect.h"

namespace widgets::testing {
namespace {

using engine::math::Vector2;
using engine::testing::EngineHarness;

class DynamicScrollRectTest : public ::testing::Test {
protected:
    DynamicScrollRectTest() { engine::render::Screen::Instance().Reset(); }
    ~DynamicScrollRectTest() override {
        EngineHarness::ResetEngine();
        engine::render::Screen::Instance().Reset();
    }

    // Frames until no attach or detach happened for ten frames in a row.
    void Settle(int maxFrames = 400) const {
        int quiet = 0;
        for (int frame = 0; frame < maxFrames && quiet < 10; ++frame) {
            const int before = scene.list->Changes();
            harness.RunFrame();
            quiet = scene.list->Changes() == before ? quiet + 1 : 0;
        }
    }

    // A fling as the automation's drag makes it: press, eight equal moves and the release, one
    // frame each, then `glideFrames` frames; `afterFrame` runs after every frame.
    void Fling(Vector2 from, Vector2 by, int glideFrames,
               const std::function<void()>& afterFrame) const {
        harness.PointerDown(from);
        harness.RunFrame();
        afterFrame();
        for (int step = 1; step <= 8; ++step) {
            harness.PointerMove(from + by * (static_cast<float>(step) / 8));
            harness.RunFrame();
            afterFrame();
        }
        harness.PointerUp(from + by);
        harness.RunFrame();
        afterFrame();
        for (int frame = 0; frame < glideFrames; ++frame) {
            harness.RunFrame();
            afterFrame();
        }
    }

    float Pivot() const { return scene.content->Transform().Pivot()[scene.Axis()]; }

    mutable EngineHarness harness;
    ListScene scene;
};

// With the constructor defaults the thresholds are half and all of the screen's extent along
// the axis, in pixels whatever the canvas scale, fixed at the first initialisation.
TEST_F(DynamicScrollRectTest, DefaultThresholdsAreHalfAndFullScreenExtentInPixels) {
    struct Case {
        int width, height;
        bool isHorizontal;
        float show, hide;
    };
    const Case cases[] = {
        {540, 960, false, 480, 960},
        {1080, 1920, false, 960, 1920},
        {540, 960, true, 270, 540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " horizontal " << c.isHorizontal);
        ListSceneOptions options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        options.isHorizontal = c.isHorizontal;
        options.showModifier = PlainCardList().deltaForElementShowModifier;
        options.hideModifier = PlainCardList().deltaForElementHideModifier;
        scene = BuildListScene(options);
        const NeedChangeElementChecker* checker = scene.list->Checker();
        ASSERT_NE(checker, nullptr);
        EXPECT_EQ(checker->Axis(), c.isHorizontal ? 0 : 1);
        EXPECT_FLOAT_EQ(checker->DeltaForElementShow(), c.show);
        EXPECT_FLOAT_EQ(checker->DeltaForElementHide(), c.hide);
        EXPECT_FLOAT_EQ(Pivot(), checker->BottomPivotValue());

        // A second call, a resized screen and new modifiers change nothing.
        engine::render::Screen::Instance().SetPixelSize(c.width * 2, c.height * 2);
        scene.list->deltaForElementShowModifier = 3;
        scene.list->Initialize();
        harness.RunFrames(3);
        EXPECT_EQ(scene.list->Checker(), checker);
        EXPECT_FLOAT_EQ(checker->DeltaForElementShow(), c.show);
        EXPECT_FLOAT_EQ(checker->DeltaForElementHide(), c.hide);
        EngineHarness::ResetEngine();
    }
}

TEST_F(DynamicScrollRectTest, AListNobodyInitializedInitializesBeforeItsFirstFrame) {
    ListSceneOptions options;
    options.isInitialized = false;
    options.itemCount = 10;
    scene = BuildListScene(options);
    scene.list->deltaForElementShowModifier = 0.25f;  // set after the component was added
    EXPECT_FALSE(scene.list->IsInitialized());
    harness.RunFrame();
    ASSERT_TRUE(scene.list->IsInitialized());
    EXPECT_FLOAT_EQ(scene.list->Checker()->DeltaForElementShow(), 240);
    EXPECT_EQ(scene.list->LastUsedIndex(), 0);  // and its first step ran in that frame
}

TEST_F(DynamicScrollRectTest, SetUpMistakesAreReportedByInitialize) {
    struct Case {
        const char* name;
        std::function<void(ListScene&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"no axis",
         [](ListScene& s) {
             s.scroll->SetIsHorizontal(false);
             s.scroll->SetIsVertical(false);
         },
         "scrolls along neither axis"},
        {"no content", [](ListScene& s) { s.scroll->SetContent(nullptr); }, "has no content"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListSceneOptions options;
        options.isInitialized = false;
        scene = BuildListScene(options);
        c.spoil(scene);
        try {
            scene.list->Initialize();
            ADD_FAILURE() << "Initialize accepted the scene";
        } catch (const std::logic_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_FALSE(scene.list->IsInitialized());
        // Its first frame reports the same mistake in the log, once, and the frames go on.
        engine::core::LogCapture log;
        harness.RunFrames(2);
        EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Exception, c.message), 1u);
        EXPECT_FALSE(scene.list->IsInitialized());
        EngineHarness::ResetEngine();
    }

    engine::scene::SceneObject& bare = engine::scene::SceneObject::Create("Bare");
    auto& list = bare.AddComponent<PlainCardList>();
    EXPECT_THROW(list.Initialize(), std::logic_error);
}

// Show and hide thresholds far beyond any extent: every frame wants an element at both ends.
TEST_F(DynamicScrollRectTest, AnEmptyDataSourceAttachesNothing) {
    ListSceneOptions options;
    options.showModifier = 100;
    options.hideModifier = 200;
    scene = BuildListScene(options);
    ASSERT_TRUE(scene.list->Checker() != nullptr);
    harness.RunFrames(20);
    EXPECT_EQ(scene.list->CardsCreated(), 0);
    EXPECT_EQ(scene.content->ChildCount(), 0u);
    EXPECT_EQ(scene.list->Changes(), 0);
}

// One card per frame until the bottom end reaches the show threshold (1440 units at 540 × 960
// with the scene modifiers); the last card is what brought it there.
TEST_F(DynamicScrollRectTest, FillsTheShowBandOneCardPerFrameFromTheTop) {
    ListSceneOptions options;
    options.itemCount = 1000;
    scene = BuildListScene(options);
    const float show = scene.list->Checker()->DeltaForElementShow();
    ASSERT_FLOAT_EQ(show, 1440);
    for (int frame = 1; frame <= 5; ++frame) {
        harness.RunFrame();
        EXPECT_EQ(scene.list->LastUsedIndex(), frame - 1);
        EXPECT_EQ(scene.list->FirstIndex(), 0);
    }
    Settle();
    EXPECT_EQ(scene.list->MaxChangesInOneFrame(), 1);
    const float pitch = options.cardLength + options.spacing;
    const float trailing = scene.list->Checker()->AnchoredPositionWithPivot().y;
    EXPECT_GE(trailing, show);
    EXPECT_LT(trailing, show + pitch);
    EXPECT_TRUE(scene.IsWindowCovered());
    EXPECT_EQ(scene.list->CardsCreated(), scene.list->LastUsedIndex() + 1);
    // The cards stand in data order from the top.
    for (size_t i = 0; i < scene.content->ChildCount(); ++i) {
        EXPECT_EQ(scene.content->Child(i).Child(0).GetComponent<engine::ui::Text>()->GetText(),
                  "Item " + std::to_string(i));
    }
}

// Cards 50..50 of 100 in the middle of an empty window: both ends want a card. The bottom end
// is served first, every frame until it has enough; only then the top end.
TEST_F(DynamicScrollRectTest, BottomIsServedBeforeTopInOneFrame) {
    ListSceneOptions options;
    options.itemCount = 100;
    scene = BuildListScene(options);
    scene.list->AttachRange(50, 1);
    scene.content->Transform().SetAnchoredPosition({0, 0});
    harness.RunFrame();
    EXPECT_EQ(scene.list->FirstIndex(), 50);
    EXPECT_EQ(scene.list->LastUsedIndex(), 51);
    int bottomFrames = 1;
    while (scene.list->FirstIndex() == 50 && bottomFrames < 100) {
        const bool isBottomShort = scene.list->Checker()->NeedAddAtBottom();
        harness.RunFrame();
        if (scene.list->FirstIndex() == 50) {
            ++bottomFrames;
            EXPECT_TRUE(isBottomShort);
        }
    }
    EXPECT_EQ(scene.list->FirstIndex(), 49);
    EXPECT_EQ(bottomFrames, scene.list->LastUsedIndex() - 50);
    EXPECT_GT(bottomFrames, 3);
    EXPECT_EQ(scene.list->MaxChangesInOneFrame(), 1);
}

// A slow drag toward the bottom end: cards are attached below all along, none is detached above
// although far more than the hide threshold lies there; once the finger lifts they go, one per
// frame, while the content still glides.
TEST_F(DynamicScrollRectTest, RemovalWaitsForTheDragToEndAndGoesOnDuringInertia) {
    ListSceneOptions options;
    options.isScaled = false;  // units are pixels: one drag can pass the hide threshold
    options.showModifier = 0.5f;
    options.hideModifier = 1.0f;
    options.cardLength = 100;
    options.spacing = 10;
    options.itemCount = 1000;
    scene = BuildListScene(options);
    Settle();
    const int lastBefore = scene.list->LastUsedIndex();
    harness.PointerDown({270, 60});
    harness.RunFrame();
    bool wasRemovalDue = false;
    for (int step = 1; step <= 45; ++step) {
        harness.PointerMove({270, 60 + 20.0f * static_cast<float>(step)});
        harness.RunFrame();
        wasRemovalDue = wasRemovalDue || scene.list->Checker()->NeedRemoveAtTop();
        ASSERT_EQ(scene.list->FirstIndex(), 0) << "step " << step;
    }
    EXPECT_TRUE(wasRemovalDue);
    EXPECT_GT(scene.list->LastUsedIndex(), lastBefore + 5);
    harness.PointerUp({270, 960});
    harness.RunFrame();
    int frames = 0;
    while (scene.list->FirstIndex() == 0 && frames < 60) {
        harness.RunFrame();
        ++frames;
    }
    EXPECT_GT(scene.list->FirstIndex(), 0);
    EXPECT_GT(std::fabs(scene.scroll->Velocity().y), 1) << "the content should still glide";
    const int firstAfterOne = scene.list->FirstIndex();
    harness.RunFrame();
    EXPECT_LE(scene.list->FirstIndex(), firstAfterOne + 1);
    EXPECT_EQ(scene.list->MaxChangesInOneFrame(), 1);
}

// Up and down within one press, across the middle of a long list: the pivot flips between the
// two edges as the list changes one end and then the other. A card keeps its distance to the
// finger exactly, and the scroll view's speed follows the finger, not the pivot's jumps.
TEST_F(DynamicScrollRectTest, PivotFlipsWithinOneDragNeitherMoveTheContentNorCountAsSpeed) {
    ListSceneOptions options;
    options.isScaled = false;
    options.showModifier = 0.75f;  // the content's ends stay out of the view: no rubber band
    options.hideModifier = 1.5f;
    options.cardLength = 100;
    options.spacing = 10;
    options.itemCount = 1000;
    scene = BuildListScene(options);
    scene.list->AttachRange(40, 1);
    scene.content->Transform().SetAnchoredPosition({0, 0});
    Settle();
    ASSERT_GT(scene.list->FirstIndex(), 30);
    engine::scene::SceneObject* card = scene.list->AttachedCards()[3].card;

    Vector2 pointer{270, 400};
    harness.PointerDown(pointer);
    harness.RunFrame();
    int flips = 0;
    float pivot = Pivot();
    float offset = 0;
    bool isOffsetKnown = false;
    auto move = [&](float dy) {
        pointer.y += dy;
        harness.PointerMove(pointer);
        harness.RunFrame();
        if (!scene.scroll->IsDragging()) {
            return;  // still within the drag threshold
        }
        const float cardY = card->Transform().WorldRect().Center().y;
        if (!isOffsetKnown) {
            offset = cardY - pointer.y;
            isOffsetKnown = true;
        }
        EXPECT_NEAR(cardY - pointer.y, offset, 1e-3f) << "pointer at " << pointer.y;
        EXPECT_LT(std::fabs(scene.scroll->Velocity().y), 20 * 60 * 1.01f);
        if (Pivot() != pivot) {
            ++flips;
            pivot = Pivot();
        }
    };
    for (int step = 0; step < 15; ++step) {
        move(20);  // toward the bottom end: cards attached below
    }
    for (int step = 0; step < 30; ++step) {
        move(-20);  // toward the top end: cards attached above
    }
    for (int step = 0; step < 40; ++step) {
        move(20);
    }
    EXPECT_GE(flips, 2);
}

// Flung from the top to the bottom of 300 cards and back as a person would, at the two window
// sizes the app is tested at: after the first fill the window never shows a gap, one card at
// most changes per frame, and the cards made are bounded by the thresholds, not by the data.
TEST_F(DynamicScrollRectTest, SceneModifiersKeepTheWindowCoveredWhileFlung) {
    struct Case {
        int width, height;
        bool isHorizontal;
    };
    const Case cases[] = {{540, 960, false}, {1080, 1920, false}, {540, 960, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " horizontal " << c.isHorizontal);
        ListSceneOptions options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        options.isHorizontal = c.isHorizontal;
        options.itemCount = 300;
        scene = BuildListScene(options);
        Settle();
        const int axis = scene.Axis();
        const float screenExtent = static_cast<float>(axis == 1 ? c.height : c.width);
        int uncovered = 0;
        auto check = [&] { uncovered += scene.IsWindowCovered() ? 0 : 1; };
        // Toward the bottom end the content moves up (vertical) or left (horizontal).
        Vector2 toBottom;
        toBottom[axis] = (axis == 1 ? 0.6f : -0.6f) * screenExtent;
        Vector2 from{c.width * 0.5f, c.height * 0.5f};
        from[axis] -= toBottom[axis] * 0.5f;
        const int last = static_cast<int>(scene.list->DataSource.size()) - 1;
        int flings = 0;
        while (scene.list->LastUsedIndex() < last && flings < 400) {
            Fling(from, toBottom, 20, check);
            ++flings;
        }
        ASSERT_EQ(scene.list->LastUsedIndex(), last);
        const int createdDown = scene.list->CardsCreated();
        flings = 0;
        const Vector2 backFrom = from + toBottom;
        while (scene.list->FirstIndex() > 0 && flings < 400) {
            Fling(backFrom, -toBottom, 20, check);
            ++flings;
        }
        ASSERT_EQ(scene.list->FirstIndex(), 0);
        Settle();
        EXPECT_EQ(uncovered, 0);
        EXPECT_EQ(scene.list->MaxChangesInOneFrame(), 1);
        // Alive at most: the hide band at both ends, one card past each, and what one drag can
        // attach without detaching.
        const float units = screenExtent;  // thresholds are in pixels and compared with units
        const float pitch = options.cardLength + options.spacing;
        const float scale = static_cast<float>(c.width) / 1080;
        const float dragUnits = std::fabs(toBottom[axis]) / scale;
        const int bound =
            static_cast<int>(std::ceil((2 * kSceneHideModifier * units + dragUnits) / pitch) + 2);
        EXPECT_LE(scene.list->CardsCreated(), bound);
        EXPECT_LE(scene.list->CardsCreated() - createdDown, 2);
        EngineHarness::ResetEngine();
    }
}

// Back to the start: the pivot at the bottom value, and the scrollbar set to the top moves the
// content's top edge to the view's top, where the emptied list stays after the layout pass.
TEST_F(DynamicScrollRectTest, ToBaseStateScrollsBackToTheStart) {
    ListSceneOptions options;
    options.itemCount = 200;
    scene = BuildListScene(options);
    engine::scene::SceneObject& barObject =
        engine::scene::SceneObject::Create("Scrollbar", scene.canvas);
    auto& bar = barObject.AddComponent<engine::ui::Scrollbar>();
    bar.SetDirection(engine::ui::ScrollbarDirection::BottomToTop);
    scene.scroll->SetVerticalScrollbar(&bar);
    Settle();
    for (int i = 0; i < 6; ++i) {
        Fling({270, 200}, {0, 500}, 20, [] {});
    }
    ASSERT_GT(scene.list->FirstIndex(), 5);
    scene.list->ToBaseState();
    EXPECT_FLOAT_EQ(Pivot(), 1);
    EXPECT_TRUE(scene.list->DataSource.empty());
    EXPECT_TRUE(scene.list->AttachedCards().empty());
    harness.RunFrames(3);
    EXPECT_NEAR(scene.ContentRect().YMax(), scene.ViewRect().YMax(), 0.01f);
    EXPECT_FLOAT_EQ(scene.content->Transform().Rect().height, 0);
}

}  // namespace
}  // namespace widgets::testing
