/*
 * Checks an item's page against a test server: its gallery, description, header, buttons and the
 * download flow with its ads. A test describes the item's files with Files, registers them with
 * Record, shows the page with Open and runs frames through RunUntil until the downloads have
 * arrived. Where nothing should happen, a fixed number of frames gives it room to go wrong. Page
 * and test share the item's loaders, so a test can hold one to watch a transfer after the page has
 * closed. Pages opened one after another reuse the same elements, which is why several tests open
 * a second page to look for leftovers of the first.
 */
#include "pages/addon_page/addon_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads/admob/admob_controller.h"
#include "ads/admob/inter_ad.h"
#include "ads/admob/video_ad.h"
#include "ads/native/native_containers_pool.h"
#include "app/page_texts.h"
#include "catalogue/bucket_data.h"
#include "catalogue/folder_to_save.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "loaders/cache_limit.h"
#include "pages/addons_list/browse_test_fixture.h"
#include "pages/dialogue_box/dialogue_box.h"
#include "pages/message_box/message_box.h"
#include "pages/open_mod/open_mod_page.h"
#include "platform/ads_sdk/full_screen_ad_view.h"
#include "platform/shell/system_message_box.h"
#include "support/picture_files.h"
#include "widgets/page_style.h"

namespace pages::addon_page {
namespace {

using catalogue::RewardAdType;
using localization::LanguageId;
using testing::ItemFiles;

// The scene is left to the constructors of the derived fixtures, because the video tests need
// another set of ad networks. The helpers use Main() and so belong after BuildScene.
class AddonPageFixture : public testing::BrowseTestFixture {
protected:
    // As a card's tap does it; the page slides in before the test goes on.
    std::shared_ptr<AddonPage> Open(catalogue::AddonPageData& item) {
        // The page gets its data before it is shown, so loading is under way while it slides in.
        // The returned pointer lets a test still ask IsDisposed once the page has closed.
        auto page = std::make_shared<AddonPage>(Main());
        page->SetData(item);
        Main().ShowPageLast(page);
        FinishAnimations();
        return page;
    }
    // The text fill stays empty until the description is downloaded and parsed. A description that
    // fails leaves it empty, and the wait then ends with false.
    bool RunUntilDescribed(const AddonPage& page) {
        return RunUntil([&] { return page.AddonTextFill().has_value(); });
    }
    bool RunUntilScreenshotsShown(const AddonPage& page) {
        // A hidden view or one without a sprite keeps this waiting. A gallery with no views passes
        // at once, so the number of views has to be checked separately.
        return RunUntil([&] {
            for (auto* image : page.ElementsContainer().Images()) {
                engine::ui::Image* picture = image->GetComponent<engine::ui::Image>();
                if (!image->Object().IsActiveSelf() || picture->Sprite() == nullptr) {
                    return false;
                }
            }
            return true;
        });
    }
    // This and the next two helpers read the element's own active flag, not its parents', so they
    // also answer for a page that has data but is not shown yet.
    static bool IsSpinnerShown(const AddonPage& page) {
        return page.ElementsContainer().DescriptionLoadingElement().Object().IsActiveSelf();
    }
    static bool IsDescriptionRetryShown(const AddonPage& page) {
        return page.ElementsContainer().DescriptionRetryButton().Object().IsActiveSelf();
    }
    static bool IsVersionsButtonShown(const AddonPage& page) {
        return page.ElementsContainer().SupportedVersionsButton().Object().IsActiveSelf();
    }
    // The description content's children in order, by kind: "text", "ad", "hidden ad".
    static std::vector<std::string> DescriptionOrder(const AddonPage& page) {
        // The order is what matters here: an ad belongs between two pieces of text. A destroyed
        // child can still be in the list and is skipped, and a child that is neither a text nor an
        // ad adds nothing.
        std::vector<std::string> order;
        auto& content = page.ElementsContainer().DescriptionScrollRect().Content()->Object();
        for (size_t i = 0; i < content.ChildCount(); ++i) {
            engine::scene::SceneObject& child = content.Child(i);
            if (child.IsDestroyed()) {
                continue;
            }
            if (child.GetComponent<localization::TextLocalization>() != nullptr) {
                order.push_back("text");
            } else if (child.GetComponent<ads::native::NativeComponentsContainer>() != nullptr) {
                // An ad container that is present but inactive is told apart, because the page
                // keeps one after the last piece of text.
                order.push_back(child.IsActiveSelf() ? "ad" : "hidden ad");
            }
        }
        return order;
    }

    // An ordinary item whose files are all there; tests change single fields of it. The slug
    // becomes part of the server routes, so different slugs keep the request counts of two items
    // apart.
    static ItemFiles Files(std::string slug) {
        ItemFiles files;
        files.slug = std::move(slug);
        files.description = "Fire Sword glows in the dark.";
        files.versions = "1.20 - 1.21";
        files.screenshotCount = 3;
        return files;
    }
};

class AddonPageTest : public AddonPageFixture {
protected:
    // No ad starts loading in this scene, so the download button finds none ready and the flow
    // goes on without one.
    AddonPageTest() { BuildScene(); }
};

TEST_F(AddonPageTest, ThePageFillsItsGalleryAndDescriptionAsTheFilesArrive) {
    catalogue::AddonPageData& item = Record(Files("fire-sword"), RewardAdType::InterAd);
    std::shared_ptr<AddonPage> page = Open(item);
    ASSERT_TRUE(RunUntilDescribed(*page));
    ASSERT_TRUE(RunUntilScreenshotsShown(*page));

    EXPECT_FALSE(IsSpinnerShown(*page));
    EXPECT_TRUE(IsVersionsButtonShown(*page));
    // The row is laid out again after the versions button appears, so the widths are read a frame
    // later.
    harness.RunFrame();
    const auto& versions = page->ElementsContainer().SupportedVersionsButton().Transform();
    const auto& reward = page->ElementsContainer().RewardButton().Transform();
    EXPECT_FLOAT_EQ(versions.Rect().width + widgets::PageStyle::Spacing + reward.Rect().width,
                    reward.Parent()->Rect().width)
        << "the two buttons share the row";
    ASSERT_EQ(page->ElementsContainer().Descriptions().size(), 1u);
    EXPECT_EQ(page->ElementsContainer().Descriptions()[0]->Text()->GetText(),
              "Fire Sword glows in the dark.");
    EXPECT_EQ(DescriptionOrder(*page), (std::vector<std::string>{"text", "hidden ad"}))
        << "a short description is one label and an ad kept hidden";
    ASSERT_EQ(page->ElementsContainer().Images().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto* view = page->ElementsContainer().Images()[static_cast<size_t>(i)];
        EXPECT_EQ(view->Object().Name(), "Screenshot_" + std::to_string(i));
        EXPECT_FALSE(view->IsLoadingState());
        // The views have to be children of the scrolled content, otherwise they would stay in
        // place while the gallery moves.
        EXPECT_EQ(view->Object().Parent(),
                  &page->ElementsContainer().ImagesScrollRect().ScrollRect()->Content()->Object());
    }
    // One stop for each picture, which paging moves between.
    EXPECT_EQ(page->ElementsContainer().ImagesScrollRect().ChildPositions().size(), 3u);
}

// The cache limit takes no file of an open page, however small it is; once the page has
// closed, its pictures go like any other.
TEST_F(AddonPageTest, TheCacheLimitTakesNoPictureOfAnOpenPage) {
    catalogue::AddonPageData& item = Record(Files("fire-sword"), RewardAdType::InterAd);
    // The second item supplies the writes that start an eviction, and its own files are held by
    // nothing once loaded.
    catalogue::AddonPageData& other = Record(Files("ice-bow"), RewardAdType::InterAd);
    std::shared_ptr<AddonPage> page = Open(item);
    ASSERT_TRUE(RunUntilDescribed(*page));
    ASSERT_TRUE(RunUntilScreenshotsShown(*page));
    const std::filesystem::path cache = catalogue::FolderToSave::FolderPath();
    auto isCached = [&](std::string_view key) { return std::filesystem::exists(cache / key); };
    auto& limit = loaders::CacheLimit::For(cache);
    // Smaller than any picture: every file that nothing holds goes after the next write.
    loaders::CacheLimit::SetLimitOverride(1);
    // Eviction follows a write and ends later than the load, so both are waited for before a test
    // looks at the disk. A failed ASSERT in here leaves only this lambda, and the test goes on.
    auto load = [&](const std::shared_ptr<loaders::IFileLoader>& loader) {
        auto loading = loader->Load();
        ASSERT_TRUE(RunUntil([&] { return loading.IsDone(); }));
        ASSERT_TRUE(RunUntil([&] { return !limit.IsEvicting(); }));
    };
    for (int i = 0; i < 3; ++i) {
        load(other.ImageLoader(i));  // let go at once, as a page that closed
    }
    // The first picture is the one checked, because two more writes have followed since it was let
    // go.
    EXPECT_FALSE(isCached(other.Keys().ImageKeys[0]));
    for (std::string_view key : item.Keys().ImageKeys) {
        EXPECT_TRUE(isCached(key)) << key;
    }
    // The page holds the name and description files as well as the pictures.
    EXPECT_TRUE(isCached(*item.Keys().AddonNameFileKey));
    EXPECT_TRUE(isCached(*item.Keys().DescriptionKey));

    harness.PressBack();
    FinishAnimations();
    // Loaders may outlive the slide. While one is alive its file still counts as held, and the
    // eviction below would pass it over.
    ASSERT_TRUE(RunUntil([&] { return item.LiveLoaderCount() == 0; }));
    // Closing the page deletes nothing by itself; another write is needed to start an eviction.
    load(other.PreviewImageLoader());
    for (std::string_view key : item.Keys().ImageKeys) {
        EXPECT_FALSE(isCached(key)) << key;
    }
    // The limit is set through a static call, so it is taken back here rather than left at 1 for
    // whatever runs next.
    loaders::CacheLimit::SetLimitOverride(std::nullopt);
}

// Whatever the entry names, the page holds a few pictures: at most 32 views, the screenshots
// fetched as the gallery nears them, and those it leaves far behind let go (read again from
// the cache, not fetched again, when it comes back).
TEST_F(AddonPageTest, TheGalleryFetchesOnlyTheScreenshotsNearTheShownOneOf32AtMost) {
    ItemFiles files = Files("many");
    // Eight more than the page shows, so that the cap itself is tested.
    files.screenshotCount = 40;
    catalogue::AddonPageData& item = Record(files, RewardAdType::InterAd);
    std::shared_ptr<AddonPage> page = Open(item);
    const auto& views = page->ElementsContainer().Images();
    widgets::FixedScrollRect& gallery = page->ElementsContainer().ImagesScrollRect();
    const auto route = [](int i) { return "/v12/items/many/scr/" + std::to_string(i) + ".png"; };
    // A picture that is let go loses its sprite, so this tells release as well as arrival.
    const auto isShown = [&](int i) {
        return views[static_cast<size_t>(i)]->GetComponent<engine::ui::Image>()->Sprite() !=
               nullptr;
    };
    const auto shownOnes = [&] {
        std::vector<int> shown;
        for (int i = 0; i < static_cast<int>(views.size()); ++i) {
            if (isShown(i)) {
                shown.push_back(i);
            }
        }
        return shown;
    };
    ASSERT_EQ(views.size(), 32u);
    ASSERT_TRUE(RunUntil([&] { return isShown(0) && isShown(1) && isShown(2); }));
    harness.RunFrames(5);  // room for a fetch that should not start
    // The gallery stands at 0 and fetches two pictures ahead, so 3 is the first one that must not
    // be asked for.
    EXPECT_EQ(shownOnes(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(server.RequestCount(route(3)), 0u);
    // The positions exist for all 32 views before their pictures have come, so the gallery can be
    // moved to one that is not loaded.
    EXPECT_EQ(gallery.ChildPositions().size(), 32u);

    // Pictures up to two away are fetched. At 6 that means 4 to 8, while 2 is four away and is let
    // go.
    gallery.SetChildWithLerp(6);
    ASSERT_TRUE(RunUntil([&] {
        return shownOnes() == std::vector<int>{4, 5, 6, 7, 8};
    })) << "4 to 8 come, 0 to 2 go; shown: "
        << ::testing::PrintToString(shownOnes());
    // A view whose picture was let go returns to its loading state instead of staying blank.
    EXPECT_TRUE(views[0]->IsLoadingState());
    EXPECT_EQ(server.RequestCount(route(9)), 0u);

    // Letting go starts further out than fetching. At 3 the fetched range is 1 to 5; 6 is three
    // away and stays, while 7 and 8 are four and five away and go. A small step back and forth
    // therefore does not drop a picture and read it again.
    gallery.SetChildWithLerp(3);
    ASSERT_TRUE(RunUntil([&] { return shownOnes() == std::vector<int>{1, 2, 3, 4, 5, 6}; }))
        << "1 to 5 come, 4 to 6 stay, 7 and 8 go; shown: " << ::testing::PrintToString(shownOnes());
    // Pictures 1 and 2 were shown, let go and shown again, yet the server saw one request for
    // each.
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(server.RequestCount(route(i)), 1u) << "read from the cache again";
    }
    for (int i = 32; i < 40; ++i) {
        EXPECT_EQ(server.RequestCount(route(i)), 0u) << "beyond the 32 shown";
    }
}

// The texture that the view gets is the shrunk one: twice the pixels the view takes on screen.
TEST_F(AddonPageTest, ALargeScreenshotIsDecodedToTwiceTheViewsPixelSize) {
    catalogue::AddonPageData& item = Record(Files("large"), RewardAdType::InterAd);
    testing_support::PictureFiles::WritePng(root / "large.png", 4000, 2000);
    // Added after Record so that it replaces the small picture on this route; the other
    // screenshots keep theirs.
    server.AddBody("/v12/items/large/scr/0.png", ReadFile(root / "large.png"), "image/png");
    std::shared_ptr<AddonPage> page = Open(item);
    ASSERT_TRUE(RunUntilScreenshotsShown(*page));

    const auto* view = page->ElementsContainer().Images()[0];
    const float scale = engine::ui::Canvas::Of(view->Object())->ScaleFactor();
    // The needed width is in canvas units: the scale turns it into screen pixels, and two texture
    // pixels are wanted for each. For example, 300.25 units at a scale of 1.5 give 900.75, rounded
    // up to 901.
    const int boundWidth = static_cast<int>(std::ceil(view->neededWidth * scale * 2));
    ASSERT_LT(boundWidth, 4000) << "the test needs a picture larger than the bounds";
    const engine::render::TexturePtr& texture =
        view->GetComponent<engine::ui::Image>()->Sprite()->Texture();
    EXPECT_EQ(texture->Width(), boundWidth) << "as wide as the view allows, no wider";
    // The source is twice as wide as high, so the height is half the width. An odd width such as
    // 901 gives 450.5, hence the tolerance of one pixel.
    EXPECT_NEAR(texture->Height(), boundWidth / 2.0, 1) << "the proportions kept";
    // The bound is an upper limit, so a picture below it is not enlarged.
    EXPECT_EQ(page->ElementsContainer()
                  .Images()[1]
                  ->GetComponent<engine::ui::Image>()
                  ->Sprite()
                  ->Texture()
                  ->Width(),
              kPictureWidth)
        << "a small picture keeps its size";
}

TEST_F(AddonPageTest, AnEmptyOrMissingVersionsTextNeverShowsTheVersionsButton) {
    struct Case {
        const char* slug;
        // An empty text and no text at all are different inputs that must lead to the same page.
        std::optional<std::string> versions;
    };
    for (const Case& test : {Case{"empty", ""}, Case{"missing", std::nullopt}}) {
        SCOPED_TRACE(test.slug);
        ItemFiles files = Files(test.slug);
        files.versions = test.versions;
        catalogue::AddonPageData& item = Record(files, RewardAdType::InterAd);
        std::shared_ptr<AddonPage> page = Open(item);
        bool wasShown = false;
        // The condition also looks at the button on each pass. A button that appeared for a moment
        // and was hidden again would be missed by a check at the end.
        RunUntil([&] {
            wasShown = wasShown || IsVersionsButtonShown(*page);
            return page->AddonTextFill().has_value();
        });
        harness.RunFrame();
        EXPECT_FALSE(wasShown || IsVersionsButtonShown(*page));
        EXPECT_FALSE(IsSpinnerShown(*page));
        // The download button takes the whole row.
        const auto& reward = page->ElementsContainer().RewardButton().Transform();
        EXPECT_FLOAT_EQ(reward.Rect().width, reward.Parent()->Rect().width);
        // Closed here so that the next case starts from an empty stack.
        harness.PressBack();
        FinishAnimations();
    }
}

// No hole where the pictures would be: the preview picture stands in for the screenshots.
TEST_F(AddonPageTest, AnItemWithoutScreenshotsShowsItsPreviewInTheGallery) {
    // This page comes first to leave three views behind in the shared elements; the next page has
    // to reduce them to one.
    catalogue::AddonPageData& first = Record(Files("three"), RewardAdType::InterAd);
    std::shared_ptr<AddonPage> page = Open(first);
    ASSERT_TRUE(RunUntilScreenshotsShown(*page));
    harness.PressBack();
    FinishAnimations();

    ItemFiles files = Files("none");
    // Zero is the case under test: the gallery must fall back to the preview instead of having no
    // view.
    files.screenshotCount = 0;
    catalogue::AddonPageData& item = Record(files, RewardAdType::InterAd);
    page = Open(item);
    ASSERT_TRUE(RunUntilDescribed(*page));
    ASSERT_TRUE(RunUntilScreenshotsShown(*page));
    ASSERT_EQ(page->ElementsContainer().Images().size(), 1u);
    auto* view = page->ElementsContainer().Images()[0];
    // Asks about the parents too, so a gallery hidden as a whole would fail here.
    EXPECT_TRUE(view->Object().IsActiveInHierarchy());
    EXPECT_FALSE(view->IsLoadingState());
    EXPECT_NE(view->GetComponent<engine::ui::Image>()->Sprite(), nullptr);
    // The request shows that the picture came from the preview's route and was fetched once.
    EXPECT_EQ(server.RequestCount("/v12/items/none/preview.png"), 1u);
    EXPECT_EQ(page->ElementsContainer().ImagesScrollRect().ChildPositions().size(), 1u);
}

// The header names the item, cut with "…" on one line when the name is long, and the next
// item's page starts from the page's own title, not the last name.
TEST_F(AddonPageTest, TheTitleIsTheItemsNameEllipsised) {
    auto title = [](const AddonPage& page) -> engine::ui::Text& {
        return *page.ElementsContainer()
                    .Object()
                    .FindDeep("Title")
                    ->GetComponent<engine::ui::Text>();
    };
    ItemFiles longName = Files("long-name");
    longName.name = "The Very Long Name Of An Item That Cannot Fit The Header Of The Page";
    catalogue::AddonPageData& item = Record(longName, RewardAdType::InterAd);
    std::shared_ptr<AddonPage> page = Open(item);
    // The label keeps the full name as its text. The cut exists only in the laid-out lines, which
    // is why those are read separately below.
    ASSERT_TRUE(RunUntil([&] { return title(*page).GetText() == longName.name; }));
    harness.RunFrame();
    std::vector<std::string> lines = title(*page).Layout().LineTexts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LT(lines[0].size(), longName.name.size());
    EXPECT_TRUE(lines[0].ends_with("\u2026")) << lines[0];
    // The ellipsis takes three bytes in UTF-8. Taking them off must leave the beginning of the
    // name, which shows that the cut is at the end.
    EXPECT_TRUE(longName.name.starts_with(lines[0].substr(0, lines[0].size() - 3)));
    harness.PressBack();
    FinishAnimations();

    ItemFiles held = Files("held-name");
    held.name = "Short";
    // With the name held back by the server, the title stays in its starting state long enough to
    // be read. The reused header could otherwise still carry the long name from the page before.
    held.isNameHeld = true;
    catalogue::AddonPageData& next = Record(held, RewardAdType::InterAd);
    page = Open(next);
    harness.RunFrame();
    EXPECT_EQ(title(*page).GetText(), "Details");
}

TEST_F(AddonPageTest, ReopeningReadsTheCachedFilesWithoutDownloadsOrLoadingStates) {
    ItemFiles files = Files("cached");
    catalogue::AddonPageData& item = Record(files, RewardAdType::InterAd);
    std::shared_ptr<AddonPage> page = Open(item);
    ASSERT_TRUE(RunUntilDescribed(*page));
    ASSERT_TRUE(RunUntilScreenshotsShown(*page));
    harness.PressBack();
    FinishAnimations();
    const std::string descriptionRoute = "/v12/items/cached/description.json";
    const std::string screenshotRoute = "/v12/items/cached/scr/0.png";
    // The count after the first visit. The same count after the second one proves that the files
    // came from the cache.
    ASSERT_EQ(server.RequestCount(descriptionRoute), 1u);

    // Built by hand instead of through Open, so that the state between SetData and the slide can
    // be looked at.
    page = std::make_shared<AddonPage>(Main());
    page->SetData(item);
    // Until the read ends: the spinner as while downloading, no versions button yet. On a busy
    // machine the worker may have ended the read before SetData returned.
    if (!page->AddonTextFill().has_value()) {
        EXPECT_TRUE(IsSpinnerShown(*page));
        EXPECT_FALSE(IsVersionsButtonShown(*page));
    }
    // Checked before any frame has run: a view whose file is cached must not start in its loading
    // state, even though its picture is not read yet.
    for (auto* view : page->ElementsContainer().Images()) {
        EXPECT_FALSE(view->IsLoadingState());
    }
    Main().ShowPageLast(page);
    bool wasLoading = false;
    // The wait also records whether a view enters its loading state on the way, since such a flash
    // would be over by the end.
    ASSERT_TRUE(RunUntil([&] {
        for (auto* view : page->ElementsContainer().Images()) {
            wasLoading = wasLoading || view->IsLoadingState();
        }
        return page->AddonTextFill().has_value();
    }));
    ASSERT_TRUE(RunUntilScreenshotsShown(*page));
    EXPECT_FALSE(wasLoading);
    EXPECT_FALSE(IsSpinnerShown(*page));
    EXPECT_TRUE(IsVersionsButtonShown(*page));
    EXPECT_EQ(server.RequestCount(descriptionRoute), 1u);
    EXPECT_EQ(server.RequestCount(screenshotRoute), 1u);
}

TEST_F(AddonPageTest, TheNextItemOpensOnItsFirstScreenshotWhereverTheLastOneWasLeft) {
    // The same count of screenshots: the gallery's content keeps its size between the items.
    catalogue::AddonPageData& first = Record(Files("left-on-third"), RewardAdType::InterAd);
    std::shared_ptr<AddonPage> page = Open(first);
    ASSERT_TRUE(RunUntilScreenshotsShown(*page));
    widgets::FixedScrollRect& gallery = page->ElementsContainer().ImagesScrollRect();
    engine::scene::RectTransform& content = *gallery.ScrollRect()->Content();
    // Two calls in a row, with no frame between them: the second counts on from the first one's
    // target, so the gallery goes from 0 through 1 to 2.
    gallery.NextImage();
    gallery.NextImage();
    ASSERT_TRUE(RunUntil([&] { return !gallery.IsGliding(); }));
    ASSERT_EQ(gallery.NowChild(), 2);
    // Makes sure the content really stands at the third picture; without that, the check for a
    // leftover position below would prove nothing.
    ASSERT_EQ(content.AnchoredPosition(), gallery.ChildPositions()[2]);
    harness.PressBack();
    FinishAnimations();

    catalogue::AddonPageData& next = Record(Files("next"), RewardAdType::InterAd);
    page = Open(next);
    // The test depends on this reuse, because a new gallery would start at its first picture
    // anyway.
    ASSERT_EQ(&page->ElementsContainer().ImagesScrollRect(), &gallery) << "the reused container";
    ASSERT_TRUE(RunUntilScreenshotsShown(*page));
    // Frames for the layout, and for any late move that would shift the content again.
    harness.RunFrames(2);
    EXPECT_EQ(gallery.NowChild(), 0);
    ASSERT_EQ(gallery.ChildPositions().size(), 3u);
    // The index and the position are separate states. The index could be 0 while the content still
    // stood where the last page left it.
    EXPECT_EQ(content.AnchoredPosition(), gallery.ChildPositions()[0]) << "the first picture shows";
    // The next step must count from the reset index and lead to 1.
    gallery.NextImage();
    ASSERT_TRUE(RunUntil([&] { return !gallery.IsGliding(); }));
    EXPECT_EQ(content.AnchoredPosition(), gallery.ChildPositions()[1]);
}

// Back, then the same item again while the closing page still slides out: the new page must
// not be left waiting on the transfer that the old one cancels when its slide ends.
TEST_F(AddonPageTest, ReopeningTheItemWhileItsPageSlidesOutStillShowsEveryScreenshot) {
    ItemFiles files = Files("reopened");
    // A held answer keeps the transfer open until Release, so the test decides when it ends.
    files.isScreenshotHeld = true;
    catalogue::AddonPageData& item = Record(files, RewardAdType::InterAd);
    std::shared_ptr<AddonPage> page = Open(item);
    // Closing the page before the request has reached the server would leave no open transfer for
    // the old page to cancel.
    ASSERT_TRUE(server.WaitForRequest("/v12/items/reopened/scr/1.png", std::chrono::seconds(5)));

    harness.PressBack();
    // Two frames start the slide without ending it. FinishAnimations here would dispose of the old
    // page before the new one exists.
    harness.RunFrames(2);
    ASSERT_FALSE(page->IsDisposed()) << "the old page is still sliding out";
    std::shared_ptr<AddonPage> again = std::make_shared<AddonPage>(Main());
    // From here both pages want the same files, and the old one will cancel its transfers when its
    // slide ends in FinishAnimations below.
    again->SetData(item);
    Main().ShowPageLast(again);
    FinishAnimations();
    ASSERT_TRUE(page->IsDisposed());
    // Released after the old page is gone. Answers sent earlier could complete the transfers
    // before the cancel, and the case would not arise.
    for (int i = 0; i < files.screenshotCount; ++i) {
        server.Release("/v12/items/reopened/scr/" + std::to_string(i) + ".png");
    }
    ASSERT_TRUE(RunUntilScreenshotsShown(*again));
    EXPECT_TRUE(RunUntilDescribed(*again));
    EXPECT_FALSE(again->ElementsContainer().Images()[1]->IsLoadingState());
}

TEST_F(AddonPageTest, ClosingThePageCancelsItsDownloadsAndReopeningStartsThemAgain) {
    ItemFiles files = Files("slow");
    files.isScreenshotHeld = true;
    catalogue::AddonPageData& item = Record(files, RewardAdType::InterAd);
    // Holding the loaders keeps them observable after the page has let go of them.
    std::vector<std::shared_ptr<loaders::IFileLoader>> images;
    for (int32_t i = 0; i < item.ImagesCount(); ++i) {
        images.push_back(item.ImageLoader(i));
    }
    std::shared_ptr<AddonPage> page = Open(item);
    const std::string route = "/v12/items/slow/scr/1.png";
    ASSERT_TRUE(server.WaitForRequest(route, std::chrono::seconds(5)));
    // Shows that there is a transfer to cancel; otherwise the checks after closing would pass for
    // no reason.
    ASSERT_TRUE(images[1]->IsLoading());
    EXPECT_TRUE(page->ElementsContainer().Images()[1]->IsLoadingState());

    harness.PressBack();
    FinishAnimations();
    ASSERT_TRUE(page->IsDisposed());
    // Aborted transfers end once their temporary files are gone (a worker deletes them).
    EXPECT_TRUE(RunUntil([&] {
        for (const auto& loader : images) {
            if (loader->IsLoading()) {
                return false;
            }
        }
        return true;
    }));
    // An aborted transfer must not count as a loaded image, or the next page would take it for a
    // cached file.
    EXPECT_FALSE(item.IsImageLoaded(1));
    server.Release(route);

    server.AddBody(route, pictureBytes, "image/png");
    page = Open(item);
    ASSERT_TRUE(RunUntil([&] { return item.IsImageLoaded(1); }));
    // One request was cancelled with the first page, and one was made by the second.
    EXPECT_EQ(server.RequestCount(route), 2u);
}

// The page's steps hold it weakly: a closed page that nobody keeps goes at once, while its
// screenshot steps still wait, and they end later without touching it.
TEST_F(AddonPageTest, AClosedPageLetGoWhileItsScreenshotsWaitGoesAndTheItemOpensAgain) {
    ItemFiles files = Files("let-go");
    files.isScreenshotHeld = true;
    catalogue::AddonPageData& item = Record(files, RewardAdType::InterAd);
    std::shared_ptr<AddonPage> page = Open(item);
    ASSERT_TRUE(server.WaitForRequest("/v12/items/let-go/scr/1.png", std::chrono::seconds(5)));
    ASSERT_TRUE(item.ImageLoader(1)->IsLoading());

    harness.PressBack();
    FinishAnimations();
    // The weak pointer is taken before the test gives up its own. After the reset, a waiting step
    // that owned the page would be the one thing keeping it alive.
    std::weak_ptr<AddonPage> closed = page;
    page.reset();
    EXPECT_TRUE(closed.expired()) << "its waiting steps do not keep it";
    // The waiting steps now get their answers with the page already destroyed, so a step that used
    // the page without checking would show itself here.
    for (int i = 0; i < files.screenshotCount; ++i) {
        server.Release("/v12/items/let-go/scr/" + std::to_string(i) + ".png");
    }
    ASSERT_TRUE(RunUntil([&] {
        for (int32_t i = 0; i < item.ImagesCount(); ++i) {
            if (item.ImageLoader(i)->IsLoading()) {
                return false;
            }
        }
        return true;
    }));
    harness.RunFrames(5);  // room for a step that would still run

    // The abandoned transfers must not leave the item unable to load, so a new page has to show
    // everything.
    page = Open(item);
    EXPECT_TRUE(RunUntilScreenshotsShown(*page));
    EXPECT_TRUE(RunUntilDescribed(*page));
}

TEST_F(AddonPageTest, ADescriptionOrScreenshotThatCannotBeHadShowsARetryAndThePageWorks) {
    struct Case {
        const char* slug;
        // A refused description is fetched again and again (with pauses) until the page closes;
        // a broken one is downloaded and then fails to parse.
        bool isRefused;
    };
    for (const Case& test :
         {Case{"description-refused", true}, Case{"description-broken", false}}) {
        SCOPED_TRACE(test.slug);
        catalogue::AddonPageData& item = Record(Files(test.slug), RewardAdType::InterAd);
        // Held by the test to see whether the fetching goes on, both while the page is open and
        // after it has closed.
        std::shared_ptr<loaders::IFileLoader> description = item.AddonTextFillLoader();
        const std::string folder = std::string("/v12/items/") + test.slug;
        const std::string descriptionRoute = folder + "/description.json";
        // The two failures end differently: 404 never yields a file, while the cut-off JSON
        // arrives whole as a download and fails when it is read.
        if (test.isRefused) {
            server.AddStatus(descriptionRoute, 404);
        } else {
            server.AddBody(descriptionRoute, R"({"Description": [{"Langu)");
        }
        // The transfer succeeds and the decoding fails, so this screenshot is refused after its
        // download.
        server.AddBody(folder + "/scr/1.png", "not a picture", "image/png");
        std::shared_ptr<AddonPage> page = Open(item);
        const auto& views = page->ElementsContainer().Images();
        // Waits for the complete outcome, including the two good screenshots, so that the checks
        // below do not meet a page halfway through.
        ASSERT_TRUE(RunUntil([&] {
            // A broken description is dropped from the cache once its read has failed.
            return server.RequestCount(descriptionRoute) >= 1 &&
                   (test.isRefused ||
                    log.CountContaining(engine::core::LogLevel::Error,
                                        "description.json cannot be shown") == 1) &&
                   log.CountContaining(engine::core::LogLevel::Error,
                                       "scr/1.png cannot be shown") == 1 &&
                   !views[0]->IsLoadingState() && !views[2]->IsLoadingState();
        }));
        harness.RunFrames(5);  // room for a read that would still change something

        EXPECT_FALSE(page->AddonTextFill().has_value());
        ASSERT_TRUE(RunUntil([&] { return IsDescriptionRetryShown(*page); }));
        EXPECT_FALSE(IsSpinnerShown(*page)) << "no spinner for ever";
        EXPECT_FALSE(IsVersionsButtonShown(*page));
        // No label is made for a description that could not be read, so no empty text is left in
        // the content.
        EXPECT_TRUE(page->ElementsContainer().Descriptions().empty());
        EXPECT_TRUE(views[1]->IsLoadingState()) << "downloaded but unreadable";
        EXPECT_TRUE(views[1]->IsRetryState()) << "shown as a picture to tap, not a spinner";
        EXPECT_FALSE(item.IsImageLoaded(1)) << "dropped from the cache, to be fetched again";
        // Each file that was had but cannot be shown leaves one error entry naming it.
        using engine::core::LogLevel;
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "description.json cannot be shown"),
                  test.isRefused ? 0u : 1u);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "scr/1.png cannot be shown"), 1u);
        // The counts are exact, so the entries of this case must not reach the next one.
        log.Clear();
        // The refused description is still loading because its loader keeps asking, pauses
        // included. The broken one has ended.
        EXPECT_EQ(description->IsLoading(), test.isRefused);
        // A tap asks again at once (during the refused one's pause, or anew after the broken
        // one was dropped) and shows what the server has now.
        server.AddBody(descriptionRoute,
                       R"({"Description": [{"Language": 10, "Item": "Back again."}]})");
        // The new body is in place before the tap, because the tap asks at once. Its language
        // number 10 is English.
        ASSERT_TRUE(harness.TapObject("DescriptionRetryButton"));
        EXPECT_TRUE(IsSpinnerShown(*page));
        ASSERT_TRUE(RunUntilDescribed(*page));
        EXPECT_FALSE(IsDescriptionRetryShown(*page));
        EXPECT_EQ(page->ElementsContainer().Descriptions().size(), 1u);
        // The download goes on as for any item, and back still closes the page.
        ASSERT_TRUE(harness.TapObject("RewardButton"));
        // The server is asked first.
        ASSERT_TRUE(RunUntil([] { return Top<open_mod::OpenModPage>() != nullptr; }));
        // The first back closes OpenModPage, the second closes the item's page.
        harness.PressBack();
        FinishAnimations();
        harness.PressBack();
        FinishAnimations();
        EXPECT_TRUE(page->IsDisposed());
        EXPECT_TRUE(Main().IsEmpty());
        EXPECT_TRUE(RunUntil([&] { return !description->IsLoading(); }))
            << "closing ends the fetching";
    }
}

// A screenshot that could not be had shows the retry picture instead of a spinner: offline (the
// loader waits to ask again by itself) a tap asks at once; a file that could not be read is
// fetched again on the tap.
TEST_F(AddonPageTest, AScreenshotThatFailedShowsTheRetryPictureAndATapLoadsItAgain) {
    struct Case {
        const char* slug;
        bool isUnreadable;
    };
    for (const Case& test : {Case{"screenshot-offline", false}, Case{"screenshot-broken", true}}) {
        SCOPED_TRACE(test.slug);
        catalogue::AddonPageData& item = Record(Files(test.slug), RewardAdType::InterAd);
        const std::string route = std::string("/v12/items/") + test.slug + "/scr/0.png";
        if (test.isUnreadable) {
            // The download succeeds and its content cannot be decoded, unlike the 503 below, where
            // no file arrives.
            server.AddBody(route, "not a picture", "image/png");
        } else {
            server.AddStatus(route, 503);
        }
        std::shared_ptr<AddonPage> page = Open(item);
        widgets::ImageControllerWithLoadingElement& view = *page->ElementsContainer().Images()[0];
        ASSERT_TRUE(RunUntil([&] { return view.IsRetryState(); }));
        EXPECT_FALSE(view.loadingElement->Object().IsActiveSelf()) << "no spinner for ever";
        // The retry button must be visible together with its parents to be tapped, so the whole
        // hierarchy is asked.
        EXPECT_TRUE(view.retryButton->Object().IsActiveInHierarchy());
        EXPECT_EQ(view.GetComponent<engine::ui::Image>()->Sprite(), nullptr);

        // Replaced before the tap, so that the one request made by the tap gets a good picture.
        server.AddBody(route, pictureBytes, "image/png");
        // The offline loader may have asked several times by now, so the count is taken just
        // before the tap and not assumed to be 1.
        const size_t asked = server.RequestCount(route);
        ASSERT_TRUE(harness.TapObject("RetryButton"));
        // The state changes with the tap itself, before the server has answered.
        EXPECT_FALSE(view.IsRetryState());
        // Asked before any pause could have ended: no frame runs, so no virtual time passes,
        // while this waits for the request.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Real time is used because virtual time stands still here. The deadline turns a missing
        // request into a failed check below instead of an endless loop.
        while (server.RequestCount(route) == asked && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(server.RequestCount(route), asked + 1);
        ASSERT_TRUE(
            RunUntil([&] { return view.GetComponent<engine::ui::Image>()->Sprite() != nullptr; }));
        EXPECT_FALSE(view.IsRetryState());
        EXPECT_FALSE(view.retryButton->Object().IsActiveSelf());
        harness.PressBack();
        FinishAnimations();
        // The failures of this case were expected; they are dropped so that the next case starts
        // with an empty log and no reports.
        log.Clear();
        reports.Clear();
    }
}

TEST_F(AddonPageTest, ALongDescriptionIsCutWithAnAdBetweenThePieces) {
    // 3164 code units: three pieces (the last one empty), cut after the second and the fourth
    // line break.
    std::string paragraph(790, 'a');
    ItemFiles files = Files("long");
    // The paragraphs follow the short description from Files, so the first piece starts with that
    // sentence. Each ends in a line break, which is where a cut may fall.
    for (int i = 0; i < 4; ++i) {
        files.description += paragraph + "\n";
    }
    catalogue::AddonPageData& item = Record(files, RewardAdType::InterAd);
    std::shared_ptr<AddonPage> page = Open(item);
    ASSERT_TRUE(RunUntilDescribed(*page));
    // An ad follows each piece, and the one after the last piece stays hidden, as it does for a
    // short description.
    EXPECT_EQ(DescriptionOrder(*page),
              (std::vector<std::string>{"text", "ad", "text", "ad", "text", "hidden ad"}));
    std::string joined;
    for (auto* label : page->ElementsContainer().Descriptions()) {
        joined += label->Text()->GetText();
    }
    // Joining the pieces must give the text back unchanged, so a cut may not swallow the line
    // break it falls on.
    EXPECT_EQ(joined, files.description);
    EXPECT_EQ(page->ElementsContainer().Natives().size(), 3u);

    harness.PressBack();
    FinishAnimations();
    // The hidden container counts too: three were taken and three are free again after closing.
    EXPECT_EQ(ads::native::NativeContainersPool::Pool()->FreeCount(), 3u) << "ads given back";
}

TEST_F(AddonPageTest, TheVersionsButtonShowsThePrefixedVersionsInTheCurrentLanguage) {
    // Set before the page opens, so the message box is built with Russian as the current language.
    localization::NowLanguage::Instance().SetLanguage(LanguageId::Russian);
    catalogue::AddonPageData& item = Record(Files("versions"), RewardAdType::InterAd);
    std::shared_ptr<AddonPage> page = Open(item);
    ASSERT_TRUE(RunUntilDescribed(*page));
    ASSERT_TRUE(harness.TapObject("SupportedVersionsButton"));
    // The box goes on the page's own stack, not on the main one, so the page stays the last page
    // there.
    auto* box = dynamic_cast<message_box::MessageBox*>(page->LocalPageStack().LastPage());
    ASSERT_NE(box, nullptr);
    // The range never breaks at its dash.
    EXPECT_EQ(box->Text().Text()->GetText(), "Поддерживаемые версии: 1.20\u00A0-\u00A01.21");
    EXPECT_EQ(Main().LastPage(), page.get()) << "a popup of the page";
    // Back reaches the popup first; the page below it stays open.
    harness.PressBack();
    EXPECT_TRUE(page->LocalPageStack().IsEmpty());
    EXPECT_EQ(Main().LastPage(), page.get());
}

TEST_F(AddonPageTest, AVersionRangeIsJoinedAroundItsDashOnly) {
    const std::string prefix = "Supported versions: ";
    struct Case {
        const char* versions;
        const char* shown;
    };
    // In these cases a dash is joined when it has a space and a version on both sides, be it a
    // hyphen or an en dash. "1.20 - 1.21" gets two no-break spaces, "1.20-1.21" has no space to
    // replace, and "1.20 -" has nothing after its dash. The space after a comma stays ordinary, so
    // a list can still wrap there.
    for (const Case& test : {
             Case{"1.20 - 1.21", "1.20\u00A0-\u00A01.21"},
             Case{"1.16 - 1.18, 1.19 \u2013 1.21",
                  "1.16\u00A0-\u00A01.18, 1.19\u00A0\u2013\u00A01.21"},
             Case{"1.20-1.21", "1.20-1.21"},
             Case{"1.19, 1.20", "1.19, 1.20"},
             Case{"1.20 -", "1.20 -"},
         }) {
        // The first entry is the English text, which is why the English prefix is put before the
        // expected versions.
        EXPECT_EQ(AddonPage::GetLocalizedVersions(test.versions)[0].Item, prefix + test.shown)
            << test.versions;
    }
}

TEST_F(AddonPageTest, EachPrefixEndsInAColonAndASpaceBeforeTheVersions) {
    std::vector<localization::LocalizedString> texts = AddonPage::GetLocalizedVersions("1.19");
    // The order is part of the check. The list has more languages than the four a user can select.
    const std::vector<std::pair<LanguageId, std::string>> expected = {
        {LanguageId::English, "Supported versions: 1.19"},
        {LanguageId::Russian, "Поддерживаемые версии: 1.19"},
        {LanguageId::French, "Versions prises en charge: 1.19"},
        {LanguageId::German, "Unterstützte Versionen: 1.19"},
        {LanguageId::Indonesian, "Versi yang didukung: 1.19"},
        {LanguageId::Portuguese, "Versões suportadas: 1.19"},
        {LanguageId::Polish, "Obsługiwane wersje: 1.19"},
        {LanguageId::Spanish, "Versiones soportadas: 1.19"},
    };
    // Must stop the test on a mismatch, because the loop below reads both lists with one index.
    ASSERT_EQ(texts.size(), expected.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].Language, expected[i].first);
        EXPECT_EQ(texts[i].Item, expected[i].second);
    }
}

TEST_F(AddonPageTest, ATapOnTheVersionsButtonBeforeTheDescriptionIsKnownDoesNothing) {
    ItemFiles files = Files("unknown");
    catalogue::AddonPageData& item = Record(files, RewardAdType::InterAd);
    // The held answer keeps the description unknown while the click is raised.
    server.AddHeldBody("/v12/items/unknown/description.json", "{}");
    std::shared_ptr<AddonPage> page = Open(item);
    // Raised directly, since the button is hidden until the versions are known and a tap could not
    // reach it.
    page->OnSupportedVersionsButtonClick.Raise();
    EXPECT_TRUE(page->LocalPageStack().IsEmpty());
    // Lets the waiting request end before the fixture is taken down.
    server.Release("/v12/items/unknown/description.json");
}

TEST_F(AddonPageTest, TheInterstitialFlowOpensTheOpenModPageWhateverTheAdSays) {
    catalogue::AddonPageData& item = Record(Files("inter"), RewardAdType::InterAd);
    // Held by the test too: the page and the test share the item's one loader.
    std::shared_ptr<loaders::IFileLoader> addon = item.AddonLoader();
    std::shared_ptr<AddonPage> page = Open(item);
    ASSERT_TRUE(harness.TapObject("RewardButton"));  // no ad is ready: NotReady
    // The content server is asked before the page opens, so it appears some frames after the tap.
    ASSERT_TRUE(RunUntil([] { return Top<open_mod::OpenModPage>() != nullptr; }));
    auto* openMod = Top<open_mod::OpenModPage>();
    ASSERT_NE(openMod, nullptr);
    // The same loader means that OpenModPage follows the item's own download and does not start a
    // second one.
    EXPECT_EQ(openMod->AddonLoader(), addon.get());
    // Both states are right, since a small file may have arrived already.
    EXPECT_TRUE(addon->IsLoading() || addon->IsLoaded());
    ASSERT_TRUE(RunUntil([&] { return addon->IsLoaded(); }));
}

TEST_F(AddonPageTest, TheRewardedFlowAsksFirstNoStaysYesOpensTheOpenModPage) {
    catalogue::AddonPageData& item = Record(Files("reward"), RewardAdType::RewardAd);
    // Held by the test too: the page and the test share the item's one loader.
    std::shared_ptr<loaders::IFileLoader> addon = item.AddonLoader();
    std::shared_ptr<AddonPage> page = Open(item);
    ASSERT_TRUE(harness.TapObject("RewardButton"));
    ASSERT_TRUE(RunUntil([&] { return !page->LocalPageStack().IsEmpty(); }));
    auto* question = dynamic_cast<dialogue_box::DialogueBox*>(page->LocalPageStack().LastPage());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Text().Text()->GetText(), "Watch a short video to start the download?");
    // The box finishes its animation before its buttons are tapped.
    FinishAnimations();
    ASSERT_TRUE(harness.TapObject("NoButton"));
    FinishAnimations();
    EXPECT_TRUE(page->LocalPageStack().IsEmpty());
    EXPECT_EQ(Main().LastPage(), page.get());
    // The answer no must leave nothing running, and the page must take input again for the next
    // tap.
    EXPECT_FALSE(addon->IsLoading());
    EXPECT_TRUE(page->IsTakingInput());

    ASSERT_TRUE(harness.TapObject("RewardButton"));
    ASSERT_TRUE(RunUntil([&] { return !page->LocalPageStack().IsEmpty(); }));
    FinishAnimations();
    ASSERT_TRUE(harness.TapObject("YesButton"));  // no video is ready: the download goes on
    // No wait is needed here: the server was asked before the question appeared, and with no video
    // ready the tap opens the page at once.
    auto* openMod = Top<open_mod::OpenModPage>();
    ASSERT_NE(openMod, nullptr);
    EXPECT_TRUE(page->LocalPageStack().IsEmpty());
    EXPECT_EQ(openMod->AddonLoader(), addon.get());
}

TEST_F(AddonPageTest, AnUnknownRewardAdTypeIsRefused) {
    // The cast makes a value that belongs to neither of the two flows.
    catalogue::AddonPageData& item = Record(Files("odd"), static_cast<RewardAdType>(2));
    auto page = std::make_shared<AddonPage>(Main());
    // Caught by hand instead of with EXPECT_THROW so that the message can be compared as well.
    try {
        page->SetData(item);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Unknown RewardAdType");
    }
    // This page was not put on a stack, so nothing else would dispose of it.
    page->Dispose();
}

class AddonPageVideoTest : public AddonPageFixture {
protected:
    AddonPageVideoTest() {
        BuildScene(FirstNetworkOnly());
        // Loading takes time, so the tests wait for the ads they need before they tap.
        adsController->StartLoadingAds();
    }

    // Download, yes, and the first network's rewarded video up.
    void StartVideo() {
        // With no video loaded, the answer yes would go straight to the download. A failed ASSERT
        // here ends this helper but not the test that called it.
        ASSERT_TRUE(
            RunUntil([&] { return adsController->AdmobController().VideoAd().IsLoaded(); }));
        ASSERT_TRUE(harness.TapObject("RewardButton"));
        // The question appears after the server has answered, not in the frame of the tap.
        ASSERT_TRUE(RunUntil([] { return Find("YesButton") != nullptr; }));
        FinishAnimations();
        ASSERT_TRUE(harness.TapObject("YesButton"));
        ASSERT_TRUE(RunUntil([] { return Find(CloseButton()) != nullptr; }));
    }
    // The button also serves as the sign that a full-screen ad is up: finding it means an ad is
    // shown.
    static std::string_view CloseButton() {
        return platform::ads_sdk::FullScreenAdView::CloseButtonName;
    }
};

TEST_F(AddonPageVideoTest, AVideoClosedBeforeItsRewardOpensNothingAndTheNextTapAsksAgain) {
    catalogue::AddonPageData& item = Record(Files("video"), RewardAdType::RewardAd);
    // Held by the test too: the page and the test share the item's one loader.
    std::shared_ptr<loaders::IFileLoader> addon = item.AddonLoader();
    std::shared_ptr<AddonPage> page = Open(item);
    StartVideo();
    harness.RunFrames(30);  // half a second of a five-second video
    ASSERT_TRUE(harness.TapObject(CloseButton()));
    // The condition cannot become true, so the whole allowance is used up, giving a download that
    // should not start the time to do so.
    RunUntil([] { return false; }, 30);
    EXPECT_EQ(Find(CloseButton()), nullptr);
    EXPECT_EQ(Main().LastPage(), page.get()) << "no reward, no download";
    EXPECT_FALSE(addon->IsLoading());
    EXPECT_FALSE(addon->IsLoaded());
    // It says why nothing happened.
    auto* why = dynamic_cast<message_box::MessageBox*>(page->LocalPageStack().LastPage());
    ASSERT_NE(why, nullptr);
    EXPECT_EQ(why->Text().Text()->GetText(), "Watch the whole video to download");
    FinishAnimations();
    harness.PressBack();
    FinishAnimations();
    EXPECT_TRUE(page->LocalPageStack().IsEmpty());

    // The earlier yes is not remembered: the question comes again before another video.
    ASSERT_TRUE(harness.TapObject("RewardButton"));
    ASSERT_TRUE(RunUntil([&] { return !page->LocalPageStack().IsEmpty(); }));
    EXPECT_NE(dynamic_cast<dialogue_box::DialogueBox*>(page->LocalPageStack().LastPage()), nullptr);
}

// Without an answer from the content server, the download shows the connection box at once and
// no ad (nor the question before a video).
class AddonPageOfflineTest : public AddonPageVideoTest,
                             public ::testing::WithParamInterface<RewardAdType> {};

TEST_P(AddonPageOfflineTest, TheDownloadShowsTheConnectionBoxAndNoAd) {
    // Both kinds of ad are ready before the tap. Otherwise the missing ad below could be explained
    // by there being none to show.
    ASSERT_TRUE(RunUntil([&] { return adsController->AdmobController().VideoAd().IsLoaded(); }));
    ASSERT_TRUE(RunUntil([&] { return adsController->AdmobController().InterAd().IsLoaded(); }));
    catalogue::AddonPageData& item = Record(Files("offline"), GetParam());
    std::shared_ptr<loaders::IFileLoader> addon = item.AddonLoader();
    std::shared_ptr<AddonPage> page = Open(item);
    // Nothing listens on port 1 of this machine: the connection is refused.
    catalogue::BucketData::SetBucketUrl("http://127.0.0.1:1");
    // The page was opened while the server still answered, so the refused connection first matters
    // for the download.
    ASSERT_TRUE(harness.TapObject("RewardButton"));
    ASSERT_TRUE(RunUntil([] { return !ShownMessages().empty(); }));
    // The whole list is compared, so a second message box would fail as well.
    EXPECT_EQ(ShownMessages(),
              std::vector<std::string>{app::PageTexts::Packaged("open_mod")
                                           .Text("ConnectionErrorMessage", LanguageId::English)});
    // Room for an ad or a question that came late.
    harness.RunFrames(5);
    EXPECT_EQ(Find(CloseButton()), nullptr) << "no ad";
    EXPECT_TRUE(page->LocalPageStack().IsEmpty()) << "no question";
    EXPECT_EQ(Main().LastPage(), page.get());
    EXPECT_FALSE(addon->IsLoading());
}

// Both flows have to ask the server before anything else, so the same test runs once for each.
INSTANTIATE_TEST_SUITE_P(BothFlows, AddonPageOfflineTest,
                         ::testing::Values(RewardAdType::InterAd, RewardAdType::RewardAd));

TEST_F(AddonPageVideoTest, AVideoWatchedToItsRewardOpensTheOpenModPage) {
    catalogue::AddonPageData& item = Record(Files("watched"), RewardAdType::RewardAd);
    // Held by the test too: the page and the test share the item's one loader.
    std::shared_ptr<loaders::IFileLoader> addon = item.AddonLoader();
    std::shared_ptr<AddonPage> page = Open(item);
    StartVideo();
    // Virtual time passes the video's full length by half a second: a five-second video gets 5.5
    // seconds, so the reward is earned before the close.
    harness.AdvanceTime(platform::ads_sdk::AdmobMobileAds::Settings().rewardedVideoSeconds + 0.5);
    ASSERT_TRUE(harness.TapObject(CloseButton()));
    // The flow goes on after the ad has been closed, so the page is waited for.
    ASSERT_TRUE(RunUntil([] { return Top<open_mod::OpenModPage>() != nullptr; }, 60));
    // The download that follows the reward uses the item's own loader, the one this test holds.
    EXPECT_EQ(Top<open_mod::OpenModPage>()->AddonLoader(), addon.get());
    EXPECT_TRUE(RunUntil([&] { return addon->IsLoaded(); }));
}

}  // namespace
}  // namespace pages::addon_page
