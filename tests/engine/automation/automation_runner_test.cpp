/*
 * Runs whole scripts through AutomationRunner against a small scene drawn by a headless renderer.
 * Run hands the lines to the runner, which then calls back for one engine frame at a time and
 * takes its own step after each, so input from a step is seen by the scene in a later frame. Tests
 * judge a script by its exit code, its failure message and what it changed in the scene. The
 * scene, the clicks and the back presses carry over between runs in one test, while the frame
 * count starts again.
 */
#include "engine/automation/automation_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vertical_layout_group.h"
#include "support/engine_harness.h"

namespace engine::automation {
namespace {

using math::Rect;
using scene::SceneObject;

// Counts the back key as the app's page stack would see it.
class BackCounter : public scene::Component {
public:
    // Adds up over all runs in a test.
    int presses = 0;

protected:
    // Adds at most one per frame, so two presses count as two only when they fall in different
    // frames.
    void Update() override {
        presses += ui::EventSystem::Instance().IsBackKeyDownThisFrame() ? 1 : 0;
    }
};

// Shows its object's first child once `seconds` of real time have passed.
class ShowLater : public scene::Component {
public:
    // A reading of the unscaled clock, not a delay from the moment the component was added.
    double seconds = 1;

protected:
    void Update() override {
        // Unscaled time lets the child appear even at time scale 0. The child count is checked
        // first because Child(0) needs a child to return.
        if (core::Clock::Instance().UnscaledTime() >= seconds && Object().ChildCount() > 0) {
            Object().Child(0).SetActive(true);
        }
    }
};

// A 540 × 960 screen (no canvas scaler: one unit is one pixel):
//   Main (order 0): button Go labelled "Press me", text Status "Idle", a list of ten items
//                   behind a 300 × 400 mask (Item3 and below start out clipped), Hidden (off),
//                   Faded (under a group at alpha 0), a Later slot that shows Late after 1 s;
//   Overlay (order 10): Cover over the button, switched off until a test needs it.
class AutomationRunnerTest : public ::testing::Test {
protected:
    // A fatal ASSERT can't be used in a constructor, so a renderer that could not be created is
    // only recorded as a failure and the set-up goes on.
    AutomationRunnerTest() {
        render::Screen::Instance().Reset();
        std::string error;
        renderer = render::HeadlessRenderer::Create(540, 960, &error);
        EXPECT_NE(renderer, nullptr) << error;
        BuildScene();
        ui::UISystem::EnsureInstalled();
        ui::UISystem::SetIsPresenting(true);
    }
    // Undoes the set-up in reverse: the engine is reset while the renderer still exists, then the
    // renderer goes, and the screen last.
    ~AutomationRunnerTest() override {
        testing::EngineHarness::ResetEngine();
        renderer.reset();
        render::Screen::Instance().Reset();
    }

    // Anchors and pivot all sit at the lower left corner, so rect is measured from the parent's
    // lower left corner with y going up. Directly under a canvas, that makes it screen pixels:
    // {20, 800, 200, 100} has its centre at (120, 850).
    static SceneObject& Element(const std::string& name, SceneObject& parent, const Rect& rect) {
        SceneObject& object = SceneObject::Create(name, &parent);
        object.Transform().SetAnchors({0, 0}, {0, 0});
        object.Transform().SetPivot({0, 0});
        object.Transform().SetAnchoredPosition(rect.Position());
        object.Transform().SetSizeDelta(rect.Size());
        return object;
    }

    void BuildScene() {
        SceneObject& main = SceneObject::Create("Main");
        main.AddComponent<ui::Canvas>();
        back = &main.AddComponent<BackCounter>();
        SceneObject& go = Element("Go", main, {20, 800, 200, 100});
        go.AddComponent<ui::Image>();
        button = &go.AddComponent<ui::Button>();
        button->AddListener([this] { ++clicks; });
        SceneObject& label = Element("Label", go, {0, 0, 200, 100});
        // The tags split the label in two, so scripts and the dump can match "Press me" only if
        // the markup is removed first.
        label.AddComponent<ui::Text>().SetText("<b>Press</b> <link=\"more\">me</link>");
        // The label is as large as the button and lies over it. Left out of raycasts, it lets a
        // tap at its centre land on Go's image.
        label.GetComponent<ui::Text>()->SetIsRaycastTarget(false);
        Element("Status", main, {20, 700, 300, 60}).AddComponent<ui::Text>().SetText("Idle");

        SceneObject& list = Element("List", main, {20, 100, 300, 400});
        list.AddComponent<ui::Image>();
        list.AddComponent<ui::RectMask>();
        scroll = &list.AddComponent<ui::ScrollRect>();
        scroll->SetIsHorizontal(false);
        SceneObject& content = SceneObject::Create("Content", &list);
        // Content hangs from the top edge of the list and takes its full width, hence the zero x
        // in its size. It is 1200 high in a 400 high list, so 800 units can be scrolled.
        content.Transform().SetAnchors({0, 1}, {1, 1});
        content.Transform().SetPivot({0.5f, 1});
        content.Transform().SetSizeDelta({0, 1200});
        scroll->SetContent(&content);
        // The list's top edge is at y = 500, and item i starts 120 × i below it. Item2 covers 150
        // to 260 and is fully visible. Item3 covers 30 to 140, so the mask's lower edge at 100
        // cuts it. Item9 starts at −580, far out of view.
        for (int i = 0; i < 10; ++i) {
            SceneObject& item = SceneObject::Create("Item" + std::to_string(i), &content);
            item.Transform().SetAnchors({0, 1}, {1, 1});
            item.Transform().SetPivot({0.5f, 1});
            item.Transform().SetAnchoredPosition({0, -120.0f * i});
            item.Transform().SetSizeDelta({0, 110});
            item.AddComponent<ui::Image>();
        }

        Element("Hidden", main, {400, 800, 100, 100}).SetActive(false);
        SceneObject& faded = Element("FadedGroup", main, {400, 600, 100, 100});
        // The alpha is set on the parent only, so Faded is invisible purely through what it
        // inherits.
        faded.AddComponent<ui::CanvasGroup>().SetAlpha(0);
        Element("Faded", faded, {0, 0, 100, 100});
        SceneObject& later = Element("Later", main, {400, 400, 100, 100});
        // The component sits on Later, which stays active, and switches on the child Late, which
        // starts inactive.
        later.AddComponent<ShowLater>();
        Element("Late", later, {0, 0, 100, 100}).SetActive(false);

        SceneObject& overlay = SceneObject::Create("Overlay");
        overlay.AddComponent<ui::Canvas>().SetSortingOrder(10);
        // Spans the full width from y = 780 to 920, which takes in all of Go at 800 to 900.
        cover = &Element("Cover", overlay, {0, 780, 540, 140});
        cover->AddComponent<ui::Image>().SetColor({0, 0, 0, 0.5f});
        cover->SetActive(false);
    }

    // Runs the script to its end; returns the exit code (−1 when it did not end).
    int Run(std::vector<std::string> lines, int maxFrames = 2000) {
        // The same runner serves every run in a test, so a new script must start without the exit
        // code or message of the last one.
        runner.Attach(CommandSource::FromLines(std::move(lines)));
        framesRun = 0;
        return runner.RunWith(
            [this] {
                harness.RunFrame();
                ++framesRun;
                // The hook is empty in most tests and must be checked, because calling an empty
                // std::function throws.
                if (afterFrame) {
                    afterFrame(framesRun);
                }
            },
            maxFrames);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    testing::EngineHarness harness;
    // Runs after each frame, before the runner's step: what it changes comes after that
    // frame's layout pass.
    std::function<void(int frame)> afterFrame;
    std::unique_ptr<render::HeadlessRenderer> renderer;
    AutomationRunner runner;
    // Reset by Run, unlike clicks, so it always tells the length of the latest script.
    int framesRun = 0;
    int clicks = 0;
    // This pointer and the three below are filled in by BuildScene and don't own what they point
    // to.
    ui::Button* button = nullptr;
    ui::ScrollRect* scroll = nullptr;
    BackCounter* back = nullptr;
    SceneObject* cover = nullptr;
};

TEST_F(AutomationRunnerTest, TapsGoThroughThePointerPathSoACoverBlocksThem) {
    // Both taps press the same button, the first found by object name and the second by the text
    // on its label.
    EXPECT_EQ(Run({"tap Go", "tap-text Press me", "quit"}), 0) << runner.FailureMessage();
    EXPECT_EQ(clicks, 2);

    cover->SetActive(true);  // drawn on a higher canvas, over the button
    // The script still succeeds: a tap fails when its target can't be found, not when something
    // else receives the press. Only the click count shows that the cover took it.
    EXPECT_EQ(Run({"tap Go"}), 0) << runner.FailureMessage();
    EXPECT_EQ(clicks, 2);

    button->SetIsInteractable(false);  // catches the press but ignores it
    // With the cover gone, the disabled button is the only reason left for the click count to stay
    // at 2.
    cover->SetActive(false);
    EXPECT_EQ(Run({"tap Go"}), 0);
    EXPECT_EQ(clicks, 2);
}

// A popup on the overlay whose vertical group puts Confirm under a 300-unit message. Before the
// group has run, both children sit at the popup's centre, which after layout is the message.
TEST_F(AutomationRunnerTest, ATapHitsAnObjectShownAfterTheLayoutPassOfTheSameFrame) {
    // Cover's parent is the Overlay canvas. Cover itself stays off, so it plays no part here.
    SceneObject& popup = Element("Popup", *cover->Parent(), {100, 200, 300, 400});
    popup.AddComponent<ui::Image>();  // a modal backdrop: it takes a tap that misses
    auto& group = popup.AddComponent<ui::VerticalLayoutGroup>();
    group.SetIsChildControlWidth(true);
    group.SetIsChildForceExpandWidth(true);
    // The group sets the heights from the preferred ones, and 300 + 100 fills the popup's 400
    // exactly. Message gets y 300 to 600 and Confirm gets 200 to 300.
    group.SetIsChildControlHeight(true);
    SceneObject& message = SceneObject::Create("Message", &popup);
    message.AddComponent<ui::Image>();
    message.AddComponent<ui::LayoutElement>().SetPreferredHeight(300);
    SceneObject& confirm = SceneObject::Create("Confirm", &popup);
    confirm.AddComponent<ui::Image>();
    confirm.AddComponent<ui::LayoutElement>().SetPreferredHeight(100);
    int confirmed = 0;
    confirm.AddComponent<ui::Button>().AddListener([&confirmed] { ++confirmed; });
    popup.SetActive(false);

    // The first frame has finished its layout pass when this shows the popup, and the runner steps
    // right afterwards. The tap thus finds Confirm while it still has its position from before
    // layout.
    afterFrame = [&popup](int frame) {
        if (frame == 1) {
            popup.SetActive(true);
        }
    };
    EXPECT_EQ(Run({"tap Confirm", "frames 2"}), 0) << runner.FailureMessage();
    // A tap aimed at the old position would hit y = 400, which is Message once laid out, and leave
    // this at 0.
    EXPECT_EQ(confirmed, 1);
    EXPECT_FLOAT_EQ(confirm.Transform().WorldRect().Center().y, 250);  // laid out as expected
}

TEST_F(AutomationRunnerTest, WaitsAndLookupsSucceedOrFailWithTheLineAndTheReason) {
    struct Case {
        std::vector<std::string> script;
        int exitCode;
        std::string message;  // a fragment of the failure
    };
    const std::vector<Case> cases = {
        {{"wait Go", "wait-enabled Go 0", "wait-text Idle", "wait-text Press me"}, 0, ""},
        {{"wait Ghost 0.5"},
         1,
         "line 1 'wait Ghost 0.5': no active, visible object named "
         "'Ghost' appeared within 0.5 s"},
        {{"frames 1", "wait-text Busy 0.2"},
         1,
         "line 2 'wait-text Busy 0.2': no visible "
         "object shows the text 'Busy'"},
        {{"wait Hidden 0.1"}, 1, "named 'Hidden'"},  // inactive
        {{"wait Faded 0.1"}, 1, "named 'Faded'"},    // under a group at alpha 0
        {{"wait Item9 0.1"}, 1, "named 'Item9'"},    // clipped by the list's mask
        {{"tap Ghost"}, 1, "named 'Ghost' appeared within 5 s"},
        {{"tap-if Ghost 0.2", "tap Go"}, 0, ""},
        {{"# set-up", "", "jump Go"}, 2, "line 3: unknown command 'jump'"},
        {{"drag List 10"}, 2, "drag NAME DX DY"},
    };
    for (const Case& c : cases) {
        // The last line names the row well, as it is the one at fault in every script that fails.
        SCOPED_TRACE(c.script.back());
        int code = Run(c.script);
        EXPECT_EQ(code, c.exitCode) << runner.FailureMessage();
        // An empty fragment would be found in any message, so success needs a check of its own.
        // The tap-if row follows a failed one and also shows that the old message is gone.
        if (c.message.empty()) {
            EXPECT_TRUE(runner.FailureMessage().empty()) << runner.FailureMessage();
        } else {
            EXPECT_NE(runner.FailureMessage().find(c.message), std::string::npos)
                << runner.FailureMessage();
        }
    }
}

TEST_F(AutomationRunnerTest, WaitsCountRealTimeEvenWhileTimeStandsStill) {
    // Stops scaled time, so a wait that counted it would never end and the run would stop at
    // maxFrames.
    core::Clock::Instance().SetTimeScale(0);
    EXPECT_EQ(Run({"wait Late 3", "quit"}), 0) << runner.FailureMessage();
    // Late appears after 1 s = 60 frames; the wait ends in the frame after it shows.
    EXPECT_GE(framesRun, 60);
    EXPECT_LE(framesRun, 64);

    EXPECT_EQ(Run({"wait-enabled Ghost 2"}), 1);
    // 2 s at 60 frames a second is 120 frames, with two more allowed for starting and ending the
    // script.
    EXPECT_GE(framesRun, 120);
    EXPECT_LE(framesRun, 122);

    // Go can be found but not used, and the message has to say so instead of reporting it as
    // absent.
    button->SetIsInteractable(false);
    EXPECT_EQ(Run({"wait-enabled Go 0.1"}), 1);
    EXPECT_NE(runner.FailureMessage().find("'Go' is visible but not interactable"),
              std::string::npos)
        << runner.FailureMessage();
}

TEST_F(AutomationRunnerTest, FramesBackAndTheEndOfTheInput) {
    EXPECT_EQ(Run({"frames 10"}), 0);
    EXPECT_EQ(framesRun, 12);  // ten frames, then one more that finds the input has ended
    // The runner steps after a frame, so a press needs one more frame before BackCounter can see
    // it. The waits also keep the two presses in separate frames.
    EXPECT_EQ(Run({"back", "frames 1", "back", "frames 1"}), 0);
    EXPECT_EQ(back->presses, 2);
    EXPECT_EQ(Run({"quit", "tap Go"}), 0);
    EXPECT_EQ(clicks, 0);  // nothing after quit
}

TEST_F(AutomationRunnerTest, TypeAndKeyReachTheFocusedFieldAndEscapeIsTheBackKey) {
    // Goes under Main, in the free space between the list, which ends at y = 500, and Status,
    // which starts at 700.
    SceneObject& object = Element("Field", back->Object(), {20, 560, 300, 80});
    object.AddComponent<ui::Image>();
    ui::TextField& field = object.AddComponent<ui::TextField>();
    // The first text is lost because no field has focus yet. Then "samurei" loses two letters to
    // give "samur", and "ai" makes it "samurai". Ctrl+A selects everything and Right drops the
    // selection with the caret at the end, so "!" is added there instead of replacing the text.
    EXPECT_EQ(Run({"type ignored", "tap Field", "type samurei", "key BackSpace", "key BackSpace",
                   "type ai", "key Ctrl+A", "key Right", "type !", "key Escape", "frames 1"}),
              0)
        << runner.FailureMessage();
    EXPECT_EQ(field.GetText(), "samurai!");
    EXPECT_EQ(back->presses, 1);
}

TEST_F(AutomationRunnerTest, ADragScrollsTheListThroughTheRealDragPath) {
    // Sets the starting point: Item2 is found at once, so the exit code of 1 comes from Item9,
    // which is still out of view.
    EXPECT_EQ(Run({"wait Item2 0", "wait Item9 0.1"}), 1);
    // Dragging up by 900 pixels brings the bottom of the list into view.
    EXPECT_EQ(Run({"drag List 0 900", "frames 60", "wait Item9 0"}), 0) << runner.FailureMessage();
    // Item9 enters the mask once the content has moved by more than 680, and the full range is
    // 1200 − 400 = 800.
    EXPECT_GT(scroll->Content()->AnchoredPosition().y, 700);
}

TEST_F(AutomationRunnerTest, TheDumpListsCanvasesTopmostFirstAndWhatEachObjectShows) {
    cover->SetActive(true);
    std::ostringstream out;
    // A dump without a file name goes to this stream, which therefore has to live until Run
    // returns.
    runner.SetDumpOutput(&out);
    ASSERT_EQ(Run({"dump"}), 0) << runner.FailureMessage();
    nlohmann::json dump = nlohmann::json::parse(out.str());
    EXPECT_EQ(dump["screen"]["width"], 540);
    // Must be an ASSERT, because the lines below index into the array.
    ASSERT_EQ(dump["canvases"].size(), 2u);
    EXPECT_EQ(dump["canvases"][0]["name"], "Overlay");
    EXPECT_EQ(dump["canvases"][0]["sortingOrder"], 10);

    // Object names are unique in this scene, so looking them up by name loses nothing; emplace
    // would drop a second object of the same name.
    std::map<std::string, nlohmann::json> byName;
    for (const nlohmann::json& object : dump["objects"]) {
        byName.emplace(object["name"].get<std::string>(), object);
    }
    EXPECT_EQ(dump["objects"][0]["name"], "Overlay");  // topmost canvas first
    ASSERT_TRUE(byName.contains("Go"));
    const nlohmann::json& go = byName["Go"];
    EXPECT_EQ(go["path"], "Main/Go");
    EXPECT_EQ(go["interactable"], true);
    EXPECT_FLOAT_EQ(go["center"]["x"].get<float>(), 120);
    EXPECT_FLOAT_EQ(go["center"]["y"].get<float>(), 850);
    EXPECT_FLOAT_EQ(go["windowCenter"]["y"].get<float>(), 960 - 850);  // y down for xdotool
    EXPECT_EQ(byName["Label"]["text"], "Press me");                    // tags removed
    EXPECT_EQ(byName["Status"]["text"], "Idle");
    ASSERT_TRUE(byName.contains("List"));
    EXPECT_TRUE(byName["List"].contains("normalizedPosition"));
    EXPECT_TRUE(byName.contains("Item2"));
    // Three different reasons to be left out: clipped by the mask, inactive, and under a group at
    // alpha 0.
    EXPECT_FALSE(byName.contains("Item9"));
    EXPECT_FALSE(byName.contains("Hidden"));
    EXPECT_FALSE(byName.contains("Faded"));
    // A clipped item reports only its visible part.
    const nlohmann::json& item3 = byName["Item3"];
    // Item3 spans y 30 to 140 and the mask begins at 100, so the reported rect starts there and is
    // about 40 high.
    EXPECT_FLOAT_EQ(item3["rect"]["y"].get<float>(), 100);
    EXPECT_LT(item3["rect"]["height"].get<float>(), 110);
}

TEST_F(AutomationRunnerTest, ScreenshotsAndDumpFilesAreWrittenWithTheirFolders) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("automation_out_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so neither subfolder exists
    // and the runner has to create both.
    std::filesystem::remove_all(folder);
    std::string shot = (folder / "shots" / "main.png").string();
    std::string dump = (folder / "dumps" / "scene.json").string();
    ASSERT_EQ(Run({"screenshot " + shot, "dump " + dump}), 0) << runner.FailureMessage();
    std::ifstream png(shot, std::ios::binary);
    char signature[4] = {};
    png.read(signature, 4);
    // The first byte of a PNG signature is not a letter, so the comparison starts at the second.
    // The buffer starts zeroed, so a missing or short file fails here too.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::ifstream json(dump);
    EXPECT_TRUE(nlohmann::json::accept(json));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine::automation
