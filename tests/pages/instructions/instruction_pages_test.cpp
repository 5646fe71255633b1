/*
 * Checks the short and long instruction pages on a real page stack against the blocks packaged
 * with the app. The fixture registers a pool and a creator for each page class. A test then shows
 * a short page by its dropdown index, lets the slides finish, and compares the objects under the
 * scrolling area with the blocks loaded from the same assets. Long pages are reached by tapping
 * the short page's button, so the app's own handlers do the moves. The containers belong to the
 * pools and outlive the pages that borrow them, and several checks rely on this.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "pages/instructions/instruction_content_file.h"
#include "pages/instructions/instruction_type_out_of_range_error.h"
#include "pages/instructions/long_instruction_page.h"
#include "pages/instructions/long_instruction_page_template.h"
#include "pages/instructions/page_scene_fixture.h"
#include "pages/instructions/short_instruction_page.h"
#include "pages/instructions/short_instruction_page_template.h"
#include "platform/storage/app_folders.h"

namespace pages::instructions {
namespace {

using engine::scene::SceneObject;

// Both instruction page classes with their real templates and the packaged content.
class InstructionPagesTest : public testing::PageSceneFixture {
protected:
    // The base constructor has already made canvasPool, which AddPagePool hands to both pools. A
    // page takes its container from these pools, so they must exist before a test makes a page.
    InstructionPagesTest() {
        shortPool = &AddPagePool<ShortInstructionPool, ShortInstructionPageCreator>(
            "ShortInstructionPages", &ShortInstructionPageTemplate::Build);
        longPool = &AddPagePool<LongInstructionPool, LongInstructionPageCreator>(
            "LongInstructionPages", &LongInstructionPageTemplate::Build);
    }

    // What the main menu does for dropdown option k.
    std::shared_ptr<ShortInstructionPage> ShowShort(int option) {
        // The kind is set before the page joins the stack, so its content is placed by the time it
        // slides in. The cast checks nothing: options 0 to 3 have content, while a value such as 4
        // makes SetInstructionType throw and nothing is shown.
        auto page = std::make_shared<ShortInstructionPage>(Main());
        page->SetInstructionType(static_cast<InstructionType>(option));
        Main().ShowPageLast(page);
        return page;
    }

    // Expected blocks are read from the assets instead of being written into the tests, so an edit
    // of the texts needs no change here. The name joins kind and length: "world" and "_short" give
    // world_short.json.
    static std::vector<InstructionBlock> Packaged(const std::string& name) {
        return InstructionContentFile::Load(
            platform::storage::AppFolders::Instance().AssetsFolder() / "instructions" /
            (name + ".json"));
    }
    // Returns the first English entry, or an empty string when the block has none.
    static std::string English(const InstructionBlock& block) {
        for (const auto& entry : block.texts) {
            if (entry.Language == localization::LanguageId::English) {
                return entry.Item;
            }
        }
        return {};
    }
    // A template because the two container classes share no base used here, only the
    // TextScrollRect accessor. The returned object has one child per content block, in block
    // order.
    template <class TContainer>
    static SceneObject& Content(const TContainer& container) {
        return container.TextScrollRect().Content()->Object();
    }
    // The first copy is the content's heading.
    template <class TContainer>
    static std::string HeadingShown(const TContainer& container) {
        return LabelText(Content(container).Child(0));
    }

    // The scene owns both pools; these pointers hold until the base fixture resets the engine.
    ShortInstructionPool* shortPool = nullptr;
    LongInstructionPool* longPool = nullptr;
};

TEST_F(InstructionPagesTest, AnOptionShowsItsKindsInstructionAndItsLongPageTheLongOne) {
    ShowStandIn();
    struct Case {
        int option;
        InstructionType type;
        const char* name;
    };
    // Both kinds run in one scene, so the second round starts from what the first left in the
    // pools.
    for (const Case& test :
         {Case{1, InstructionType::World, "world"}, Case{3, InstructionType::Shaders, "shaders"}}) {
        SCOPED_TRACE(test.name);
        auto shortPage = ShowShort(test.option);
        FinishAnimations();

        const auto shortBlocks = Packaged(std::string(test.name) + "_short");
        ASSERT_EQ(Content(shortPage->ElementsContainer()).ChildCount(), shortBlocks.size());
        // The label holds the packaged text wrapped in bold tags, so the tags are added to the
        // expected value.
        EXPECT_EQ(HeadingShown(shortPage->ElementsContainer()),
                  "<b>" + English(shortBlocks.front()) + "</b>");

        Tap("OnLongInstructionButton");
        FinishAnimations();

        ASSERT_EQ(Main().Count(), 3);
        auto* longPage = dynamic_cast<LongInstructionPage*>(Main().LastPage());
        ASSERT_NE(longPage, nullptr);
        EXPECT_EQ(longPage->InstructionType(), test.type);
        const auto longBlocks = Packaged(std::string(test.name) + "_long");
        ASSERT_EQ(Content(longPage->ElementsContainer()).ChildCount(), longBlocks.size());
        EXPECT_EQ(HeadingShown(longPage->ElementsContainer()),
                  "<b>" + English(longBlocks.front()) + "</b>");
        EXPECT_TRUE(longPage->IsTakingInput());
        // The short page is still on the stack under the long one, but must not react to input
        // there.
        EXPECT_FALSE(shortPage->IsTakingInput());

        harness.PressBack();
        FinishAnimations();
        harness.PressBack();
        FinishAnimations();
        // A wrong count ends the test here, before the next kind starts on a stack that still
        // holds old pages.
        ASSERT_EQ(Main().Count(), 1);
    }
}

TEST_F(InstructionPagesTest, TheCopiesStackDownTheScrollingAreaAtTheHeightOfTheirTexts) {
    auto page = ShowShort(0);
    FinishAnimations();

    SceneObject& content = Content(page->ElementsContainer());
    ASSERT_GT(content.ChildCount(), 2u);
    // World y grows upwards: YMax is a box's top and y its bottom. Starting from the heading's own
    // top lets the first pass of the loop hold for the heading itself.
    float previousBottom = content.Child(0).Transform().WorldRect().YMax();
    for (size_t i = 0; i < content.ChildCount(); ++i) {
        SCOPED_TRACE(content.Child(i).Name());
        const auto box = content.Child(i).Transform().WorldRect();
        // Boxes collapsed to no height would pass the order check below, so each must have a real
        // height.
        EXPECT_GT(box.height, 10);
        // Half a unit is left for rounding: after a box whose bottom is at 500, the next top may
        // be at 500.5 but not at 501.
        EXPECT_LE(box.YMax(), previousBottom + 0.5f);  // below the one before, no overlap
        previousBottom = box.y;
    }
    // Steps carry their number; the list is numbered from 1.
    EXPECT_EQ(content.Child(1).Name(), "Step 1");
    EXPECT_EQ(LabelText(*content.Child(1).Find("Number/Text")), "<b>1</b>");
}

TEST_F(InstructionPagesTest, BackTwiceReturnsToTheMenuWithBothContainersEmptyInTheirPools) {
    auto menu = ShowStandIn();
    auto shortPage = ShowShort(2);
    FinishAnimations();
    Tap("OnLongInstructionButton");
    FinishAnimations();
    // Both addresses are taken while the pages are open, since the containers are examined after
    // the pages have given them back.
    auto* shortContainer = &shortPage->ElementsContainer();
    auto* longContainer =
        &dynamic_cast<LongInstructionPage&>(*Main().LastPage()).ElementsContainer();
    // Scrolled away from the top, so the reset has something to undo.
    longContainer->TextScrollRect().SetVerticalNormalizedPosition(0);
    harness.RunFrame();

    Tap("BackButton");  // the long page's: the short page is hidden by now
    FinishAnimations();
    ASSERT_EQ(Main().LastPage(), shortPage.get());
    EXPECT_TRUE(shortPage->IsTakingInput());
    Tap("BackButton");
    FinishAnimations();

    ASSERT_EQ(Main().Count(), 1);
    EXPECT_EQ(Main().LastPage(), menu.get());
    EXPECT_TRUE(menu->IsTakingInput());
    // The local shared pointer keeps the page object alive after the stack drops it, so its state
    // can still be read.
    EXPECT_TRUE(shortPage->IsDisposed());
    EXPECT_EQ(shortPool->FreeCount(), 1u);
    EXPECT_EQ(longPool->FreeCount(), 1u);
    EXPECT_EQ(Content(*shortContainer).ChildCount(), 0u);
    EXPECT_EQ(Content(*longContainer).ChildCount(), 0u);
    EXPECT_FALSE(shortContainer->Object().IsActiveSelf());
    EXPECT_FLOAT_EQ(longContainer->TextScrollRect().VerticalScrollbar()->Value(), 1);

    // Opened again for another kind: the same container, holding only the new content.
    auto again = ShowShort(0);
    harness.RunFrame();
    EXPECT_EQ(&again->ElementsContainer(), shortContainer);
    // The container held the content of option 2 before. Blocks left over from it would make the
    // count larger than the addon file's.
    EXPECT_EQ(Content(*shortContainer).ChildCount(), Packaged("addon_short").size());
}

TEST_F(InstructionPagesTest, AKindWithoutContentIsStoredAndRejectedWithNothingPlaced) {
    // 4 is the first value past the last dropdown option, 7 lies further out, and -1 is the
    // dropdown's value while nothing is chosen.
    for (auto value : {static_cast<InstructionType>(4), static_cast<InstructionType>(7),
                       static_cast<InstructionType>(-1)}) {
        SCOPED_TRACE(static_cast<int>(value));
        auto shortPage = std::make_shared<ShortInstructionPage>(Main());
        auto longPage = std::make_shared<LongInstructionPage>(Main());
        // The loop goes through the base class to cover both pages, then casts back because the
        // setter is called on the concrete type.
        for (auto* page : std::vector<app::UIBasePage*>{shortPage.get(), longPage.get()}) {
            try {
                if (auto* asShort = dynamic_cast<ShortInstructionPage*>(page)) {
                    asShort->SetInstructionType(value);
                } else {
                    dynamic_cast<LongInstructionPage*>(page)->SetInstructionType(value);
                }
                // Reached only when the setter did not throw. This failure does not end the test,
                // so the other page is still tried.
                ADD_FAILURE() << "no error for " << page->TypeName();
            } catch (const InstructionTypeOutOfRangeError& error) {
                EXPECT_STREQ(error.what(), "Not expected instruction value");
                EXPECT_EQ(error.ParamName(), "_instructionType");
            }
        }
        // The setter stores the value before it rejects it, so the bad value can be read back
        // although no block was placed.
        EXPECT_EQ(shortPage->InstructionType(), value);
        EXPECT_EQ(longPage->InstructionType(), value);
        EXPECT_EQ(Content(shortPage->ElementsContainer()).ChildCount(), 0u);
        EXPECT_EQ(Content(longPage->ElementsContainer()).ChildCount(), 0u);
        // These pages never joined the stack, so the test disposes them itself.
        shortPage->Dispose();
        longPage->Dispose();
    }
}

TEST_F(InstructionPagesTest, TheContentFollowsTheLanguageWhileThePageIsOpen) {
    auto page = ShowShort(0);
    FinishAnimations();
    const auto blocks = Packaged("addon_short");
    // Block 0 is the heading, so block 1 belongs to child 1, the first step.
    const InstructionBlock& firstStep = blocks[1];
    // The label is looked up before the language changes, so the test relies on its text being
    // replaced in place and not on a new object.
    SceneObject& stepText = *Content(page->ElementsContainer()).Child(1).Find("Text");

    localization::NowLanguage::Instance().SetLanguage(localization::LanguageId::Russian);

    std::string russian;
    for (const auto& entry : firstStep.texts) {
        if (entry.Language == localization::LanguageId::Russian) {
            russian = entry.Item;
        }
    }
    ASSERT_FALSE(russian.empty());
    // No frame runs between the switch and this check: the new text must be there as soon as
    // SetLanguage returns.
    EXPECT_EQ(LabelText(stepText), russian);
}

}  // namespace
}  // namespace pages::instructions
