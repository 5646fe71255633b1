/*
 * Checks text editing at two levels. A table of edits runs straight against a TextEditBuffer, with
 * no scene. The fixture's tests then drive a TextField through injected text, keys and taps,
 * running a frame after each so that the result can be read from the field, the clipboard or the
 * event system. Input reaches the field only while it has focus, so those tests first tap it or
 * call Focus. The fixture logs each reported value in one list, which lets tests check how many
 * changes were raised as well as the final text.
 */
#include "engine/ui/text_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text_edit_buffer.h"
#include "ui_test.h"

namespace engine::ui::testing {
namespace {

// ---- the buffer: every edit is a step on code points, never on bytes ----

struct EditCase {
    const char* name;
    std::string start;
    // Zero means no limit: the cases that use it insert freely.
    size_t maxLength;
    // Runs on a buffer that already holds the start text with the caret at its end, so a case that
    // needs another position moves there first.
    std::function<void(TextEditBuffer&)> edit;
    std::string text;
    // A byte offset into the UTF-8 text, although moves go by code points: after "Жу" it is 4, two
    // bytes for each letter.
    size_t caret;
    std::string selected;
};

TEST(TextEditBufferTest, EditsMoveAndDeleteByCodePoints) {
    const std::vector<EditCase> cases = {
        {"typing appends at the caret", "ab", 0, [](auto& b) { b.Insert("c"); }, "abc", 3, ""},
        {"insert in the middle", "ac", 0,
         [](auto& b) {
             b.MoveLeft(false);
             b.Insert("b");
         },
         "abc", 2, ""},
        {"backspace takes a two-byte letter whole", "Жук", 0, [](auto& b) { b.Backspace(); }, "Жу",
         4, ""},
        {"backspace at the start does nothing", "ab", 0,
         [](auto& b) {
             b.MoveHome(false);
             b.Backspace();
         },
         "ab", 0, ""},
        {"delete takes the code point after the caret", "añb", 0,
         [](auto& b) {
             // Home and one step right put the caret at byte 1, between "a" and "ñ". Delete then
             // removes both bytes of "ñ" and the caret stays at 1.
             b.MoveHome(false);
             b.MoveRight(false);
             b.Delete();
         },
         "ab", 1, ""},
        {"shift+left selects back a whole emoji", "a😀", 0, [](auto& b) { b.MoveLeft(true); }, "a😀",
         1, "😀"},
        {"typing replaces the selection", "hello", 0,
         [](auto& b) {
             b.SelectAll();
             b.Insert("yo");
         },
         "yo", 2, ""},
        {"left collapses a selection to its start", "hello", 0,
         [](auto& b) {
             // With all of "hello" selected, a plain left goes to the selection's start at 0, not
             // one step back from the caret to 4.
             b.SelectAll();
             b.MoveLeft(false);
         },
         "hello", 0, ""},
        {"shift+home selects to the start", "abc", 0, [](auto& b) { b.MoveHome(true); }, "abc", 0,
         "abc"},
        {"backspace deletes the selection only", "abcd", 0,
         [](auto& b) {
             // The first move puts the caret at 3, before "d"; the second, extending, selects "c"
             // and leaves the caret at 2. Backspace removes just that "c", not the "b" before it
             // as well.
             b.MoveLeft(false);
             b.MoveLeft(true);
             b.Backspace();
         },
         "abd", 2, ""},
        {"max length cuts what is typed", "abc", 4, [](auto& b) { b.Insert("defg"); }, "abcd", 4,
         ""},
        {"max length counts code points, not bytes", "", 3, [](auto& b) { b.Insert("ЖЖЖЖ"); },
         "ЖЖЖ", 6, ""},
        {"line breaks, controls and broken bytes are dropped", "", 0,
         [](auto& b) { b.Insert("a\nb\tc\x7f\xff\xc3(d"); }, "abc(d", 5, ""},
        {"an overlong form is not text", "", 0, [](auto& b) { b.Insert("x\xc0\xafy"); }, "xy", 2,
         ""},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextEditBuffer buffer;
        buffer.SetMaxLength(c.maxLength);
        buffer.SetText(c.start);
        c.edit(buffer);
        EXPECT_EQ(buffer.Text(), c.text);
        EXPECT_EQ(buffer.Caret(), c.caret);
        EXPECT_EQ(std::string(buffer.SelectedText()), c.selected);
    }
}

TEST(TextEditBufferTest, ALowerMaxLengthCutsTheTextAtACodePoint) {
    TextEditBuffer buffer;
    buffer.SetText("ЖуЖу");
    // The limit also applies to text already held. Four letters of two bytes each shrink from 8
    // bytes to 6, and the caret has to come back from 8 with them or it would point past the end.
    buffer.SetMaxLength(3);
    EXPECT_EQ(buffer.Text(), "ЖуЖ");
    EXPECT_EQ(buffer.Caret(), buffer.Text().size());
}

// ---- the field in a scene ----

class TextFieldTest : public UiTest {
protected:
    TextFieldTest() : canvas(MakeCanvas("Canvas")) {
        scene::SceneObject& object = MakeElement("Search", canvas, {20, 800, 400, 80});
        object.AddComponent<Image>();
        field = &object.AddComponent<TextField>();
        field->SetPlaceholder("Search");
        field->OnValueChanged().Subscribe([this](std::string value) {
            // The value is already in place when the event fires.
            EXPECT_EQ(value, field->GetText());
            // The move leaves value unspecified, so the comparison has to come before it.
            changes.push_back(std::move(value));
        });
        MakeElement("Elsewhere", canvas, {20, 100, 400, 80}).AddComponent<Image>();
        harness.RunFrame();
    }

    // The string goes in as a single piece of text, so a focused field reports one change for each
    // call, not one for each character.
    void Type(const std::string& text) {
        EventSystem::Instance().InjectText(text);
        harness.RunFrame();
    }

    // One frame for each press keeps the presses apart: KeysThisFrame afterwards can hold only the
    // key of this call.
    void Press(Key key, bool isControl = false, bool isShift = false) {
        KeyEvent event;
        event.key = key;
        event.isControl = isControl;
        event.isShift = isShift;
        EventSystem::Instance().InjectKey(event);
        harness.RunFrame();
    }

    scene::SceneObject& canvas;
    TextField* field = nullptr;
    std::vector<std::string> changes;
};

TEST_F(TextFieldTest, ATapFocusesItTypingEditsItAndATapElsewhereLetsGo) {
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(field->PlaceholderComponent().Object().IsActiveSelf());

    ASSERT_TRUE(harness.TapObject("Search"));
    EXPECT_TRUE(field->IsFocused());
    Type("samurei");
    Press(Key::Backspace);
    Press(Key::Backspace);
    Type("ai");
    EXPECT_EQ(field->GetText(), "samurai");
    EXPECT_EQ(field->TextComponent().GetText(), "samurai");
    EXPECT_FALSE(field->PlaceholderComponent().Object().IsActiveSelf());
    // One entry for each edit: the first typing, the two backspaces, then "ai".
    EXPECT_EQ(changes, (std::vector<std::string>{"samurei", "samure", "samur", "samurai"}));

    ASSERT_TRUE(harness.TapObject("Elsewhere"));
    EXPECT_FALSE(field->IsFocused());
    Type("x");
    EXPECT_EQ(field->GetText(), "samurai");
}

TEST_F(TextFieldTest, CtrlKeysSelectCopyCutAndPasteThroughTheClipboard) {
    field->Focus();
    Type("red samurai");
    Press(Key::A, true);
    EXPECT_EQ(std::string(field->Buffer().SelectedText()), "red samurai");
    Press(Key::C, true);
    EXPECT_EQ(Clipboard::Get(), "red samurai");
    // Drops the selection left by Ctrl+A and puts the caret at the end, so that seven shifted
    // steps left select exactly "samurai" and the cut leaves "red " with its space.
    Press(Key::End);
    for (int i = 0; i < 7; ++i) {
        Press(Key::Left, false, true);
    }
    Press(Key::X, true);
    EXPECT_EQ(field->GetText(), "red ");
    EXPECT_EQ(Clipboard::Get(), "samurai");
    Press(Key::Home);
    Press(Key::V, true);
    EXPECT_EQ(field->GetText(), "samuraired ");
    // A letter without Ctrl is left for the text input that follows it.
    KeyEvent plain;
    plain.key = Key::A;
    // Calling the handler directly, not through the event system, lets the test read the flag back
    // from its own event.
    field->OnKey(plain);
    EXPECT_FALSE(plain.isUsed);
}

TEST_F(TextFieldTest, ReturnSubmitsAndTheKeysItDoesNotUseReachTheRestOfTheUi) {
    std::vector<std::string> submitted;
    field->OnSubmit().Subscribe([&](std::string value) { submitted.push_back(value); });
    field->Focus();
    Type("worlds");
    Press(Key::Return);
    EXPECT_EQ(submitted, (std::vector<std::string>{"worlds"}));
    // The field used up Return, so it is missing from this frame's keys, while Tab below is still
    // listed for others.
    EXPECT_TRUE(EventSystem::Instance().KeysThisFrame().empty());
    Press(Key::Tab);
    ASSERT_EQ(EventSystem::Instance().KeysThisFrame().size(), 1u);
    EXPECT_EQ(EventSystem::Instance().KeysThisFrame()[0].key, Key::Tab);
}

TEST_F(TextFieldTest, ACompositionShowsAtTheCaretUntilItIsCommitted) {
    field->Focus();
    Type("ab");
    // Moves the caret between "a" and "b", so the composed text has to appear inside the value and
    // not just after it.
    Press(Key::Left);
    EventSystem::Instance().InjectComposition("にほ", 1);
    harness.RunFrame();
    EXPECT_EQ(field->GetText(), "ab");
    EXPECT_EQ(field->DisplayedText(), "aにほb");
    EXPECT_EQ(changes.size(), 1u);  // "ab": composing changes no value
    Type("日本");
    EXPECT_EQ(field->GetText(), "a日本b");
    EXPECT_EQ(field->DisplayedText(), "a日本b");
}

TEST_F(TextFieldTest, TheMaxLengthAndANonInteractableFieldHoldAgainstInput) {
    field->SetMaxLength(5);
    field->Focus();
    Type("abcdefgh");
    EXPECT_EQ(field->GetText(), "abcde");
    Press(Key::Backspace);
    // After the backspace four of the five places are taken, so only "x" fits.
    Type("xyz");
    EXPECT_EQ(field->GetText(), "abcdx");

    // Starting without focus makes the check after the tap show whether a tap can give it. The tap
    // itself still succeeds on a field that is not interactable.
    EventSystem::Instance().ClearFocus();
    field->SetIsInteractable(false);
    ASSERT_TRUE(harness.TapObject("Search"));
    EXPECT_FALSE(field->IsFocused());
    Type("q");
    EXPECT_EQ(field->GetText(), "abcdx");
}

TEST_F(TextFieldTest, TheCaretStaysInViewAsTheTextGrowsPastTheField) {
    field->Focus();
    Type(std::string(200, 'W'));
    // The caret's rectangle is measured from the left edge of the padded area, so its right side
    // is compared with the field's width less the padding on both sides.
    const float viewWidth = field->Object().Transform().Rect().width - 2 * TextField::kPadding;
    const math::Rect caret = field->CaretRect();
    EXPECT_GE(caret.x, 0);
    EXPECT_LE(caret.x + caret.width, viewWidth + 0.5f);
    Press(Key::Home);
    EXPECT_NEAR(field->CaretRect().x, 0, 0.5f);
}

TEST_F(TextFieldTest, TheCaretBlinksOnlyWhileFocused) {
    EXPECT_FALSE(field->IsCaretVisible());
    field->Focus();
    harness.RunFrame();
    EXPECT_TRUE(field->IsCaretVisible());
    int hidden = 0;
    for (int i = 0; i < 90; ++i) {
        harness.RunFrame();
        hidden += field->IsCaretVisible() ? 0 : 1;
    }
    // Both bounds are needed: 0 hidden frames would mean a steady caret, and 90 one that never
    // came back.
    EXPECT_GT(hidden, 0);
    EXPECT_LT(hidden, 90);
}

}  // namespace
}  // namespace engine::ui::testing
