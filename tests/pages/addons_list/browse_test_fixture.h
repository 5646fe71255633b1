#pragma once

// The browsing pages on a headless engine with virtual time: page canvases, the pools and
// creators of the list, item, open-mod and popup pages (as the app's scene makes them), the
// native ad pool, the back-key controller and an ads controller whose two stand-in networks are
// off unless a test starts them. Folders live in a fresh temporary folder, stored settings in
// memory, and the content server is an in-process HTTP server on which each test serves the
// files of its items.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ads_controller.h"
#include "ads/general_ad_settings.h"
#include "app/canvas_creator.h"
#include "app/canvas_for_page.h"
#include "app/canvas_pool.h"
#include "app/page_stack.h"
#include "app/ui_base_page.h"
#include "app/ui_pages_controller.h"
#include "catalogue/addon_page_data.h"
#include "catalogue/addon_page_data_from_server.h"
#include "catalogue/addon_page_data_keys.h"
#include "catalogue/addon_page_data_storage.h"
#include "catalogue/bucket_data.h"
#include "engine/core/analytics_capture.h"
#include "engine/core/app_context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_system.h"
#include "localization/now_language.h"
#include "pages/addons_list/browse_pages_scene.h"
#include "platform/ads_sdk/admob_event_thread.h"
#include "platform/ads_sdk/admob_mobile_ads.h"
#include "platform/ads_sdk/house_ad_library.h"
#include "platform/ads_sdk/tessel_advertisement.h"
#include "platform/shell/content_opener.h"
#include "platform/shell/shell.h"
#include "platform/shell/system_message_box.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/memory_stored_settings.h"
#include "platform/storage/stored_settings.h"
#include "startup/app_scene.h"
#include "support/engine_harness.h"
#include "support/picture_files.h"
#include "support/test_http_server.h"
#include "widgets/page_style.h"

namespace pages::testing {

namespace fs = std::filesystem;

// The files of one catalogue item on the test server.
struct ItemFiles {
    // Forms the folder of every file of the item, so it must differ between items; two items with
    // one slug would share the same routes.
    std::string slug;
    // Goes into the JSON as it stands, unlike the description, so it must not contain quotes,
    // backslashes or line breaks. The same holds for the versions.
    std::string name = "Item";
    std::string description = "A short description.";
    // Written as the "Versions" member; none leaves it out.
    std::optional<std::string> versions = std::string("1.20 - 1.21");
    int screenshotCount = 2;
    std::string addonBody = "PK-addon-body";
    // The preview and the screenshots are answered only when released.
    bool isPreviewHeld = false;
    // Applies to all screenshots of the item together.
    bool isScreenshotHeld = false;
    // The name file, too, can be kept waiting until its route is released.
    bool isNameHeld = false;
};

class BrowseTestFixture : public ::testing::Test {
protected:
    // The size of the one picture that serves as every preview and every screenshot.
    static constexpr int kPictureWidth = 64;
    static constexpr int kPictureHeight = 36;

    BrowseTestFixture() {
        std::random_device random;
        root = fs::temp_directory_path() /
               ("browse-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(root);
        platform::storage::AppFolders::Instance().Configure(
            {root / "cache", root / "data", std::getenv("ADDON_ASSETS_DIR")});
        platform::storage::StoredSettings::SetInstance(
            std::make_unique<platform::storage::MemoryStoredSettings>());
        localization::NowLanguage::ResetInstance([] { return localization::LanguageId::English; });
        catalogue::BucketData::SetBucketUrl(server.Url(""));
        engine::render::Screen::Instance().SetPixelSize(540, 960);
        platform::shell::Shell::SetMode(platform::shell::ShellMode::Record);
        engine::core::Random::Instance().Seed(7);
        testing_support::PictureFiles::WritePng(root / "picture.png", kPictureWidth,
                                                kPictureHeight);
        pictureBytes = ReadFile(root / "picture.png");
    }

    ~BrowseTestFixture() override {
        ForgetPages();
        platform::ads_sdk::AdmobEventThread::Instance().WaitIdle();
        // The scene goes while the app's objects live; they go with appContext.
        engine::testing::EngineHarness::ResetEngine();
        // The scene has gone: nothing waits on the records any more.
        records.clear();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Pages are kept in static places, the main stack and the list of those awaiting disposal.
    // Both have to be emptied, or a page could outlive the scene it refers to.
    static void ForgetPages() {
        app::PageStack::ResetMainPageStack();
        app::UIBasePage::ForgetPagesAwaitingDisposal();
    }

    // ---- the scene ----

    // Both networks off: every ad request answers NotReady at once.
    static ads::GeneralAdSettings AdsOff() {
        ads::GeneralAdSettings settings;
        settings.isTestAds = true;
        settings.interAdCoolDown = 0;
        settings.videoAdCoolDown = 0;
        settings.admobSettingParameters.isEnabled = false;
        settings.tesselAdsSettingParameters.isEnabled = false;
        settings.tesselAdsSettingParameters.gameId = "5512347";
        return settings;
    }
    static ads::GeneralAdSettings FirstNetworkOnly() {
        // Starts from AdsOff so that the two settings differ in this one switch only.
        ads::GeneralAdSettings settings = AdsOff();
        settings.admobSettingParameters.isEnabled = true;
        return settings;
    }

    void BuildScene(const ads::GeneralAdSettings& adSettings = AdsOff()) {
        using engine::scene::SceneObject;
        engine::ui::UISystem::SetClearColor(widgets::PageStyle::Background);
        SceneObject& cameraObject = SceneObject::Create("PageCamera");
        auto& camera = cameraObject.AddComponent<engine::ui::CanvasCamera>();
        SceneObject& canvases = SceneObject::Create("PageCanvases");
        canvasPool = &canvases.AddComponent<app::CanvasPool>();
        auto& creator = canvases.AddComponent<app::CanvasCreator>();
        creator.cameraForCanvas = &camera;
        creator.canvasTemplate = [](SceneObject* parent) -> SceneObject& {
            SceneObject& canvas = SceneObject::Create("PageCanvas", parent);
            canvas.AddComponent<engine::ui::Canvas>();
            auto& scaler = canvas.AddComponent<engine::ui::CanvasScaler>();
            scaler.referenceResolution = {widgets::PageStyle::ReferenceWidth,
                                          widgets::PageStyle::ReferenceHeight};
            // As the app's page canvases: a landscape window is matched as if upright.
            scaler.isMatchingOrientation = true;
            canvas.AddComponent<app::CanvasForPage>();
            return canvas;
        };
        addons_list::BrowsePagesScene::Build(*canvasPool);
        adsController =
            &SceneObject::Create("AdsController").AddComponent<ads::AdsController>(adSettings);
        startup::AppScene::ConnectInterstitials();
        SceneObject::Create("UIPagesController").AddComponent<app::UIPagesController>();
    }

    // ---- the content server ----

    // Serves the item's files and gives its index entry.
    catalogue::AddonPageDataKeys Serve(const ItemFiles& item) {
        // Keys carry no leading slash but server routes do. For slug "item-3" the name key is
        // "v12/items/item-3/name.json" and its route "/v12/items/item-3/name.json".
        const std::string folder = "v12/items/" + item.slug + "/";
        catalogue::AddonPageDataKeys keys;
        keys.AddonNameFileKey = Key(folder + "name.json");
        keys.DescriptionKey = Key(folder + "description.json");
        keys.PreviewImageKey = Key(folder + "preview.png");
        keys.AddonKey = Key(folder + item.slug + ".addonpack");
        std::string name = R"({"Name": [{"Language": 10, "Item": ")" + item.name + R"("}]})";
        if (item.isNameHeld) {
            server.AddHeldBody("/" + std::string(*keys.AddonNameFileKey), name);
        } else {
            server.AddBody("/" + std::string(*keys.AddonNameFileKey), name);
        }
        // The object is left open here so that the optional member can follow; the closing brace
        // is added when the body is registered.
        std::string description =
            R"({"Description": [{"Language": 10, "Item": ")" + Escaped(item.description) + "\"}]";
        if (item.versions) {
            description += R"(, "Versions": ")" + *item.versions + "\"";
        }
        server.AddBody("/" + std::string(*keys.DescriptionKey), description + "}");
        AddPicture(*keys.PreviewImageKey, item.isPreviewHeld);
        for (int i = 0; i < item.screenshotCount; ++i) {
            // Numbered from 0, so two screenshots become "scr/0.png" and "scr/1.png", and the keys
            // keep that order.
            keys.ImageKeys.push_back(Key(folder + "scr/" + std::to_string(i) + ".png"));
            AddPicture(keys.ImageKeys.back(), item.isScreenshotHeld);
        }
        server.AddBody("/" + std::string(*keys.AddonKey), item.addonBody);
        return keys;
    }

    catalogue::AddonPageData& Record(const ItemFiles& item, catalogue::RewardAdType type) {
        // Makes a single item without putting it into the storage. The vector holds pointers, so
        // the returned reference stays valid when more records are added, until the destructor
        // clears them.
        records.push_back(std::make_unique<catalogue::AddonPageDataFromServer>(Serve(item), type));
        return *records.back();
    }

    // `count` items "item-0" … in the store, in that order.
    void FillStore(int count) {
        std::vector<catalogue::AddonPageDataKeys> keys;
        for (int i = 0; i < count; ++i) {
            ItemFiles item;
            item.slug = "item-" + std::to_string(i);
            item.name = "Item " + std::to_string(i);
            item.screenshotCount = 1;
            keys.push_back(Serve(item));
        }
        // The files are on the server before the keys are published, so a page can request them at
        // once. The new keys take the place of the old ones, and position i holds "Item i", which
        // tests rely on when they look items up by index.
        catalogue::AddonPageDataStorage::Instance().SetKeys(keys);
    }

    static std::string Path(std::string_view key) { return "/" + std::string(key); }

    // ---- running ----

    // Frames until the predicate holds; the first network's thread has raised everything it was
    // given before each check. Transfers run on the network thread meanwhile.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 3000) {
        return harness.RunUntil(
            [&] {
                // Waiting inside the predicate repeats it for every check, so events raised during
                // the latest frame are included as well.
                platform::ads_sdk::AdmobEventThread::Instance().WaitIdle();
                return predicate();
            },
            maxFrames);
    }
    // Until every page animation has ended (a slide that reverses runs up to twice the way).
    void FinishAnimations() { harness.AdvanceTime(0.8); }

    static app::PageStack& Main() { return app::PageStack::MainPageStack(); }
    template <class TPage>
    static TPage* Top() {
        // An empty stack and a top page of another type both give null, so one null check in the
        // test covers the two.
        return Main().IsEmpty() ? nullptr : dynamic_cast<TPage*>(Main().LastPage());
    }
    static engine::scene::SceneObject* Find(std::string_view name) {
        return engine::testing::EngineHarness::FindObject(name);
    }

    static std::vector<std::string> ShownMessages() {
        return platform::shell::SystemMessageBox::ShownTexts();
    }

    static std::string ReadFile(const fs::path& path) {
        // Binary mode keeps the picture's bytes unchanged on every platform. A file that cannot be
        // opened gives an empty string.
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Every app-wide object the test makes or changes lives here, and goes after the engine.
    engine::core::AppContext appContext;
    engine::testing::EngineHarness harness;
    engine::core::LogCapture log;
    engine::core::AnalyticsCapture reports;
    testing_support::TestHttpServer server;
    fs::path root;
    std::string pictureBytes;
    // Both pointers are null until BuildScene and refer to components owned by the scene, so they
    // must not be used once the engine has been reset.
    app::CanvasPool* canvasPool = nullptr;
    ads::AdsController* adsController = nullptr;
    std::vector<std::unique_ptr<catalogue::AddonPageData>> records;

private:
    std::string_view Key(std::string key) {
        // The returned view points into the stored string and stays valid as long as the fixture.
        // Returning a view of the parameter itself would leave it dangling.
        _keys.push_back(std::move(key));
        return _keys.back();
    }
    void AddPicture(std::string_view key, bool isHeld) {
        if (isHeld) {
            // A held picture is answered only after server.Release is called with the same route.
            server.AddHeldBody(Path(key), pictureBytes);
        } else {
            server.AddBody(Path(key), pictureBytes, "image/png");
        }
    }
    static std::string Escaped(const std::string& text) {
        std::string out;
        for (char c : text) {
            // A line break becomes a backslash and an n, and quotes and backslashes get a
            // backslash in front, so a"b turns into a\"b. Other control characters pass through
            // unchanged.
            if (c == '\n') {
                out += "\\n";
            } else if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else {
                out += c;
            }
        }
        return out;
    }

    // A deque does not move its elements when one is added at the end; a vector would, and the
    // views handed out earlier would break. Being declared last, it is destroyed first, so the
    // records that use its strings are cleared in the destructor's body.
    std::deque<std::string> _keys;
};

}  // namespace pages::testing
