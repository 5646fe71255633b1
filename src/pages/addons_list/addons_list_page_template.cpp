/*
 * Assembles the scene objects of the addons list page in drawing order: the list at the back, then
 * the header, the search bar and the update bar. The container component goes on the root last,
 * because it is handed pointers to the back button and the list built before it. The spinner's row
 * is not built here along with the page: its builder is stored in the container as a template, and
 * the page instantiates it under the list's content.
 */
#include "pages/addons_list/addons_list_page_template.h"

#include "app/page_animation_settings.h"
#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/vertical_layout_group.h"
#include "pages/addons_list/addons_list_card_template.h"
#include "pages/addons_list/addons_list_dynamic_scroll_rect_with_native.h"
#include "pages/addons_list/addons_list_page_elements_container.h"
#include "pages/addons_list/addons_list_search_bar.h"
#include "pages/addons_list/catalogue_update_bar.h"
#include "widgets/adaptive_scroll_rect_for_pivot.h"
#include "widgets/page_style.h"

namespace pages::addons_list {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

constexpr float kSpinnerRowHeight = 240;
constexpr float kSpinnerSize = 140;

AddonsListDynamicScrollRect& List(SceneObject& root) {
    SceneObject& view = SceneObject::Create("AddonsScrollRect", &root);
    // The top edge comes from the search bar's own constant, so a change to that bar's layout
    // carries over to the list.
    PageElementFactory::StretchBetween(view, AddonsListSearchBar::kListTop, 0, 0);
    view.AddComponent<ui::Image>().SetColor(PageStyle::Background);
    view.AddComponent<ui::RectMask>();
    auto& scroll = view.AddComponent<widgets::AdaptiveScrollRectForPivot>();
    scroll.SetIsHorizontal(false);
    scroll.SetIsVertical(true);

    SceneObject& content = SceneObject::Create("Content", &view);
    engine::scene::RectTransform& rect = content.Transform();
    // The anchors stretch the content across the view's width and hold it at half height. With the
    // pivot on its top edge, a change of height moves the bottom edge and leaves the top where it
    // is.
    rect.SetAnchors({0, 0.5f}, {1, 0.5f});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, 0});
    auto& group = content.AddComponent<ui::VerticalLayoutGroup>();
    group.SetPadding({0, 0, 40, 40});
    group.SetSpacing(PageStyle::Spacing);
    // The group only positions its children: cards, ads and the spinner's row keep the sizes they
    // were built with.
    group.SetIsChildControlWidth(false);
    group.SetIsChildControlHeight(false);
    group.SetIsChildForceExpandWidth(false);
    group.SetIsChildForceExpandHeight(false);
    group.SetChildAlignment(ui::TextAnchor::UpperCenter);
    // The height follows from the group's children and padding: with the spinner's row alone it is
    // 40 + 240 + 40 = 320.
    content.AddComponent<ui::ContentSizeFitter>().SetVerticalFit(ui::FitMode::PreferredSize);
    scroll.SetContent(&content);

    auto& list = view.AddComponent<AddonsListDynamicScrollRectWithNative>();
    // Stores the builder without calling it; the list makes its cards from it.
    list.cardTemplate = AddonsListCardTemplate::Build;
    list.deltaForElementShowModifier = AddonsListDynamicScrollRect::kWindowCoveringShowModifier;
    list.deltaForElementHideModifier = AddonsListDynamicScrollRect::kWindowCoveringHideModifier;
    return list;
}

}  // namespace

SceneObject& AddonsListPageTemplate::BuildLoadingElement(SceneObject* parent) {
    SceneObject& row = SceneObject::Create("AddonsListLoadingElement", parent);
    // The row is taller than the spinner, which leaves 240 − 140 = 100 units of height free around
    // it.
    row.Transform().SetSizeDelta({AddonsListCardTemplate::Width, kSpinnerRowHeight});
    SceneObject& spinner = PageElementFactory::Spinner("Spinner", row, kSpinnerSize);
    spinner.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    return row;
}

SceneObject& AddonsListPageTemplate::Build(SceneObject* parent) {
    const app::PageTexts& texts = app::PageTexts::Packaged("addons_list");
    SceneObject& root = PageElementFactory::FullScreenRoot(
        "AddonsListPage", app::PageAnimationSettings::Packaged().AnchoredPosition("SimplePage"));
    root.SetParent(parent);
    AddonsListDynamicScrollRect& list = List(root);
    // After the list: drawn over it, so cards never cover the header.
    SceneObject& header =
        PageElementFactory::Header(root, texts.Texts("Title"), /*isWithBackButton=*/true);
    AddonsListSearchBar::Build(root);

    CatalogueUpdateBar::Build(root);

    AddonsListPageElementsContainer::Elements elements;
    // This lookup depends on the header having been built with its back button, under exactly this
    // name.
    elements.backButton = header.FindDeep("BackButton")->GetComponent<ui::Button>();
    elements.addonsScrollRect = &list;
    elements.loadingElementTemplate = BuildLoadingElement;
    root.AddComponent<AddonsListPageElementsContainer>(std::move(elements));
    return root;
}

}  // namespace pages::addons_list
