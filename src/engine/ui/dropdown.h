#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/color_block.h"
#include "engine/ui/graphic.h"
#include "engine/ui/i_back_key_handler.h"
#include "engine/ui/i_pointer_click_handler.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

// How the option list of a dropdown looks; sizes in interface units.
struct DropdownListStyle {
    float itemHeight = 96;
    float fontSize = 36;
    int maxVisibleItems = 6;
    float padding = 8;
    float iconSize = 72;
    math::Color textColor{0.93f, 0.94f, 0.96f, 1};
    math::Color panelColor{0.16f, 0.17f, 0.21f, 1};
    math::Color itemColor{0, 0, 0, 0};
    math::Color selectedItemColor{0.25f, 0.45f, 0.95f, 0.35f};
    // The rows' tints while hovered or held (a clear row shows none: give it a colour).
    ColorBlock itemColors;
    render::SpritePtr panelSprite;  // nine-sliced when it has borders
    render::SpritePtr itemSprite;
    // The sorting order of the list's own canvas (its blocker sits one below).
    int sortingOrder = 30000;
};

// A choice among options that carry a text and/or a picture. Value() is the chosen index; −1
// means none is chosen, which shows the placeholder (only possible with a placeholder).
//
// Value rules:
//   SetValue(v): nothing when v equals Value() or there are no options; otherwise v is
//                clamped to −1 (with a placeholder, else 0) … last index, stored, shown, and
//                OnValueChanged fires with it (also when clamping lands on the old value).
//   ClearOptions: the value becomes −1 (with a placeholder) or 0 (without), silently.
//   AddOptions never changes the value.
// A click opens the option list over everything (a canvas of its own at a very high order,
// with a full-screen blocker behind it that closes the list); picking an option sets the value
// and closes it.
// While the list is open the back key (Escape) closes it and means nothing else.
class Dropdown : public Selectable, public IPointerClickHandler, public IBackKeyHandler {
public:
    struct OptionData {
        std::string text;
        render::SpritePtr image;
    };

    const std::vector<OptionData>& Options() const { return _options; }
    void AddOptions(const std::vector<OptionData>& options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<render::SpritePtr>& images);
    void ClearOptions();

    int Value() const { return _value; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    core::Event<int>& OnValueChanged() { return _onValueChanged; }

    // The caption shows the chosen option's text and picture.
    void SetCaptionText(Text* caption);
    void SetCaptionImage(Image* caption);
    Text* CaptionText() const { return _captionText.Get(); }
    Image* CaptionImage() const { return _captionImage.Get(); }
    // Shown while no option is chosen; without one, −1 is not a possible value.
    void SetPlaceholder(Graphic* placeholder);
    Graphic* Placeholder() const { return _placeholder.Get(); }
    // Shows the current value in the caption and the placeholder.
    void RefreshShownValue();

    DropdownListStyle& ListStyle() { return _style; }
    void Show();
    void Hide();
    bool IsExpanded() const { return _list.IsAlive(); }
    // The open option list (its items are buttons), or null.
    scene::SceneObject* ListObject() const { return _list.Get(); }
    void OnBackKey() override { Hide(); }
    // The list's root object while it is open (its items are named "Item 0", "Item 1", …).
    scene::SceneObject* List() const { return _list.Get(); }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int value, bool isNotifying);
    void BuildList(scene::SceneObject& rootCanvas);
    scene::SceneObject& BuildItem(scene::SceneObject& content, int index);
    void PlaceList(scene::SceneObject& list, float height);
    void OnItemChosen(int index);
    void DestroyList();

    std::vector<OptionData> _options;
    int _value = 0;
    scene::ObjectRef<Text> _captionText;
    scene::ObjectRef<Image> _captionImage;
    scene::ObjectRef<Graphic> _placeholder;
    DropdownListStyle _style;
    scene::ObjectRef<scene::SceneObject> _list;
    scene::ObjectRef<scene::SceneObject> _blocker;
    core::Event<int> _onValueChanged;
};

}  // namespace engine::ui
