/*
 * Queues messages and draws them one at a time as a dialog made of the engine's own UI objects.
 * Post brings a message to the frame thread and into the waiting queue; ShowNext takes the front
 * one, builds its object tree and keeps a weak reference to it. The button and the back key both
 * end in CloseShown, which destroys the tree and lets ShowNext put up the next. The queue and the
 * reference have no lock, so everything but Post has to run on the frame thread.
 */
#include "platform/shell/in_app_dialog.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "engine/core/synchronization_context.h"
#include "engine/math/color.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"

namespace platform::shell {

namespace {

using engine::math::Color;
using engine::scene::SceneObject;
namespace ui = engine::ui;

// A phone's dark dialog: every text at least 4.5:1 on the surface, also on the held button.
constexpr Color kBackdrop{0, 0, 0, 0.55f};
constexpr Color kSurface{0.157f, 0.165f, 0.192f, 1};
constexpr Color kTitleColor{0.95f, 0.95f, 0.96f, 1};
constexpr Color kMessageColor{0.82f, 0.83f, 0.86f, 1};
constexpr Color kButtonTextColor{0.56f, 0.72f, 1.0f, 1};
constexpr float kPadding = 24;
constexpr float kTitleSize = 20;
constexpr float kMessageSize = 16;
constexpr float kButtonHeight = 40;
constexpr float kButtonWidth = 88;

// One message as posted. With an empty title the panel is built without a title line.
struct Dialog {
    std::string title;
    std::string text;
};

// Frame-thread state: the dialog on screen and those waiting.
struct State {
    std::deque<Dialog> waiting;
    // Weak, because the scene can destroy the object without going through CloseShown. Test for
    // both null and IsDestroyed before using it.
    engine::scene::ObjectRef<SceneObject> shown;
    // Set with the first dialog and not cleared again: one back key taker serves all later
    // dialogs.
    bool isBackKeyTaken = false;
};

State& Dialogs() {
    static State state;
    return state;
}

// Anchors on the parent's opposite corners with a zero size delta make the object exactly as large
// as its parent, also after the parent is resized.
void Stretch(SceneObject& object) {
    auto& transform = object.Transform();
    transform.SetAnchors({0, 0}, {1, 1});
    transform.SetPivot({0.5f, 0.5f});
    transform.SetAnchoredPosition({0, 0});
    transform.SetSizeDelta({0, 0});
}

// Rich text is off so that markup characters in a posted message appear as they were written. The
// label is no raycast target, so a tap on the button's caption goes to the button behind it.
ui::Text& Label(const std::string& name, SceneObject& parent, const std::string& text, float size,
                Color color) {
    SceneObject& object = SceneObject::Create(name, &parent);
    ui::Text& label = object.AddComponent<ui::Text>();
    label.SetIsRichText(false);
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(ui::TextAnchor::UpperLeft);
    label.SetIsRaycastTarget(false);
    return label;
}

// The message in a masked view as tall as the text, up to MaxMessageHeight; beyond, it scrolls.
void Message(SceneObject& panel, const std::string& text) {
    SceneObject& view = SceneObject::Create("SystemDialogMessageView", &panel);
    // The label inside takes no raycasts, so this invisible image is what gives the view a surface
    // for drags to hit.
    view.AddComponent<ui::Image>().SetColor(Color::Clear());
    view.AddComponent<ui::RectMask>();
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.SetIsHorizontal(false);
    scroll.SetIsVertical(true);
    ui::Text& message =
        Label(std::string(InAppDialog::MessageName), view, text, kMessageSize, kMessageColor);
    auto& transform = message.Transform();
    // Pinned to the view's top edge and as wide as the view. The fitter sets the height, so a
    // longer text grows downwards and its first line stays visible.
    transform.SetAnchors({0, 1}, {1, 1});
    transform.SetPivot({0.5f, 1});
    transform.SetAnchoredPosition({0, 0});
    transform.SetSizeDelta({0, 0});
    message.Object().AddComponent<ui::ContentSizeFitter>().SetVerticalFit(
        ui::FitMode::PreferredSize);
    scroll.SetContent(&message.Object());
    // A line has 312 - 2 * 24 = 264 units. The text is measured at that width: a height of 200
    // gives a view of 200, while 500 gives a view of 360 and leaves 140 to scroll.
    const float width = InAppDialog::PanelWidth - 2 * kPadding;
    const float height = message.PreferredSize(text, width).y;
    auto& size = view.AddComponent<ui::LayoutElement>();
    size.SetPreferredHeight(std::min(height, InAppDialog::MaxMessageHeight));
}

void Buttons(SceneObject& panel) {
    SceneObject& row = SceneObject::Create("SystemDialogButtons", &panel);
    auto& layout = row.AddComponent<ui::HorizontalLayoutGroup>();
    // Without forced expansion the button keeps its preferred 88 by 40 and sits at the right end
    // of the row.
    layout.SetChildAlignment(ui::TextAnchor::MiddleRight);
    layout.SetIsChildControlWidth(true);
    layout.SetIsChildControlHeight(true);
    layout.SetIsChildForceExpandWidth(false);
    layout.SetIsChildForceExpandHeight(false);
    row.AddComponent<ui::LayoutElement>().SetPreferredHeight(kButtonHeight);

    SceneObject& object = SceneObject::Create(std::string(InAppDialog::ButtonName), &row);
    ui::Image& background = object.AddComponent<ui::Image>();
    // The same colour as the panel, so at rest only the caption marks the button.
    background.SetColor(kSurface);
    auto& size = object.AddComponent<ui::LayoutElement>();
    size.SetPreferredWidth(kButtonWidth);
    size.SetPreferredHeight(kButtonHeight);
    ui::Button& button = object.AddComponent<ui::Button>();
    button.SetTargetGraphic(&background);
    // The surface lightens under the mouse and more while held.
    ui::ColorBlock tints;
    // Factors on the image's colour, hence above 1 to lighten it: the red part 0.157 becomes about
    // 0.20 under the mouse and 0.25 while held.
    tints.highlightedColor = {1.3f, 1.3f, 1.3f, 1};
    tints.pressedColor = {1.6f, 1.6f, 1.6f, 1};
    button.SetColors(tints);
    ui::Text& caption = Label("Caption", object, std::string(InAppDialog::ButtonCaption),
                              kMessageSize, kButtonTextColor);
    // Replaces the upper left alignment that Label sets, to centre the caption in the stretched
    // rectangle.
    caption.SetAlignment(ui::TextAnchor::MiddleCenter);
    Stretch(caption.Object());
    // Captures nothing: CloseShown looks the dialog up in the shared state, so the listener keeps
    // no reference into the tree it destroys.
    button.AddListener([] { InAppDialog::CloseShown(); });
}

// Creation order matters: the backdrop comes before the panel so that it lies beneath it, and the
// column stacks title, message and buttons in the order they are added.
SceneObject& Build(const Dialog& dialog) {
    SceneObject& root = SceneObject::Create(std::string(InAppDialog::RootName));
    auto& scaler = root.AddComponent<ui::CanvasScaler>();
    scaler.scaleMode = ui::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {InAppDialog::ReferenceWidth, InAppDialog::ReferenceHeight};
    // Zero scales by the width alone: on a screen 1080 pixels wide a unit is 3 pixels and the
    // panel 936 pixels, whatever the screen's height.
    scaler.matchWidthOrHeight = 0;
    root.AddComponent<ui::Canvas>().SetSortingOrder(InAppDialog::SortingOrder);

    // Dims everything below and takes its taps.
    SceneObject& backdrop = SceneObject::Create("SystemDialogBackdrop", &root);
    Stretch(backdrop);
    backdrop.AddComponent<ui::Image>().SetColor(kBackdrop);

    SceneObject& panel = SceneObject::Create(std::string(InAppDialog::PanelName), &root);
    auto& box = panel.Transform();
    box.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    box.SetPivot({0.5f, 0.5f});
    box.SetAnchoredPosition({0, 0});
    // Only the width is fixed. The height starts at zero and comes from the fitter below, which
    // follows the column's contents.
    box.SetSizeDelta({InAppDialog::PanelWidth, 0});
    panel.AddComponent<ui::Image>().SetColor(kSurface);
    auto& column = panel.AddComponent<ui::VerticalLayoutGroup>();
    column.SetPadding({kPadding, kPadding, kPadding, kPadding / 2});
    column.SetSpacing(16);
    column.SetIsChildControlWidth(true);
    column.SetIsChildControlHeight(true);
    column.SetIsChildForceExpandWidth(true);
    column.SetIsChildForceExpandHeight(false);
    panel.AddComponent<ui::ContentSizeFitter>().SetVerticalFit(ui::FitMode::PreferredSize);

    // An empty label would still cost the column's spacing of 16, so none is created.
    if (!dialog.title.empty()) {
        Label(std::string(InAppDialog::TitleName), panel, dialog.title, kTitleSize, kTitleColor);
    }
    Message(panel, dialog.text);
    Buttons(panel);
    return root;
}

// The back key is the cancel button: it closes the dialog and reaches no page.
void TakeBackKey() {
    State& state = Dialogs();
    if (state.isBackKeyTaken) {
        return;
    }
    state.isBackKeyTaken = true;
    // The taker stays installed between dialogs; with nothing on screen it passes on the false
    // from CloseShown.
    ui::EventSystem::Instance().SetBackKeyTaker([] { return InAppDialog::CloseShown(); });
}

// Leaves a dialog that is still up alone, so it can be called after any change to the queue. A
// reference to an object destroyed elsewhere counts as a free place.
void ShowNext() {
    State& state = Dialogs();
    if (state.shown.Get() != nullptr && !state.shown->IsDestroyed()) {
        return;
    }
    state.shown.Reset();
    if (state.waiting.empty()) {
        return;
    }
    Dialog dialog = std::move(state.waiting.front());
    state.waiting.pop_front();
    state.shown = Build(dialog).Weak();
    TakeBackKey();
}

}  // namespace

void InAppDialog::Post(std::string title, std::string text) {
    // Mutable because running it moves the dialog out into the queue; it is therefore good for one
    // call only.
    auto show = [dialog = Dialog{std::move(title), std::move(text)}]() mutable {
        Dialogs().waiting.push_back(std::move(dialog));
        ShowNext();
    };
    auto& frameThread = engine::core::SynchronizationContext::FrameThread();
    // On the frame thread the dialog is queued, and built if none is up, before Post returns. From
    // another thread the same callable runs later on the frame thread.
    if (frameThread.IsCurrentThread()) {
        show();
    } else {
        frameThread.Post(std::move(show));
    }
}

// One on screen and two waiting give 3. An object that went away with its scene is not counted,
// even while the reference to it has yet to be reset.
size_t InAppDialog::Count() {
    const State& state = Dialogs();
    const SceneObject* shown = state.shown.Get();
    return state.waiting.size() + (shown != nullptr && !shown->IsDestroyed() ? 1 : 0);
}

bool InAppDialog::CloseShown() {
    State& state = Dialogs();
    SceneObject* shown = state.shown.Get();
    if (shown == nullptr || shown->IsDestroyed()) {
        // Gone with its scene: the next one may follow.
        ShowNext();
        return false;
    }
    shown->Destroy();
    // Dropped before ShowNext, which then finds the place free without depending on how soon
    // Destroy marks the object.
    state.shown.Reset();
    ShowNext();
    return true;
}

// The queue is emptied and ShowNext is not called, so nothing follows the dialog destroyed here.
void InAppDialog::CloseAll() {
    State& state = Dialogs();
    state.waiting.clear();
    if (SceneObject* shown = state.shown.Get(); shown != nullptr && !shown->IsDestroyed()) {
        shown->Destroy();
    }
    state.shown.Reset();
}

}  // namespace platform::shell
