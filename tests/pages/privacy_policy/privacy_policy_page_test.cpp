/*
 * Tests the privacy policy page and the settings file that holds its link addresses. The page
 * tests show a page on the main stack; it borrows its container from a pool and hands it back on
 * closing, so state left in a container could show up in the next page. Links are found in the
 * label's laid-out text, which gives both their ids and the points to tap. The last two tests work
 * on PrivacyPolicyAddresses alone and need no scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/ui/dropdown.h"
#include "engine/ui/scrollbar.h"
#include "localization/language_sprite_dropdown.h"
#include "pages/instructions/page_scene_fixture.h"
#include "pages/privacy_policy/privacy_policy_addresses.h"
#include "pages/privacy_policy/privacy_policy_page.h"
#include "pages/privacy_policy/privacy_policy_page_template.h"
#include "platform/shell/shell.h"

namespace pages::privacy_policy {
namespace {

using engine::scene::SceneObject;
using localization::LanguageId;
using ::testing::HasSubstr;

class PrivacyPolicyPageTest : public testing::PageSceneFixture {
protected:
    // The pool has to exist before ShowPolicy makes a page, as the page's container comes from it.
    PrivacyPolicyPageTest() {
        pool = &AddPagePool<PrivacyPolicyPool, PrivacyPolicyCreator>(
            "PrivacyPolicyPages", &PrivacyPolicyPageTemplate::Build);
    }

    // What the main menu's privacy button does.
    std::shared_ptr<PrivacyPolicyPage> ShowPolicy() {
        // The caller shares ownership, so a test can still ask the page whether it is disposed
        // after the stack has dropped it.
        auto page = std::make_shared<PrivacyPolicyPage>(Main());
        Main().ShowPageLast(page);
        return page;
    }
    // This relies on the label being the first child of the scroll content; a template that puts
    // something before it breaks the tests that read the policy text.
    static engine::ui::Text& PolicyLabel(const PrivacyPolicyPage& page) {
        return *page.ElementsContainer()
                    .TextScrollRect()
                    .Content()
                    ->Object()
                    .Child(0)
                    .GetComponent<engine::ui::Text>();
    }
    // The link ids laid out in a label now, each with the centre of its first run on screen.
    static std::map<std::string, engine::math::Vector2> Links(engine::ui::Text& label) {
        std::map<std::string, engine::math::Vector2> links;
        const auto& layout = label.Layout();
        const auto rect = label.Transform().Rect();
        // The layout has its own units. If its box is 1000 wide and the label's rectangle 500, the
        // factor is 0.5 and a run centred at 300 lies 150 from the label's edge.
        const float toUnits = rect.width / layout.Box().x;
        for (const auto& line : layout.Lines()) {
            for (const auto& run : line.runs) {
                // Plain text has an empty link id, and a link that wraps over two lines has
                // several runs, of which the first is kept.
                if (!run.linkId.empty() && !links.contains(run.linkId)) {
                    links[run.linkId] =
                        label.Transform().TransformPoint(rect.Min() + run.rect.Center() * toUnits);
                }
            }
        }
        return links;
    }

    PrivacyPolicyPool* pool = nullptr;
};

TEST_F(PrivacyPolicyPageTest, BothButtonsCloseThePageAndItOpensAtTheTopNextTime) {
    // The second pass reuses the container of the first, which is why the free count is 1 in both.
    for (const char* button : {"BackButton", "ApplyButton"}) {
        SCOPED_TRACE(button);
        auto menu = ShowStandIn();
        auto page = ShowPolicy();
        FinishAnimations();
        auto* container = &page->ElementsContainer();
        container->TextScrollRect().SetVerticalNormalizedPosition(0);
        harness.RunFrame();
        // Without this the check for the top position further down would prove nothing, as the
        // text might never have left the top.
        ASSERT_LT(container->TextScrollRect().VerticalScrollbar()->Value(), 0.5f);

        Tap(button);
        FinishAnimations();

        EXPECT_EQ(Main().Count(), 1);
        EXPECT_EQ(Main().LastPage(), menu.get());
        EXPECT_TRUE(page->IsDisposed());
        EXPECT_EQ(pool->FreeCount(), 1u);

        auto again = ShowPolicy();
        FinishAnimations();
        // The same container came back, so its scroll position was reset and not merely fresh.
        EXPECT_EQ(&again->ElementsContainer(), container);
        EXPECT_FLOAT_EQ(container->TextScrollRect().VerticalScrollbar()->Value(), 1);
        EXPECT_NEAR(container->TextScrollRect().VerticalNormalizedPosition(), 1, 1e-3);
        // This empties the stack and frees the container, so the next pass again finds one page
        // left after closing and one free container.
        Main().HideLastPageAndResetToIndex(-1);
        FinishAnimations();
    }
}

TEST_F(PrivacyPolicyPageTest, ThePolicyLinksToBothNetworksPagesInEveryLanguage) {
    auto page = ShowPolicy();
    FinishAnimations();
    const auto& addresses = PrivacyPolicyAddresses::Packaged();
    // Links() skips empty ids, so an empty address could never be found in the text.
    ASSERT_FALSE(addresses.AdmobPrivacyUrl().empty());
    const std::set<std::string> expected = {addresses.AdmobPrivacyUrl(),
                                            addresses.TesselAdsPrivacyUrl()};
    for (LanguageId language : localization::NowLanguage::Instance().PossibleLanguages()) {
        SCOPED_TRACE(ToString(language));
        localization::NowLanguage::Instance().SetLanguage(language);
        // The links are read from the layout, so a frame runs after the language changes and
        // before they are collected.
        harness.RunFrame();
        std::set<std::string> found;
        for (const auto& [link, at] : Links(PolicyLabel(*page))) {
            found.insert(link);
        }
        EXPECT_EQ(found, expected);
        // A brace left in the text would be a placeholder, such as {AdmobPrivacyUrl}, that was not
        // filled in.
        EXPECT_THAT(PolicyLabel(*page).GetText(), ::testing::Not(HasSubstr("{")));
    }
}

TEST_F(PrivacyPolicyPageTest, TappingALinkInThePolicyOpensThatNetworksPage) {
    auto page = ShowPolicy();
    FinishAnimations();
    engine::ui::ScrollRect& scroll = page->ElementsContainer().TextScrollRect();
    const std::string address = PrivacyPolicyAddresses::Packaged().TesselAdsPrivacyUrl();
    // Scroll the link to the middle of the view, as a reader would, then tap it.
    const float viewMiddle = scroll.Viewport().WorldRect().Center().y;
    const float linkHeight = Links(PolicyLabel(*page)).at(address).y;
    auto& content = *scroll.Content();
    // Positions are measured in world units but the content moves in its own. At a scale of 0.5, a
    // link 100 world units below the middle needs a shift of 200.
    const float scale = content.WorldRect().height / content.Rect().height;
    content.SetAnchoredPosition(content.AnchoredPosition() +
                                engine::math::Vector2{0, (viewMiddle - linkHeight) / scale});
    harness.RunFrame();
    // The link has moved with the content, so its earlier position is of no use for the tap.
    const auto at = Links(PolicyLabel(*page)).at(address);
    ASSERT_TRUE(scroll.Viewport().WorldRect().Contains(at));

    harness.Tap(at);

    EXPECT_THAT(platform::shell::Shell::OpenedUrls(), ::testing::ElementsAre(address));
}

TEST_F(PrivacyPolicyPageTest, TheFlagDropdownSwitchesTheLanguageOfThePolicy) {
    auto page = ShowPolicy();
    FinishAnimations();
    SceneObject* field = engine::testing::EngineHarness::FindObject("LanguageDropdown");
    ASSERT_NE(field, nullptr);
    auto* dropdown = field->GetComponent<engine::ui::Dropdown>();
    ASSERT_NE(field->GetComponent<localization::LanguageSpriteDropdown>(), nullptr);
    ASSERT_EQ(dropdown->Options().size(), 4u);
    for (const auto& option : dropdown->Options()) {
        EXPECT_NE(option.image, nullptr);  // the packaged flags
    }
    // This is a copy, because the label's text changes when the language does.
    const std::string english = PolicyLabel(*page).GetText();

    Tap("LanguageDropdown");
    // Items are numbered from zero, so this is the third option, the one the checks below read as
    // Options()[2].
    Tap("Item 2");

    EXPECT_EQ(localization::NowLanguage::Instance().Language(), LanguageId::Portuguese);
    EXPECT_EQ(dropdown->CaptionImage()->Sprite(), dropdown->Options()[2].image);
    EXPECT_NE(PolicyLabel(*page).GetText(), english);
    EXPECT_THAT(PolicyLabel(*page).GetText(), HasSubstr("Política de privacidade"));
}

TEST(PrivacyPolicyAddressesTest, BothAddressesAreReadAndFilledIntoTexts) {
    // The second argument is the name that error messages start with. The members stand here in
    // the opposite order to the checks, and one address is http and the other https: neither
    // matters to the parser.
    const auto addresses = PrivacyPolicyAddresses::Parse(
        R"({"TesselAdsPrivacyUrl": "https://b.example/p", "AdmobPrivacyUrl": "http://a.example"})",
        "privacy.json");
    EXPECT_EQ(addresses.AdmobPrivacyUrl(), "http://a.example");
    EXPECT_EQ(addresses.TesselAdsPrivacyUrl(), "https://b.example/p");
    // A placeholder that occurs twice is filled both times, and the text around it is kept.
    EXPECT_EQ(addresses.FillIn("{AdmobPrivacyUrl} {TesselAdsPrivacyUrl} {AdmobPrivacyUrl}!"),
              "http://a.example https://b.example/p http://a.example!");
    EXPECT_EQ(addresses.FillIn("no links"), "no links");
}

TEST(PrivacyPolicyAddressesTest, AFaultySettingsFileIsRejectedNamingTheFault) {
    // Each row has a single fault: a wrong top-level type, a missing member, a scheme other than
    // http(s), a value that is not a string, or a member that is not known.
    const struct {
        const char* json;
        const char* fault;
    } cases[] = {
        {"[]", "expected an object"},
        {R"({"AdmobPrivacyUrl": "https://a.example"})", "no TesselAdsPrivacyUrl"},
        {R"({"TesselAdsPrivacyUrl": "https://b.example"})", "no AdmobPrivacyUrl"},
        {R"({"AdmobPrivacyUrl": "ftp://a", "TesselAdsPrivacyUrl": "https://b"})",
         "AdmobPrivacyUrl is not an http(s) address"},
        {R"({"AdmobPrivacyUrl": "https://a", "TesselAdsPrivacyUrl": 7})",
         "TesselAdsPrivacyUrl is not an http(s) address"},
        {R"({"AdmobPrivacyUrl": "https://a", "TesselAdsPrivacyUrl": "https://b", "X": ""})",
         "unknown member \"X\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            PrivacyPolicyAddresses::Parse(c.json, "privacy.json");
            // This is reached only when Parse does not throw. The failure is not fatal, so the
            // remaining rows are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr("privacy.json: "));
            EXPECT_THAT(error.what(), HasSubstr(c.fault));
        }
    }
}

}  // namespace
}  // namespace pages::privacy_policy
