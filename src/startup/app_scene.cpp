/*
 * Assembles the start scene from scene objects and components, and takes it apart at exit. Build
 * makes one camera and one canvas pool, hands that pool to the page pools, then adds the ads, the
 * page and key controllers, and the starter that sets the first page going. Page and canvas
 * templates travel as functions, so their objects come into being only when one is called. The
 * helpers return references to components that live in the scene, so these hold only until
 * TearDown clears it.
 */
#include "startup/app_scene.h"

#include <string>

#include "ads/ads_controller.h"
#include "ads/general_ad_settings.h"
#include "app/appearance_settings.h"
#include "app/canvas_creator.h"
#include "app/canvas_for_page.h"
#include "app/canvas_pool.h"
#include "app/keyboard_navigator.h"
#include "app/page_animation_settings.h"
#include "app/page_stack.h"
#include "app/page_texts.h"
#include "app/ui_base_page.h"
#include "app/ui_pages_controller.h"
#include "catalogue/store_search_index.h"
#include "effects/tap_effects.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "localization/localization_converter.h"
#include "localization/now_language.h"
#include "pages/addons_list/browse_pages_scene.h"
#include "pages/consent/consent_page.h"
#include "pages/consent/consent_page_template.h"
#include "pages/instructions/long_instruction_page.h"
#include "pages/instructions/long_instruction_page_template.h"
#include "pages/instructions/short_instruction_page.h"
#include "pages/instructions/short_instruction_page_template.h"
#include "pages/main_menu/main_menu_page.h"
#include "pages/main_menu/main_menu_page_template.h"
#include "pages/privacy_policy/privacy_policy_page.h"
#include "pages/privacy_policy/privacy_policy_page_template.h"
#include "pages/start_loading/start_loading_page.h"
#include "pages/start_loading/start_loading_page_template.h"
#include "platform/ads_sdk/admob_event_thread.h"
#include "platform/ads_sdk/house_ad_library.h"
#include "startup/application_starter.h"
#include "widgets/address_opener.h"
#include "widgets/page_style.h"
#include "widgets/ui_sprites.h"

namespace startup {

using app::CanvasCreator;
using app::CanvasForPage;
using app::CanvasPool;
using app::PageAnimationSettings;
using app::UIPagesController;
using widgets::PageStyle;

namespace {

using engine::scene::SceneObject;
namespace ui = engine::ui;

// Builds one canvas under the given parent and returns its root object, the form the canvas
// creator expects of a template.
SceneObject& PageCanvasTemplate(SceneObject* parent) {
    SceneObject& root = SceneObject::Create("PageCanvas", parent);
    root.AddComponent<ui::Canvas>();
    auto& scaler = root.AddComponent<ui::CanvasScaler>();
    scaler.referenceResolution = {PageStyle::ReferenceWidth, PageStyle::ReferenceHeight};
    // Pages are drawn up upright; a landscape window shows them at the size they have upright.
    scaler.isMatchingOrientation = true;
    root.AddComponent<CanvasForPage>();
    return root;
}

// The creator keeps the camera's address for the canvases it makes, so the camera has to exist
// before this is called.
CanvasPool& BuildPageCanvases(ui::CanvasCamera& camera) {
    SceneObject& object = SceneObject::Create("PageCanvases");
    CanvasPool& pool = object.AddComponent<CanvasPool>();
    CanvasCreator& creator = object.AddComponent<CanvasCreator>();
    creator.canvasTemplate = PageCanvasTemplate;
    creator.cameraForCanvas = &camera;
    return pool;
}

// One scene object per page class, carrying its pool and creator.
template <class TPool, class TCreator>
void AddPagePool(const std::string& name, CanvasPool& canvasPool,
                 engine::scene::Template containerTemplate) {
    // No pointer between pool and creator is set here; what ties them together is sitting on the
    // same object, so they must not be split over two.
    SceneObject& object = SceneObject::Create(name);
    TPool& pool = object.AddComponent<TPool>();
    // The page classes draw their canvases from one shared pool rather than each having its own.
    pool.canvasPool = &canvasPool;
    object.AddComponent<TCreator>().containerTemplate = std::move(containerTemplate);
}

// A page class left out here would have no pool when it is first shown. The starter shows the
// consent page or the loading page straight away in its Start, and the main menu after the
// catalogue is in the store.
void BuildPagePools(CanvasPool& canvasPool) {
    using namespace pages;
    AddPagePool<start_loading::StartLoadingPagePool, start_loading::StartLoadingPageCreator>(
        "StartLoadingPagePool", canvasPool, start_loading::StartLoadingPageTemplate::Build);
    AddPagePool<consent::ConsentPagePool, consent::ConsentPageCreator>(
        "ConsentPagePool", canvasPool, consent::ConsentPageTemplate::Build);
    AddPagePool<main_menu::MainMenuPool, main_menu::MainMenuCreator>(
        "MainMenuPool", canvasPool, main_menu::MainMenuPageTemplate::Build);
    AddPagePool<instructions::ShortInstructionPool, instructions::ShortInstructionPageCreator>(
        "ShortInstructionPool", canvasPool, instructions::ShortInstructionPageTemplate::Build);
    AddPagePool<instructions::LongInstructionPool, instructions::LongInstructionPageCreator>(
        "LongInstructionPool", canvasPool, instructions::LongInstructionPageTemplate::Build);
    AddPagePool<privacy_policy::PrivacyPolicyPool, privacy_policy::PrivacyPolicyCreator>(
        "PrivacyPolicyPool", canvasPool, privacy_policy::PrivacyPolicyPageTemplate::Build);
}

// A full-screen layer above every page that the first network's interstitial turns on, so that
// no tap reaches a page while the ad is up.
ui::CanvasGroup& BuildBlockingLayer() {
    SceneObject& root = SceneObject::Create("AdBlockingLayer");
    // The order is 20000, so a page canvas has to stay below that for the cover to remain on top
    // of it.
    root.AddComponent<ui::Canvas>().SetSortingOrder(AppScene::BlockingLayerSortingOrder);
    auto& scaler = root.AddComponent<ui::CanvasScaler>();
    scaler.referenceResolution = {PageStyle::ReferenceWidth, PageStyle::ReferenceHeight};
    scaler.isMatchingOrientation = true;
    SceneObject& cover = SceneObject::Create("BlockingImage", &root);
    // Anchors at opposite corners with a zero size delta make the cover follow its parent: for a
    // parent 1000 units wide the width is 1000 * (1 - 0) + 0 = 1000, whatever the window size.
    cover.Transform().SetAnchors({0, 0}, {1, 1});
    cover.Transform().SetSizeDelta({0, 0});
    // Fully transparent, since the layer is there to catch taps and not to be seen.
    cover.AddComponent<ui::Image>().SetColor(engine::math::Color::Clear());
    ui::CanvasGroup& group = cover.AddComponent<ui::CanvasGroup>();
    // Starts switched off: the cover is present from the first frame and would otherwise swallow
    // the taps meant for the pages. The ads controller gets this group to switch it.
    group.SetIsBlocksRaycasts(false);
    return group;
}

ads::AdsController& BuildAds(const AppSceneOptions& options) {
    std::filesystem::path file = options.adsSettingsFile.empty()
                                     ? ads::GeneralAdSettings::PackagedFile()
                                     : options.adsSettingsFile;
    // Read before the layer and the controller are created, so a file that fails to read leaves
    // neither of them behind.
    ads::GeneralAdSettings settings = ads::GeneralAdSettings::ReadFromFile(file);
    ui::CanvasGroup& blocking = BuildBlockingLayer();
    SceneObject& object = SceneObject::Create("AdsController");
    return object.AddComponent<ads::AdsController>(std::move(settings), &blocking);
}

}  // namespace

void AppScene::TearDown() {
    // The engine's workers are waited for as it goes: the background build stops first.
    catalogue::StoreSearchIndex::Instance().CancelBuild();
    // Blocks until the thread has nothing left to deliver; a callback arriving after the scene is
    // cleared would meet components that are gone.
    platform::ads_sdk::AdmobEventThread::Instance().WaitIdle();
    app::PageStack::ResetMainPageStack();
    // Pages already closed but not yet disposed of are no longer on the stack, so resetting it
    // does not cover them.
    app::UIBasePage::ForgetPagesAwaitingDisposal();
    engine::scene::Scene::Instance().Clear();
    platform::ads_sdk::HouseAdLibrary::SetInstance(nullptr);
    // Released after the scene is cleared, when no image in it can still be drawing one of these
    // sprites.
    widgets::UiSprites::Release();
}

void AppScene::ConnectInterstitials() {
    app::PageStack::SetInterstitialRequester([] {
        // Looked up at each request instead of captured, so the callback holds no pointer that
        // could go stale; without a controller the request does nothing.
        if (ads::AdsController* controller = ads::AdsController::Instance()) {
            controller->ShowInterAd();
        }
    });
}

// Meant to run once per scene, since it creates its objects without looking for earlier ones. A
// settings read that throws is not caught here and reaches the caller.
void AppScene::Build(const AppSceneOptions& options) {
    // Read before anything is built, so that a broken file stops the start with its reason
    // instead of leaving an empty window when the first page template asks for it.
    PageAnimationSettings::Packaged();
    // A link that cannot be opened is told about in the current language, with its address.
    widgets::AddressOpener::SetFailureMessage(
        [texts = localization::LocalizationConverter::Convert(
             app::PageTexts::Packaged("links").Texts("CannotOpen"))](const std::string& address) {
            // The texts are converted once, but the language is asked for at each failure, so a
            // change of language after the start is respected.
            auto found = texts.find(localization::NowLanguage::Instance().Language());
            if (found == texts.end()) {
                found = texts.find(localization::LanguageId::English);
            }
            // With the text "Cannot open" and the address "abc" the message is two lines, "Cannot
            // open" and "abc"; with neither the current language nor English present it is just
            // "abc".
            return (found != texts.end() ? found->second + "\n" : std::string()) + address;
        });
    ui::UISystem::SetClearColor(PageStyle::Background);
    // The stored text size and theme, before the first page is drawn.
    app::AppearanceSettings::Instance();
    // Comes before the canvases and the tap effects, as both are given its address.
    SceneObject& cameraObject = SceneObject::Create("PageCamera");
    ui::CanvasCamera& camera = cameraObject.AddComponent<ui::CanvasCamera>();
    CanvasPool& canvasPool = BuildPageCanvases(camera);
    BuildPagePools(canvasPool);
    // The addons list, item, open-mod and popup pages, and the main menu's addons button.
    pages::addons_list::BrowsePagesScene::Build(canvasPool);
    ads::AdsController& adsController = BuildAds(options);
    ConnectInterstitials();
    SceneObject::Create("UIPagesController").AddComponent<UIPagesController>();
    SceneObject::Create("KeyboardNavigator").AddComponent<app::KeyboardNavigator>();
    if (options.isWithTapEffects) {
        effects::TapEffects::Create(effects::TapEffects::PackagedSetup(&camera));
    }
    SceneObject& starterObject = SceneObject::Create("ApplicationStarter");
    ApplicationStarter& starter = starterObject.AddComponent<ApplicationStarter>();
    // Set after AddComponent but still in time, because Start reads it on the first frame. With no
    // controller, Start skips the consent page and goes directly to loading.
    starter.adsController = &adsController;
    // Decides the starter's route: true loads the packaged index, false asks the server and uses a
    // load begun ahead if there is one.
    starter.isLoadingPackagedCatalogue = options.isLoadingPackagedCatalogue;
}

}  // namespace startup
