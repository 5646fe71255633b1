// Pages that the headless run of the whole app does not reach on its own (the open-mod page
// needs a served download, the download question a chance), at 150 % in Russian: no label's
// text runs out of its rectangle and no labels or controls of a page overlap.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addons_list/browse_test_fixture.h"
#include "engine/automation/scene_query.h"
#include "engine/render/text_layout.h"
#include "engine/ui/appearance.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "localization/now_language.h"
#include "pages/dialogue_box/dialogue_box.h"
#include "pages/open_mod/open_mod_page.h"

namespace pages {
namespace {

using engine::automation::SceneQuery;
using engine::automation::VisibleObject;
using localization::LanguageId;

// The shared width is the smaller right edge minus the larger left edge, and the height works
// alike; both must exceed 1. Spans 0 to 100 and 99.5 to 200 share 0.5, which is let pass, while 0
// to 100 and 90 to 200 share 10. Boxes that are apart give a negative number.
bool Overlap(const engine::math::Rect& a, const engine::math::Rect& b) {
    return std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x) > 1 &&
           std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y) > 1;
}

class LargerTextTest : public testing::BrowseTestFixture {
protected:
    // Language and text scale are set before a test body runs, so the pages are created with both
    // already in force.
    LargerTextTest() {
        BuildScene();
        localization::NowLanguage::Instance().SetLanguage(LanguageId::Russian);
        engine::ui::Appearance::SetTextScale(1.5f);
    }
    // The scale returns to normal before the base fixture's destructor runs.
    ~LargerTextTest() override { engine::ui::Appearance::SetTextScale(1); }

    // The same rules as for the whole app's dumps: a few pixels of glyph overhang past a
    // label's width, none past its height; full-screen backdrops left out.
    static std::vector<std::string> Faults() {
        // Works in two passes: the first checks each label against its own box and collects labels
        // and controls, the second compares the collected ones in pairs. An empty result means no
        // fault was found among the objects visible now.
        std::vector<std::string> faults;
        std::vector<VisibleObject> shown;
        const float screenWidth = static_cast<float>(engine::render::Screen::Instance().Width());
        const float screenHeight = static_cast<float>(engine::render::Screen::Instance().Height());
        for (const VisibleObject& entry : SceneQuery::VisibleObjects()) {
            const engine::math::Rect& rect = entry.screenRect;
            if (rect.width <= 0 || rect.height <= 0 ||
                (rect.width >= screenWidth && rect.height >= screenHeight - 1)) {
                continue;
            }
            auto* label = entry.object->GetComponent<engine::ui::Text>();
            const bool isLabel = label != nullptr && !label->GetText().empty();
            if (isLabel) {
                const engine::render::TextLayout& layout = label->Layout();
                // A box 200 wide and 40 high accepts content up to 203 by 41.
                if (layout.ContentSize().x > layout.Box().x + 3 ||
                    layout.ContentSize().y > layout.Box().y + 1) {
                    faults.push_back("text runs out of " + SceneQuery::PathOf(*entry.object));
                }
            }
            // A label without text counts only if it is also a control, since an empty one can
            // hide nothing.
            if (isLabel || entry.object->GetComponent<engine::ui::Selectable>() != nullptr) {
                shown.push_back(entry);
            }
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            // Starting after i compares each pair once and no object with itself.
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const VisibleObject& a = shown[i];
                const VisibleObject& b = shown[j];
                // Objects on different canvases may cover each other, as one page does over
                // another, and a button's caption has to lie within its button. Neither is a
                // fault.
                if (a.canvas != b.canvas || a.object->IsChildOf(*b.object) ||
                    b.object->IsChildOf(*a.object)) {
                    continue;
                }
                if (Overlap(a.screenRect, b.screenRect)) {
                    faults.push_back(SceneQuery::PathOf(*a.object) + " overlaps " +
                                     SceneQuery::PathOf(*b.object));
                }
            }
        }
        return faults;
    }
};

TEST_F(LargerTextTest, TheDownloadQuestionKeepsItsLongestTextWhole) {
    auto box = std::make_shared<dialogue_box::DialogueBox>(Main());
    box->Text().SetLocales(
        {{LanguageId::Russian,
          "Посмотрите короткое видео, чтобы скачать это дополнение бесплатно. Видео можно "
          "закрыть после награды."}});
    // The current language has been Russian since the fixture's constructor, so this puts the text
    // given above into the label.
    box->Text().SetTextToActualLanguage();
    Main().ShowPageLast(box);
    FinishAnimations();
    harness.RunFrames(3);
    // Faults reports nothing for a box that never appeared, so its button must be found first.
    ASSERT_TRUE(SceneQuery::FindByName("YesButton").has_value());
    for (const std::string& fault : Faults()) {
        ADD_FAILURE() << fault;
    }
}

TEST_F(LargerTextTest, TheOpenModPageKeepsItsTextsWholeWhileLoadingAndWhenDone) {
    testing::ItemFiles files;
    files.slug = "fire-sword";
    catalogue::AddonPageData& item = Record(files, catalogue::RewardAdType::InterAd);
    std::shared_ptr<loaders::IFileLoader> addon = item.AddonLoader();
    // The server holds the body midway until Release, which keeps the page in its loading state
    // while it is measured. It is set up before Load asks for the file.
    server.AddBodyHeldMidway("/v12/items/fire-sword/fire-sword.addonpack", 256 * 1024, 64 * 1024);
    auto page = std::make_shared<open_mod::OpenModPage>(Main());
    page->SetAddonLoader(addon);
    Main().ShowPageLast(page);
    // The load is started and not waited for; RunUntil below carries it forward while the page is
    // watched.
    engine::core::Task<loaders::LoadStatus> load = addon->Load();
    FinishAnimations();
    // A value above zero shows that progress has reached the page, so the texts measured next are
    // those of a running download.
    ASSERT_TRUE(RunUntil([&] { return page->ElementsContainer().LoadingBarSlider().Value() > 0; }));
    for (const std::string& fault : Faults()) {
        ADD_FAILURE() << "loading: " << fault;
    }
    server.Release("/v12/items/fire-sword/fire-sword.addonpack");
    ASSERT_TRUE(RunUntil([&] { return !addon->IsLoading(); }));
    harness.RunFrames(3);
    // The end of loading does not by itself prove that the finished state is on screen, so its
    // button is looked for before measuring again.
    ASSERT_TRUE(SceneQuery::FindByName("OpenAddonButton").has_value());
    for (const std::string& fault : Faults()) {
        ADD_FAILURE() << "done: " << fault;
    }
}

}  // namespace
}  // namespace pages
