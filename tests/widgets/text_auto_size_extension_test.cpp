/*
 * Checks how a label's height is fitted to its text, and when it must be left alone. The tests
 * build a label on the fixture's canvas, run the fit once per text and compare the resulting
 * rectangle with the label's own PreferredSize at the expected width. No frame is run in between,
 * so any layout the fit depends on has to happen inside the call.
 */
#include "widgets/text_auto_size_extension.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "layout_helpers_test.h"

namespace widgets::testing {
namespace {

class TextAutoSizeExtensionTest : public LayoutHelpersTest {
protected:
    static std::string Words(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "word ";
        }
        return text;
    }
};

TEST_F(TextAutoSizeExtensionTest, ALabelBecomesAsTallAsItsTextAtItsOwnWidth) {
    engine::scene::SceneObject& object = MakeElement("Label", *canvas, {0, 0, 250, 10});
    engine::ui::Text& label = object.AddComponent<engine::ui::Text>();
    // The same label is refitted for each text, so a height left from the previous round must be
    // replaced, not added to.
    for (int words : {1, 12, 60}) {
        SCOPED_TRACE(words);
        label.SetText(Words(words));
        TextAutoSizeExtension::ReboundRectTransformHeightFitText(label);
        EXPECT_FLOAT_EQ(object.Transform().Rect().height, label.PreferredSize(Words(words), 250).y);
        EXPECT_FLOAT_EQ(object.Transform().Rect().width, 250);
    }
    // The label still holds the 60 words here. Being over five lines tall proves that the text
    // wraps at 250, which the equality above would not show if PreferredSize ignored the width.
    EXPECT_GT(object.Transform().Rect().height, 5 * label.PreferredSize("word", 250).y);
}

TEST_F(TextAutoSizeExtensionTest, TheParentLayoutRunsFirstSoTheLabelIsMeasuredAtItsNewWidth) {
    engine::scene::SceneObject& column = MakeElement("Column", *canvas, {0, 0, 400, 800});
    auto& group = column.AddComponent<engine::ui::VerticalLayoutGroup>();
    group.SetIsChildControlWidth(true);
    group.SetIsChildForceExpandWidth(true);
    engine::scene::SceneObject& object = MakeElement("Label", column, {0, 0, 100, 10});
    engine::ui::Text& label = object.AddComponent<engine::ui::Text>();
    label.SetText(Words(30));
    // The label starts 100 wide and the column widens it to 400. Measured before that layout, the
    // 30 words would wrap into more lines and the height would be too large.
    TextAutoSizeExtension::ReboundRectTransformHeightFitText(label);
    EXPECT_FLOAT_EQ(object.Transform().Rect().width, 400);
    EXPECT_FLOAT_EQ(object.Transform().Rect().height, label.PreferredSize(Words(30), 400).y);
}

// A caption stretched over its button keeps the button's height; measured while the button
// had no width yet, it used to become many lines tall and reach over the controls around it.
TEST_F(TextAutoSizeExtensionTest, ALabelStretchedOverItsParentKeepsItsHeight) {
    engine::scene::SceneObject& button = MakeElement("Button", *canvas, {0, 0, 20, 128});
    engine::scene::SceneObject& object = MakeElement("Caption", button, {0, 0, 0, 0});
    engine::scene::RectTransform& caption = object.Transform();
    caption.SetAnchors({0, 0}, {1, 1});
    // Insets of 16 at the bottom and the top leave 128 - 32 = 96 of the button's height. At only
    // 20 wide, a fit to the 12 words would give far more.
    caption.SetOffsetMin({0, 16});
    caption.SetOffsetMax({0, -16});
    engine::ui::Text& label = object.AddComponent<engine::ui::Text>();
    label.SetText(Words(12));
    TextAutoSizeExtension::ReboundRectTransformHeightFitText(label);
    EXPECT_FLOAT_EQ(caption.Rect().height, 96);
}

TEST_F(TextAutoSizeExtensionTest, ALabelThatSizesItsFontKeepsItsHeight) {
    engine::scene::SceneObject& object = MakeElement("Label", *canvas, {0, 0, 250, 40});
    engine::ui::Text& label = object.AddComponent<engine::ui::Text>();
    // With auto size on, the font adapts to the box, so the 60 words must not stretch the 40 high
    // rectangle.
    label.SetIsAutoSize(true);
    label.SetText(Words(60));
    TextAutoSizeExtension::ReboundRectTransformHeightFitText(label);
    EXPECT_FLOAT_EQ(object.Transform().Rect().height, 40);
}

}  // namespace
}  // namespace widgets::testing
