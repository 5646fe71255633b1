#include "pages/addons_list/addons_list_search_bar.h"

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
constexpr float kChipWidth = 200;
constexpr float kSortWidth = 360;
constexpr size_t kMaxQueryLength = 100;
static_assert(kChipsTop + kChipsHeight + 24 == AddonsListSearchBar::kListTop);

constexpr const char* kChipNames[] = {"all", "addon", "world", "skin", "shader"};
constexpr const char* kChipTexts[] = {"FilterAll", "FilterAddon", "FilterWorld", "FilterSkin",
                                      "FilterShader"};

ui::TextField& Field(SceneObject& bar) {
    ui::Image& background = PageElementFactory::Panel("SearchField", bar, PageStyle::PanelLight);
    PageElementFactory::TopBand(background.Object(), kFieldTop, PageStyle::ControlHeight,
                                PageStyle::Margin);
    ui::TextField& field = background.Object().AddComponent<ui::TextField>();
    field.SetTargetGraphic(&background);
    field.SetFontSize(PageStyle::BodySize);
    field.SetMaxLength(kMaxQueryLength);
    // In the pages' colours, so that they follow the theme and keep their contrast.
    field.TextComponent().SetColor(PageStyle::Text);
    field.PlaceholderComponent().SetColor(PageStyle::MutedText);
    if (SceneObject* caret = background.Object().FindDeep("Caret")) {
        caret->GetComponent<ui::Image>()->SetColor(PageStyle::Text);
    }
    return field;
}

// A sideways-scrolling row of chips, from the left margin to the sort choice.
void Chips(SceneObject& bar, const app::PageTexts& texts, AddonsListSearchBar::Elements& elements) {
    SceneObject& view = SceneObject::Create("KindFilters", &bar);
    engine::scene::RectTransform& box = view.Transform();
    box.SetAnchors({0, 1}, {1, 1});
    box.SetPivot({0, 1});
    box.SetOffsetMin({PageStyle::Margin, -(kChipsTop + kChipsHeight)});
    box.SetOffsetMax({-(PageStyle::Margin + kSortWidth + PageStyle::Spacing), -kChipsTop});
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
    group.SetSpacing(16);
    // Each chip is as wide as its caption needs (at least kChipWidth): a longer language or a
    // larger text size widens it instead of breaking its word.
    group.SetIsChildControlWidth(true);
    group.SetIsChildControlHeight(false);
    group.SetIsChildForceExpandWidth(false);
    group.SetIsChildForceExpandHeight(false);
    group.SetChildAlignment(ui::TextAnchor::MiddleLeft);
    content.AddComponent<ui::ContentSizeFitter>().SetHorizontalFit(ui::FitMode::PreferredSize);
    scroll.SetContent(&content);

    for (size_t chip = 0; chip < AddonsListSearchBar::kChipKinds.size(); ++chip) {
        ui::Button& button =
            PageElementFactory::Button(std::string("KindFilter_") + kChipNames[chip], content,
                                       texts.Texts(kChipTexts[chip]), /*isAccent=*/false);
        button.Transform().SetSizeDelta({kChipWidth, kChipsHeight});
        button.Object().Find("Caption")->GetComponent<ui::Text>()->SetFontSize(
            PageStyle::SmallSize);
        button.Object().AddComponent<ui::LayoutElement>().SetMinWidth(kChipWidth);
        auto& fit = button.Object().AddComponent<ui::HorizontalLayoutGroup>();
        fit.SetPadding({24, 24, 8, 8});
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
    box.SetAnchoredPosition({-PageStyle::Margin, -kChipsTop});
    box.SetSizeDelta({kSortWidth, kChipsHeight});
    // The row is lower than a control: the caption keeps less room above and below.
    for (const char* part : {"Label", "Placeholder"}) {
        engine::scene::RectTransform& caption = dropdown.Object().Find(part)->Transform();
        caption.SetOffsetMin({caption.OffsetMin().x, 8});
        caption.SetOffsetMax({caption.OffsetMax().x, -8});
    }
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
    for (size_t chip = 0; chip < kChipKinds.size(); ++chip) {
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
    for (size_t chip = 0; chip < kChipKinds.size(); ++chip) {
        if (ui::Button* button = _kindFilters[chip].Get()) {
            if (auto* image = button->Object().GetComponent<ui::Image>()) {
                image->SetColor(chip == chosen ? PageStyle::Accent : PageStyle::PanelLight);
            }
        }
    }
}

}  // namespace pages::addons_list
