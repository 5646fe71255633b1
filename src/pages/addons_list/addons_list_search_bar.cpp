#include "pages/addons_list/addons_list_search_bar.h"

#include <iterator>

#include <string>

#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "widgets/page_style.h"

namespace pages::addons_list {

namespace {

using app::PageElementFactory;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

constexpr float kFieldTop = PageStyle::HeaderHeight + 16;
constexpr float kChipsTop = kFieldTop + PageStyle::ControlHeight + 24;
constexpr float kChipsHeight = 104;
// The kind chips, the favourites' heart and their gaps (976 units) fit the row of any window
// (the canvas is at least 1080 units wide, 984 between the margins), so that no chip hides past
// the row's end; the row still scrolls should it not. "All" is short in every language, and
// "Шейдеры" the longest caption.
constexpr float kChipWidth = 180;
constexpr float kAllChipWidth = 112;
constexpr float kHeartChipWidth = 104;
constexpr float kChipGap = 8;
constexpr float kChipInset = 8;
// Wide enough for the longest sort name of the four languages ("Mais recentes").
constexpr float kSortWidth = 400;
constexpr size_t kMaxQueryLength = 100;
static_assert(kChipsTop + kChipsHeight + 24 == AddonsListSearchBar::kListTop);

constexpr const char* kChipNames[] = {"all", "addon", "world", "skin", "shader", "favourites"};
constexpr const char* kChipTexts[] = {"FilterAll",  "FilterAddon",  "FilterWorld",
                                      "FilterSkin", "FilterShader", "FilterFavourites"};
static_assert(std::size(kChipNames) == AddonsListSearchBar::kChipCount);

ui::TextField& Field(SceneObject& bar) {
    ui::Image& background = PageElementFactory::Panel("SearchField", bar, PageStyle::PanelLight);
    // The sort choice sits at the field's right, so that the chips below get the whole width.
    engine::scene::RectTransform& box = background.Object().Transform();
    box.SetAnchors({0, 1}, {1, 1});
    box.SetPivot({0.5f, 1});
    box.SetOffsetMin({PageStyle::Margin, -(kFieldTop + PageStyle::ControlHeight)});
    box.SetOffsetMax({-(PageStyle::Margin + kSortWidth + PageStyle::Spacing), -kFieldTop});
    ui::TextField& field = background.Object().AddComponent<ui::TextField>();
    field.SetTargetGraphic(&background);
    field.SetFontSize(PageStyle::BodySize);
    field.SetMaxLength(kMaxQueryLength);
    // In the pages' colours, so that they follow the theme and keep their contrast.
    field.TextComponent().SetColor(PageStyle::Text);
    field.PlaceholderComponent().SetColor(PageStyle::MutedText);
    // The hint stays on its line in every language and text size: it gets smaller instead.
    field.PlaceholderComponent().SetIsWrapping(false);
    field.PlaceholderComponent().SetIsAutoSize(true);
    field.PlaceholderComponent().SetAutoSizeRange(PageStyle::SmallSize * 0.75f,
                                                  PageStyle::BodySize);
    if (SceneObject* caret = background.Object().FindDeep("Caret")) {
        caret->GetComponent<ui::Image>()->SetColor(PageStyle::Text);
    }
    return field;
}

// A row of chips from margin to margin, scrolling sideways when the canvas is too narrow.
void Chips(SceneObject& bar, const app::PageTexts& texts, AddonsListSearchBar::Elements& elements) {
    SceneObject& view = SceneObject::Create("KindFilters", &bar);
    engine::scene::RectTransform& box = view.Transform();
    box.SetAnchors({0, 1}, {1, 1});
    box.SetPivot({0, 1});
    box.SetOffsetMin({PageStyle::Margin, -(kChipsTop + kChipsHeight)});
    box.SetOffsetMax({-PageStyle::Margin, -kChipsTop});
    // Catches drags between the chips.
    view.AddComponent<ui::Image>().SetColor({0, 0, 0, 0});
    view.AddComponent<ui::RectMask>();
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.SetIsHorizontal(true);
    scroll.SetIsVertical(false);
    scroll.SetMovementType(ui::MovementType::Clamped);

    SceneObject& content = SceneObject::Create("Content", &view);
    engine::scene::RectTransform& rect = content.Transform();
    rect.SetAnchors({0, 0}, {0, 1});
    rect.SetPivot({0, 0.5f});
    rect.SetSizeDelta({0, 0});
    auto& group = content.AddComponent<ui::HorizontalLayoutGroup>();
    group.SetSpacing(kChipGap);
    // Each chip is as wide as its caption needs (at least its own width): a larger text size
    // widens it instead of breaking its word, and the row scrolls.
    group.SetIsChildControlWidth(true);
    group.SetIsChildControlHeight(false);
    group.SetIsChildForceExpandWidth(false);
    group.SetIsChildForceExpandHeight(false);
    group.SetChildAlignment(ui::TextAnchor::MiddleLeft);
    content.AddComponent<ui::ContentSizeFitter>().SetHorizontalFit(ui::FitMode::PreferredSize);
    scroll.SetContent(&content);

    for (size_t chip = 0; chip < AddonsListSearchBar::kChipCount; ++chip) {
        const bool isHeart = chip == AddonsListSearchBar::kFavouritesChip;
        // The favourites' chip is a heart, as on the cards: its name would not fit beside the
        // kinds' in every language.
        PageElementFactory::Texts caption = texts.Texts(kChipTexts[chip]);
        if (isHeart) {
            for (localization::LocalizedString& text : caption) {
                text.Item = "\u2665";
            }
        }
        ui::Button& button = PageElementFactory::Button(
            std::string("KindFilter_") + kChipNames[chip], content, caption, /*isAccent=*/false);
        const bool isAll = std::string_view(kChipNames[chip]) == "all";
        const float width = isHeart ? kHeartChipWidth : (isAll ? kAllChipWidth : kChipWidth);
        button.Transform().SetSizeDelta({width, kChipsHeight});
        ui::Text& captionText = *button.Object().Find("Caption")->GetComponent<ui::Text>();
        captionText.SetFontSize(isHeart ? PageStyle::TitleSize : PageStyle::SmallSize);
        // The heart is an icon in a chip of a fixed size: it does not grow with the text size.
        captionText.SetIsFollowingTextScale(!isHeart);
        button.Object().AddComponent<ui::LayoutElement>().SetMinWidth(width);
        auto& fit = button.Object().AddComponent<ui::HorizontalLayoutGroup>();
        fit.SetPadding({kChipInset, kChipInset, 8, 8});
        fit.SetIsChildControlWidth(true);
        fit.SetIsChildControlHeight(true);
        fit.SetIsChildForceExpandWidth(true);
        fit.SetIsChildForceExpandHeight(true);
        elements.kindFilters[chip] = &button;
    }
}

ui::Dropdown& Sort(SceneObject& bar) {
    // The options are the current language's, set by the page.
    ui::Dropdown& dropdown = PageElementFactory::Dropdown("SortDropdown", bar, {});
    engine::scene::RectTransform& box = dropdown.Transform();
    box.SetAnchors({1, 1}, {1, 1});
    box.SetPivot({1, 1});
    box.SetAnchoredPosition({-PageStyle::Margin, -kFieldTop});
    box.SetSizeDelta({kSortWidth, PageStyle::ControlHeight});
    return dropdown;
}

// Over the list's area, hidden until a search finds nothing.
SceneObject& NothingFoundNotice(SceneObject& root, const app::PageTexts& texts,
                                AddonsListSearchBar::Elements& elements) {
    SceneObject& notice = SceneObject::Create("NothingFound", &root);
    PageElementFactory::TopBand(notice, AddonsListSearchBar::kListTop + 120, 400,
                                PageStyle::Margin);
    ui::Text& label =
        PageElementFactory::LocalizedLabel("NothingFoundText", notice, texts.Texts("NothingFound"),
                                           PageStyle::HeadingSize, ui::TextAnchor::MiddleCenter);
    PageElementFactory::TopBand(label.Object(), 0, 120, 0);
    label.SetColor(PageStyle::MutedText);
    ui::Button& clear =
        PageElementFactory::Button("ClearSearchButton", notice, texts.Texts("ClearSearchButton"));
    PageElementFactory::TopBand(clear.Object(), 160, PageStyle::ControlHeight, 160);
    elements.clearSearchButton = &clear;
    notice.SetActive(false);
    return notice;
}

}  // namespace

AddonsListSearchBar::AddonsListSearchBar(Elements elements)
    : _searchField(elements.searchField),
      _sortDropdown(elements.sortDropdown),
      _nothingFound(elements.nothingFound),
      _clearSearchButton(elements.clearSearchButton) {
    for (size_t chip = 0; chip < kChipCount; ++chip) {
        _kindFilters[chip] = elements.kindFilters[chip];
    }
}

AddonsListSearchBar& AddonsListSearchBar::Build(SceneObject& root) {
    const app::PageTexts& texts = app::PageTexts::Packaged("addons_list");
    SceneObject& bar = SceneObject::Create("SearchBar", &root);
    PageElementFactory::Stretch(bar);
    Elements elements;
    elements.searchField = &Field(bar);
    Chips(bar, texts, elements);
    elements.sortDropdown = &Sort(bar);
    elements.nothingFound = &NothingFoundNotice(root, texts, elements);
    AddonsListSearchBar& component = bar.AddComponent<AddonsListSearchBar>(elements);
    component.ShowChosenChip(0);
    return component;
}

void AddonsListSearchBar::ShowChosenChip(size_t chosen) const {
    for (size_t chip = 0; chip < kChipCount; ++chip) {
        if (ui::Button* button = _kindFilters[chip].Get()) {
            if (auto* image = button->Object().GetComponent<ui::Image>()) {
                image->SetColor(chip == chosen ? PageStyle::Accent : PageStyle::PanelLight);
            }
        }
    }
}

}  // namespace pages::addons_list
