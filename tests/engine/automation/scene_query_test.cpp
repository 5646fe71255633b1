/*
 * Builds small scenes and checks which objects SceneQuery reports as visible, in what order, and
 * how it finds them by name or by shown text. Each scene test creates its canvases and elements,
 * runs one harness frame, and only then queries. The last test needs no scene: it checks the text
 * that JsonWriter produces.
 */
#include "engine/automation/scene_query.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/automation/json_writer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "support/engine_harness.h"

namespace engine::automation {
namespace {

using math::Rect;
using scene::SceneObject;

// The screen and the scene are global state, so the fixture resets the screen before a test and
// the engine after it. The expected rectangles rely on the reset screen being 540 × 960.
class SceneQueryTest : public ::testing::Test {
protected:
    SceneQueryTest() { render::Screen::Instance().Reset(); }
    ~SceneQueryTest() override { testing::EngineHarness::ResetEngine(); }

    static SceneObject& Canvas(const std::string& name, int order, SceneObject* parent = nullptr) {
        SceneObject& object = SceneObject::Create(name, parent);
        auto& canvas = object.AddComponent<ui::Canvas>();
        canvas.SetSortingOrder(order);
        // Set only for a nested canvas, so that its own order counts and not its place under the
        // parent.
        canvas.SetIsOverrideSorting(parent != nullptr);
        return object;
    }
    static SceneObject& Element(const std::string& name, SceneObject& parent, const Rect& rect) {
        SceneObject& object = SceneObject::Create(name, &parent);
        // With anchors and pivot at the lower-left corner, the rect is a plain offset from the
        // parent's corner plus an exact size.
        object.Transform().SetAnchors({0, 0}, {0, 0});
        object.Transform().SetPivot({0, 0});
        object.Transform().SetAnchoredPosition(rect.Position());
        object.Transform().SetSizeDelta(rect.Size());
        return object;
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        // Keeps the query's order and its duplicates, so two objects with the same name give two
        // entries.
        for (const VisibleObject& entry : SceneQuery::VisibleObjects()) {
            names.push_back(entry.object->Name());
        }
        return names;
    }

    testing::EngineHarness harness;
};

TEST_F(SceneQueryTest, TopmostCanvasFirstThenHierarchyOrderWithOverridingCanvasesApart) {
    SceneObject& page = Canvas("Page", 0);
    SceneObject& panel = Element("Panel", page, {0, 0, 300, 300});
    Element("Close", panel, {10, 10, 50, 50});
    Element("Second", page, {400, 0, 100, 100});
    // An option list nested in the page but sorted over everything.
    SceneObject& list = Canvas("List", 500, &panel);
    Element("Close", list, {200, 200, 50, 50});
    SceneObject& popup = Canvas("Popup", 10);
    Element("Message", popup, {0, 500, 540, 100});
    harness.RunFrame();

    // Canvases come by falling order: 500, 10, 0. Within each one a parent precedes its children.
    // List and its Close hang under Panel but are missing from Page's run, because an overriding
    // canvas is listed on its own.
    EXPECT_EQ(Names(), (std::vector<std::string>{"List", "Close", "Popup", "Message", "Page",
                                                 "Panel", "Close", "Second"}));
    std::optional<VisibleObject> close = SceneQuery::FindByName("Close");
    ASSERT_TRUE(close.has_value());
    EXPECT_EQ(close->object->Parent(), &list);              // the topmost of the two
    // On each axis: 100 for the list, 200 for the button's offset and 25 for half its size make
    // 325.
    EXPECT_EQ(close->Center(), (math::Vector2{325, 325}));  // the list sits at (100, 100)
    // The path follows the parents and ignores the sorting, so List still appears below Page and
    // Panel.
    EXPECT_EQ(SceneQuery::PathOf(*close->object), "Page/Panel/List/Close");
}

TEST_F(SceneQueryTest, OnlyWhatIsOnTheScreenCountsAndTextsMatchAsShown) {
    SceneObject& page = Canvas("Page", 0);
    Element("Off", page, {600, 0, 100, 100});     // right of the 540-pixel screen
    Element("Half", page, {500, 900, 100, 100});  // its on-screen part only
    Element("Flat", page, {0, 0, 100, 0});        // no area
    Element("Label", page, {0, 200, 300, 60}).AddComponent<ui::Text>().SetText("<b>Save</b> it");
    harness.RunFrame();

    EXPECT_FALSE(SceneQuery::FindByName("Off").has_value());
    EXPECT_FALSE(SceneQuery::FindByName("Flat").has_value());
    std::optional<VisibleObject> half = SceneQuery::FindByName("Half");
    ASSERT_TRUE(half.has_value());
    // The object spans 500 to 600 across and 900 to 1000 up; cut at 540 and 960, that leaves 40 ×
    // 60.
    EXPECT_EQ(half->screenRect, (Rect{500, 900, 40, 60}));
    ASSERT_TRUE(SceneQuery::FindByText("Save it").has_value());
    // A text is found by its raw markup as well as by what is shown.
    EXPECT_TRUE(SceneQuery::FindByText("<b>Save</b> it").has_value());
    EXPECT_FALSE(SceneQuery::FindByText("Save").has_value());  // whole texts only
}

TEST(JsonWriterTest, EscapesStringsAndNestsContainers) {
    JsonWriter json;
    json.BeginObject();
    // The space after \x01 matters: a hex escape in C++ goes on for as long as hex digits follow.
    // Non-ASCII letters are expected to pass through unescaped.
    json.Key("text").String("a \"quoted\" \\ line\nnext\ttab \x01 Загрузка…");
    json.Key("list").BeginArray().Integer(1).Number(2.5).Bool(false).Null().EndArray();
    json.Key("empty").BeginObject().EndObject();
    // JSON has no notation for infinity, so the writer has to put null to keep the output
    // parseable.
    json.Key("bad").Number(std::numeric_limits<double>::infinity());
    json.EndObject();
    EXPECT_EQ(json.Text(),
              "{\"text\":\"a \\\"quoted\\\" \\\\ line\\nnext\\ttab \\u0001 Загрузка…\","
              "\"list\":[1,2.5,false,null],\"empty\":{},\"bad\":null}");
}

}  // namespace
}  // namespace engine::automation
