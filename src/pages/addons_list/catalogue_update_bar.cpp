/*
 * Tells the user about a waiting catalogue update or an offline start, in a panel at the bottom of
 * the page. Enabling the bar subscribes it to the current CatalogueRefresh; both of that object's
 * events lead to Refresh, which picks a state, and Show then puts the state on screen. The
 * component sits on a holder that stays active while only the panel inside is switched, so a
 * hidden bar still reacts to events.
 */
#include "pages/addons_list/catalogue_update_bar.h"

#include "app/page_element_factory.h"
#include "app/page_texts.h"
#include "catalogue/catalogue_refresh.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "localization/now_language.h"
#include "widgets/page_style.h"

namespace pages::addons_list {

using app::PageElementFactory;
using catalogue::CatalogueRefresh;
using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

namespace {

constexpr float kBarHeight = 140;
constexpr float kButtonWidth = 240;

}  // namespace

CatalogueUpdateBar& CatalogueUpdateBar::Build(SceneObject& root) {
    const app::PageTexts& texts = app::PageTexts::Packaged("addons_list");
    SceneObject& holder = SceneObject::Create("CatalogueUpdateBar", &root);
    PageElementFactory::Stretch(holder);
    auto& bar = holder.AddComponent<CatalogueUpdateBar>();

    ui::Image& panel = PageElementFactory::Panel("Panel", holder, PageStyle::PanelLight);
    PageElementFactory::BottomBand(panel.Object(), PageStyle::Margin, kBarHeight,
                                   PageStyle::Margin);
    ui::Text& label = PageElementFactory::Label("Label", panel.Object(), "", PageStyle::SmallSize);
    // The 96 is the label's left inset of 32, the button's right inset of 24 and a gap of 40
    // between them, on a canvas 1080 units wide.
    PageElementFactory::FromTopLeft(
        label.Object(), {32, 0, 1080 - 2 * PageStyle::Margin - kButtonWidth - 96, kBarHeight});
    ui::Button& show = PageElementFactory::Button("ShowButton", panel.Object(),
                                                  texts.Texts("CatalogueUpdateShow"));
    show.Object().Transform().SetAnchors({1, 0.5f}, {1, 0.5f});
    show.Object().Transform().SetPivot({1, 0.5f});
    show.Object().Transform().SetAnchoredPosition({-24, 0});
    show.Object().Transform().SetSizeDelta({kButtonWidth, kBarHeight - 40});
    show.AddListener([] { OnShowRequested.Raise(); });
    // The bar keeps its height at every text size: its note and caption get smaller where a
    // larger size would not fit it.
    label.SetIsAutoSize(true);
    label.SetAutoSizeRange(PageStyle::SmallSize * 0.75f, PageStyle::SmallSize);
    ui::Text& caption = *show.Object().Find("Caption")->GetComponent<ui::Text>();
    caption.SetIsWrapping(false);
    caption.SetIsAutoSize(true);
    caption.SetAutoSizeRange(PageStyle::SmallSize * 0.75f, PageStyle::BodySize);
    // A tap on the offline note puts it away.
    ui::Button& dismiss = panel.Object().AddComponent<ui::Button>();
    // The whole panel is the button, so the state is checked: a tap beside Show must not hide a
    // pending update.
    dismiss.AddListener([&bar] {
        if (bar._state == State::Offline) {
            bar.Show(State::Hidden);
        }
    });

    bar._panel = &panel.Object();
    bar._label = &label;
    bar._showButton = &show;
    panel.Object().SetActive(false);
    return bar;
}

// Enabling again with the same source adds no second pair of handlers, but still refreshes, which
// picks up what changed before the subscription.
void CatalogueUpdateBar::OnEnable() {
    CatalogueRefresh* current = CatalogueRefresh::Current();
    if (current != nullptr && _source.Get() != current) {
        // The old source's handlers go first, while their handles are still known; the lines below
        // overwrite them.
        OnDestroy();
        _source = current->Weak();
        auto self = Weak<CatalogueUpdateBar>();
        _updateAvailable = current->OnUpdateAvailable.Subscribe([self] {
            if (self) {
                self->Refresh();
            }
        });
        _offline = current->OnOffline.Subscribe([self] {
            if (self) {
                self->Refresh();
            }
        });
    }
    Refresh();
}

void CatalogueUpdateBar::OnDestroy() {
    if (CatalogueRefresh* source = _source.Get()) {
        source->OnUpdateAvailable.Remove(_updateAvailable);
        source->OnOffline.Remove(_offline);
    }
    _source = {};
}

// A pending update outranks the offline note. The last branch clears only an update, so a note on
// screen survives further refreshes: offline twice in a row shows it once and leaves it there. If
// an update replaces it, the bar ends hidden, because the flag, shared by all bars, is already
// set.
void CatalogueUpdateBar::Refresh() {
    const CatalogueRefresh* source = _source.Get();
    if (source == nullptr) {
        Show(State::Hidden);
        return;
    }
    const CatalogueRefresh& refresh = *source;
    if (refresh.IsUpdatePending()) {
        Show(State::Update);
    } else if (refresh.IsOffline() && !_isOfflineNoteShown) {
        _isOfflineNoteShown = true;
        Show(State::Offline);
    } else if (_state == State::Update) {
        Show(State::Hidden);
    }
}

void CatalogueUpdateBar::Show(State state) {
    _state = state;
    SceneObject* panel = _panel.Get();
    if (panel == nullptr) {
        return;
    }
    if (state == State::Hidden) {
        panel->SetActive(false);
        return;
    }
    const app::PageTexts& texts = app::PageTexts::Packaged("addons_list");
    const auto language = localization::NowLanguage::Instance().Language();
    _label->SetText(texts.Text(
        state == State::Update ? "CatalogueUpdated" : "OfflineSavedCatalogue", language));
    // The offline note has nothing to apply, so it shows no button and is put away by a tap on the
    // panel.
    _showButton->Object().SetActive(state == State::Update);
    panel->SetActive(true);
}

}  // namespace pages::addons_list
