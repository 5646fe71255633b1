#pragma once

#include "engine/core/event.h"
#include "engine/core/event_handle.h"
#include "engine/core/object_ref.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace catalogue {
class CatalogueRefresh;
}

namespace pages::addons_list {

// A small bar at the bottom of the list page that tells of the catalogue's freshness without
// moving the list: "Catalogue updated — Show" while a new index waits (a tap on Show raises
// OnShowRequested; the list is rebuilt from it), else "Offline — showing the saved catalogue"
// once per run when the start found no network (a tap hides it). Hidden otherwise.
class CatalogueUpdateBar : public engine::scene::Component {
public:
    // The list page's opener applies the new index and shows the list again.
    static inline engine::core::Event<> OnShowRequested;

    // The bar, inactive, as the last child of the page's root.
    static CatalogueUpdateBar& Build(engine::scene::SceneObject& root);

    // What the bar shows now (tests): none, update or offline.
    enum class State { Hidden, Update, Offline };
    State Shown() const { return _state; }
    engine::ui::Button& ShowButton() const { return *_showButton; }
    engine::ui::Text& Label() const { return *_label; }

    // Forgets that the offline note was shown this run (tests).
    static void ResetOfflineNote() { _isOfflineNoteShown = false; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Refresh();
    void Show(State state);

    static inline bool _isOfflineNoteShown = false;
    State _state = State::Hidden;
    engine::scene::ObjectRef<engine::scene::SceneObject> _panel;
    engine::ui::Text* _label = nullptr;
    engine::ui::Button* _showButton = nullptr;
    engine::core::EventHandle _updateAvailable;
    engine::core::EventHandle _offline;
    engine::core::ObjectRef<catalogue::CatalogueRefresh> _source;
};

}  // namespace pages::addons_list
