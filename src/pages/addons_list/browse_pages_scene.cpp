/*
 * Sets up everything a scene needs for browsing in one call. A template helper gives each page
 * type its own object with two components: a pool that points at the caller's canvas pool, and a
 * creator that holds the page's build function. The native ad containers get a similar pair, but
 * without the canvas pool and only while no such pool exists. The object that opens the list is
 * added after all the pools.
 */
#include "pages/addons_list/browse_pages_scene.h"

#include <string>
#include <utility>

#include "ads/native/native_ad_template.h"
#include "ads/native/native_containers_creator.h"
#include "ads/native/native_containers_pool.h"
#include "engine/scene/scene_object.h"
#include "pages/addon_page/addon_page.h"
#include "pages/addon_page/addon_page_template.h"
#include "pages/addons_list/addons_list_opener.h"
#include "pages/addons_list/addons_list_page.h"
#include "pages/addons_list/addons_list_page_template.h"
#include "pages/dialogue_box/dialogue_box.h"
#include "pages/dialogue_box/dialogue_box_template.h"
#include "pages/downloads/downloads_page.h"
#include "pages/downloads/downloads_page_template.h"
#include "pages/message_box/message_box.h"
#include "pages/message_box/message_box_template.h"
#include "pages/open_mod/open_mod_page.h"
#include "pages/open_mod/open_mod_page_template.h"
#include "pages/screenshot_viewer/screenshot_viewer.h"
#include "pages/screenshot_viewer/screenshot_viewer_template.h"

namespace pages::addons_list {

namespace {

using engine::scene::SceneObject;

// TPool needs a canvasPool pointer and TCreator an assignable containerTemplate. Both are set once
// AddComponent has returned, so code that a component runs while it is being added cannot rely on
// them yet.
template <class TPool, class TCreator>
void AddPagePool(const std::string& name, app::CanvasPool& canvasPool,
                 engine::scene::Template containerTemplate) {
    SceneObject& object = SceneObject::Create(name);
    TPool& pool = object.AddComponent<TPool>();
    // Only the address is kept, so the canvas pool has to outlive the page pools that use it.
    pool.canvasPool = &canvasPool;
    object.AddComponent<TCreator>().containerTemplate = std::move(containerTemplate);
}

// The native ad places of the list and the description; one pool per scene.
void BuildNativeContainersPool() {
    // The page pools have no such check: a second Build in one scene would add them again, while
    // the ad pool stays single.
    if (ads::native::NativeContainersPool::Pool() != nullptr) {
        return;
    }
    SceneObject& object = SceneObject::Create("NativeContainersPool");
    object.AddComponent<ads::native::NativeContainersPool>();
    object.AddComponent<ads::native::NativeContainersCreator>(ads::native::NativeAdTemplate::Build);
}

}  // namespace

void BrowsePagesScene::Build(app::CanvasPool& canvasPool) {
    AddPagePool<AddonsListPagePool, AddonsListPageCreator>("AddonsListPagePool", canvasPool,
                                                           AddonsListPageTemplate::Build);
    AddPagePool<addon_page::AddonPagePool, addon_page::AddonPageCreator>(
        "AddonPagePool", canvasPool, addon_page::AddonPageTemplate::Build);
    AddPagePool<open_mod::OpenModPagePool, open_mod::OpenModPageCreator>(
        "OpenModPagePool", canvasPool, open_mod::OpenModPageTemplate::Build);
    AddPagePool<message_box::MessageBoxPool, message_box::MessageBoxCreator>(
        "MessageBoxPool", canvasPool, message_box::MessageBoxTemplate::Build);
    AddPagePool<dialogue_box::DialogueBoxPool, dialogue_box::DialogueBoxCreator>(
        "DialogueBoxPool", canvasPool, dialogue_box::DialogueBoxTemplate::Build);
    AddPagePool<screenshot_viewer::ScreenshotViewerPool,
                screenshot_viewer::ScreenshotViewerCreator>(
        "ScreenshotViewerPool", canvasPool, screenshot_viewer::ScreenshotViewerTemplate::Build);
    AddPagePool<downloads::DownloadsPagePool, downloads::DownloadsPageCreator>(
        "DownloadsPagePool", canvasPool, downloads::DownloadsPageTemplate::Build);
    BuildNativeContainersPool();
    SceneObject::Create("AddonsListOpener").AddComponent<AddonsListOpener>();
}

}  // namespace pages::addons_list
