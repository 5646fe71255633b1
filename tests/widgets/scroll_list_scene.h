#pragma once

// A recycling list of plain cards (a panel and a label) over a data source of small records, in
// a full-screen scroll view: the fixture of the list's tests and of the list-scroll benchmark.
//
//   Canvas (scaled against 1080 × 1920, matching width, or unscaled: units = pixels)
//     View     full screen, Image + RectMask, AdaptiveScrollRectForPivot, PlainCardList
//       Content  anchored at the view's middle along the scroll axis, stretched across it,
//                layout group + content size fitter along the axis
//         Card × n  Image, child Label (Text)
//   CardPool (inactive) holds the free cards.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vertical_layout_group.h"
#include "widgets/adaptive_scroll_rect_for_pivot.h"
#include "widgets/dynamic_scroll_rect.h"

namespace widgets::testing {

// One record of the data source.
struct PlainListItem {
    int32_t id = 0;
    std::string title;
};

inline std::vector<PlainListItem> MakePlainItems(int count) {
    std::vector<PlainListItem> items;
    items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        items.push_back({i, "Item " + std::to_string(i)});
    }
    return items;
}

// The list over PlainListItem: attached cards in display order with their data indices, free
// cards parked under an inactive pool object and reused, never destroyed.
class PlainCardList : public DynamicScrollRect<PlainListItem> {
public:
    struct Attached {
        int index;
        engine::scene::SceneObject* card;
    };

    // Scene values: the card's length along the scroll axis and its breadth across it (units).
    float cardLength = 200;
    float cardBreadth = 1000;
    engine::scene::SceneObject* pool = nullptr;

    int FirstIndex() const { return _attached.empty() ? -1 : _attached.front().index; }
    int LastUsedIndex() const { return _attached.empty() ? -1 : _attached.back().index; }
    const std::deque<Attached>& AttachedCards() const { return _attached; }
    int CardsCreated() const { return _cardsCreated; }
    // Attaches and detaches so far, and the most that happened within one frame.
    int Changes() const { return _changes; }
    int MaxChangesInOneFrame() const { return _maxChangesInOneFrame; }
    // Removals asked for while nothing was attached (the extents alone decide them).
    int EmptyRemovals() const { return _emptyRemovals; }

    bool IsElementsToAddAtTopExist() const override {
        return !_attached.empty() && _attached.front().index > 0;
    }
    bool IsElementsToAddAtBottomExist() const override {
        return LastUsedIndex() + 1 < static_cast<int>(DataSource.size());
    }

    void ToBaseState() override {
        DynamicScrollRect::ToBaseState();
        DataSource.clear();
        while (!_attached.empty()) {
            Free(_attached.front().card);
            _attached.pop_front();
        }
    }

    // Puts cards for [first, first + count) in place at once (a list restored mid-way).
    void AttachRange(int first, int count) {
        for (int i = first; i < first + count; ++i) {
            _attached.push_back({i, &Take(i)});
        }
    }

protected:
    void AddFirst() override {
        const int index = FirstIndex() - 1;
        engine::scene::SceneObject& card = Take(index);
        card.SetAsFirstSibling();
        _attached.push_front({index, &card});
        Count();
    }
    void AddLast() override {
        const int index = LastUsedIndex() + 1;
        _attached.push_back({index, &Take(index)});
        Count();
    }
    void RemoveFirst() override {
        if (_attached.empty()) {
            ++_emptyRemovals;
            return;
        }
        Free(_attached.front().card);
        _attached.pop_front();
        Count();
    }
    void RemoveLast() override {
        if (_attached.empty()) {
            ++_emptyRemovals;
            return;
        }
        Free(_attached.back().card);
        _attached.pop_back();
        Count();
    }

private:
    engine::scene::SceneObject& Take(int index) {
        engine::scene::SceneObject* card = nullptr;
        if (!_free.empty()) {
            card = _free.back();
            _free.pop_back();
        } else {
            card = &Create();
        }
        card->SetParent(&ScrollRect()->Content()->Object());
        card->SetActive(true);
        card->Child(0).GetComponent<engine::ui::Text>()->SetText(
            DataSource.at(static_cast<size_t>(index)).title);
        return *card;
    }

    void Free(engine::scene::SceneObject* card) {
        card->SetActive(false);
        card->SetParent(pool);
        _free.push_back(card);
    }

    engine::scene::SceneObject& Create() {
        ++_cardsCreated;
        engine::scene::SceneObject& card = engine::scene::SceneObject::Create("Card", pool);
        const int axis = ScrollRect()->IsHorizontal() ? 0 : 1;
        engine::math::Vector2 size;
        size[axis] = cardLength;
        size[1 - axis] = cardBreadth;
        card.Transform().SetSizeDelta(size);
        card.AddComponent<engine::ui::Image>().SetColor({0.2f, 0.22f, 0.27f, 1});
        engine::scene::SceneObject& label = engine::scene::SceneObject::Create("Label", &card);
        label.Transform().SetAnchors({0, 0}, {1, 1});
        label.Transform().SetSizeDelta({-40, -40});
        label.AddComponent<engine::ui::Text>().SetFontSize(40);
        return card;
    }

    void Count() {
        ++_changes;
        const int64_t frame = engine::core::Clock::Instance().FrameCount();
        _changesThisFrame = frame == _changeFrame ? _changesThisFrame + 1 : 1;
        _changeFrame = frame;
        _maxChangesInOneFrame = std::max(_maxChangesInOneFrame, _changesThisFrame);
    }

    std::deque<Attached> _attached;
    std::vector<engine::scene::SceneObject*> _free;
    int _cardsCreated = 0;
    int _changes = 0;
    int _changesThisFrame = 0;
    int64_t _changeFrame = -1;
    int _maxChangesInOneFrame = 0;
    int _emptyRemovals = 0;
};

// The list's scene values for a full-screen list (see DynamicScrollRect).
constexpr float kSceneShowModifier = PlainCardList::kWindowCoveringShowModifier;
constexpr float kSceneHideModifier = PlainCardList::kWindowCoveringHideModifier;

struct ListSceneOptions {
    int screenWidth = 540;
    int screenHeight = 960;
    // Scaled against the 1080 × 1920 reference (matching width); unscaled: 1 unit = 1 pixel.
    bool isScaled = true;
    bool isHorizontal = false;
    float showModifier = kSceneShowModifier;
    float hideModifier = kSceneHideModifier;
    float cardLength = 200;
    float spacing = 16;
    int itemCount = 0;
    // Initialize the list at once (before the first frame).
    bool isInitialized = true;
};

struct ListScene {
    engine::scene::SceneObject* canvas = nullptr;
    engine::scene::SceneObject* view = nullptr;
    engine::scene::SceneObject* content = nullptr;
    AdaptiveScrollRectForPivot* scroll = nullptr;
    PlainCardList* list = nullptr;

    int Axis() const { return scroll->IsHorizontal() ? 0 : 1; }
    // World rectangles (root canvas space: pixels on screen).
    engine::math::Rect ViewRect() const { return view->Transform().WorldRect(); }
    engine::math::Rect ContentRect() const { return content->Transform().WorldRect(); }
    // Whether the view shows no gap: at each end the content reaches the view's edge, or the
    // data's own end is attached there (the list's start or end may show past it).
    bool IsWindowCovered() const {
        const int lastIndex = static_cast<int>(list->DataSource.size()) - 1;
        if (lastIndex < 0) {
            return true;
        }
        const engine::math::Rect viewRect = ViewRect();
        const engine::math::Rect contentRect = ContentRect();
        const bool isVertical = Axis() == 1;
        // The top end is the upper (y max) or the left (x min) one.
        const bool isTopCovered =
            list->FirstIndex() == 0 || (isVertical ? contentRect.YMax() >= viewRect.YMax() - 0.5f
                                                   : contentRect.XMin() <= viewRect.XMin() + 0.5f);
        const bool isBottomCovered = list->LastUsedIndex() == lastIndex ||
                                     (isVertical ? contentRect.YMin() <= viewRect.YMin() + 0.5f
                                                 : contentRect.XMax() >= viewRect.XMax() - 0.5f);
        return isTopCovered && isBottomCovered;
    }
};

// List is PlainCardList or a subclass of it (the benchmark's timed list).
template <typename List = PlainCardList>
ListScene BuildListScene(const ListSceneOptions& options) {
    using engine::scene::SceneObject;
    engine::render::Screen::Instance().SetPixelSize(options.screenWidth, options.screenHeight);
    ListScene scene;
    SceneObject& canvas = SceneObject::Create("Canvas");
    if (options.isScaled) {
        canvas.AddComponent<engine::ui::CanvasScaler>();
    }
    canvas.AddComponent<engine::ui::Canvas>();
    scene.canvas = &canvas;

    SceneObject& view = SceneObject::Create("List", &canvas);
    view.Transform().SetAnchors({0, 0}, {1, 1});
    view.Transform().SetSizeDelta({0, 0});
    view.AddComponent<engine::ui::Image>().SetColor({0.1f, 0.1f, 0.12f, 1});
    view.AddComponent<engine::ui::RectMask>();
    auto& scroll = view.AddComponent<AdaptiveScrollRectForPivot>();
    scroll.SetIsHorizontal(options.isHorizontal);
    scroll.SetIsVertical(!options.isHorizontal);
    scene.view = &view;
    scene.scroll = &scroll;

    SceneObject& content = SceneObject::Create("Content", &view);
    engine::scene::RectTransform& rect = content.Transform();
    auto& fitter = content.AddComponent<engine::ui::ContentSizeFitter>();
    if (options.isHorizontal) {
        rect.SetAnchors({0.5f, 0}, {0.5f, 1});
        rect.SetSizeDelta({0, 0});
        rect.SetPivot({0, 0.5f});
        auto& group = content.AddComponent<engine::ui::HorizontalLayoutGroup>();
        group.SetSpacing(options.spacing);
        group.SetChildAlignment(engine::ui::TextAnchor::MiddleLeft);
        fitter.SetHorizontalFit(engine::ui::FitMode::PreferredSize);
    } else {
        rect.SetAnchors({0, 0.5f}, {1, 0.5f});
        rect.SetSizeDelta({0, 0});
        rect.SetPivot({0.5f, 1});
        auto& group = content.AddComponent<engine::ui::VerticalLayoutGroup>();
        group.SetSpacing(options.spacing);
        group.SetChildAlignment(engine::ui::TextAnchor::UpperCenter);
        fitter.SetVerticalFit(engine::ui::FitMode::PreferredSize);
    }
    scroll.SetContent(&content);
    scene.content = &content;

    SceneObject& pool = SceneObject::Create("CardPool");
    pool.SetActive(false);
    auto& list = view.AddComponent<List>();
    list.pool = &pool;
    list.cardLength = options.cardLength;
    list.deltaForElementShowModifier = options.showModifier;
    list.deltaForElementHideModifier = options.hideModifier;
    list.DataSource = MakePlainItems(options.itemCount);
    scene.list = &list;
    if (options.isInitialized) {
        list.Initialize();
    }
    // The content's start edge at the view's start edge: the list begins at its top.
    engine::ui::UISystem::FitCanvasesToScreen();
    const engine::math::Vector2 viewSize = view.Transform().Rect().Size();
    if (options.isHorizontal) {
        rect.SetAnchoredPosition({-viewSize.x * 0.5f, 0});
    } else {
        rect.SetAnchoredPosition({0, viewSize.y * 0.5f});
    }
    return scene;
}

}  // namespace widgets::testing
