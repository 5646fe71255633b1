/*
 * Taps a label through the headless engine and compares the addresses the platform shell was asked
 * to open. A frame runs first; the helper then looks up a run in the label's layout and turns its
 * middle into a screen point for the harness to tap. What was opened is read back from static
 * state in the shell, which the fixture clears.
 */
#include "widgets/link_in_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_layout.h"
#include "engine/ui/text.h"
#include "layout_helpers_test.h"
#include "platform/shell/shell.h"

namespace widgets::testing {
namespace {

using engine::math::Vector2;

class LinkInTextTest : public LayoutHelpersTest {
protected:
    // The list outlives a single test, so it is emptied before and after each one.
    LinkInTextTest() { platform::shell::Shell::ClearOpenedUrls(); }
    ~LinkInTextTest() override { platform::shell::Shell::ClearOpenedUrls(); }

    // The screen point at the middle of the first run of the label with this link ("" for a
    // run without one).
    static Vector2 CentreOfRun(engine::ui::Text& label, const std::string& linkId) {
        const engine::render::TextLayout& layout = label.Layout();
        for (const auto& line : layout.Lines()) {
            for (const auto& run : line.runs) {
                if (run.linkId == linkId) {
                    // The layout box is the label's rectangle, in pixels (no canvas scaling).
                    Vector2 local = label.Transform().Rect().Min() + run.rect.Center();
                    return label.Transform().TransformPoint(local);
                }
            }
        }
        // This records a failure without stopping the test, so the caller goes on with the point
        // (0, 0).
        ADD_FAILURE() << "no run with link '" << linkId << "'";
        return {};
    }
};

TEST_F(LinkInTextTest, ATapOnALinkOpensItsAddressAndATapOnPlainTextOpensNothing) {
    engine::scene::SceneObject& object = MakeElement("Privacy", *canvas, {20, 300, 500, 120});
    engine::ui::Text& label = object.AddComponent<engine::ui::Text>();
    label.SetIsRaycastTarget(true);
    label.SetFontSize(28);
    label.SetText("Read our <link=\"https://example.org/privacy\">privacy policy</link> first.");
    object.AddComponent<LinkInText>();
    harness.RunFrame();

    // Plain text goes first because the list is not cleared between the taps: the final comparison
    // expects exactly one entry.
    harness.Tap(CentreOfRun(label, ""));
    EXPECT_TRUE(platform::shell::Shell::OpenedUrls().empty());
    harness.Tap(CentreOfRun(label, "https://example.org/privacy"));
    EXPECT_EQ(platform::shell::Shell::OpenedUrls(),
              std::vector<std::string>{"https://example.org/privacy"});
}

}  // namespace
}  // namespace widgets::testing
