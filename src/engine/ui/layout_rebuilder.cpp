#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/service_slots.h"
#include "engine/core/unhandled_exception.h"
#include "engine/scene/component.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/i_layout_controller.h"
#include "engine/ui/i_layout_element.h"
#include "engine/ui/layout_group.h"

namespace engine::ui {

namespace {

std::vector<scene::ObjectRef<scene::SceneObject>>& Marked() {
    return core::ServiceSlots::Engine().Get<std::vector<scene::ObjectRef<scene::SceneObject>>>();
}

int& RebuildDepth() {
    static int depth = 0;
    return depth;
}

template <typename Interface>
std::vector<Interface*> EnabledOn(const scene::SceneObject& object) {
    std::vector<Interface*> found;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        scene::Component& component = object.ComponentAt(i);
        if (auto* match = dynamic_cast<Interface*>(&component);
            match != nullptr && component.IsActiveAndEnabled()) {
            found.push_back(match);
        }
    }
    return found;
}

bool HasGroup(const scene::SceneObject& object) {
    for (ILayoutController* controller : EnabledOn<ILayoutController>(object)) {
        if (!controller->IsSelfController()) {
            return true;
        }
    }
    return false;
}

// Inputs bottom up: a parent's totals are made of its children's sizes. A subtree without
// layout components on its top object has no inputs that anyone above reads.
template <typename Call>
void CalculateInputs(scene::SceneObject& object, const Call& call) {
    if (!object.IsActiveInHierarchy()) {
        return;
    }
    std::vector<ILayoutElement*> elements = EnabledOn<ILayoutElement>(object);
    if (elements.empty() && !HasGroup(object)) {
        return;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        CalculateInputs(object.Child(i), call);
    }
    for (ILayoutElement* element : elements) {
        call(*element);
    }
}

// Placement top down, fitters before groups on the same object; children without
// controllers of their own above them are roots of their own and are skipped here.
template <typename Call>
void Control(scene::SceneObject& object, const Call& call) {
    if (!object.IsActiveInHierarchy()) {
        return;
    }
    std::vector<ILayoutController*> controllers = EnabledOn<ILayoutController>(object);
    if (controllers.empty()) {
        return;
    }
    std::stable_partition(controllers.begin(), controllers.end(),
                          [](ILayoutController* c) { return c->IsSelfController(); });
    for (ILayoutController* controller : controllers) {
        call(*controller);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Control(object.Child(i), call);
    }
}

// Counts nested rebuilds; left by any road, a throw included, or later passes never run.
class RebuildScope {
public:
    RebuildScope() { ++RebuildDepth(); }
    ~RebuildScope() { --RebuildDepth(); }
    RebuildScope(const RebuildScope&) = delete;
    RebuildScope& operator=(const RebuildScope&) = delete;
};

void Rebuild(scene::SceneObject& root) {
    RebuildScope scope;
    CalculateInputs(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    CalculateInputs(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(scene::RectTransform& rect) {
    scene::SceneObject* root = &rect.Object();
    while (root->Parent() != nullptr && HasGroup(*root->Parent())) {
        root = root->Parent();
    }
    if (root == &rect.Object() && EnabledOn<ILayoutController>(*root).empty()) {
        return;
    }
    auto& marked = Marked();
    const bool isMarked = std::any_of(marked.begin(), marked.end(),
                                      [root](const auto& ref) { return ref.Get() == root; });
    if (!isMarked) {
        scene::FrameLoop::Instance().RequestFrame();
        marked.push_back(root->Weak());
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(scene::RectTransform& rect) {
    Rebuild(rect.Object());
}

// Marks made while rebuilding (a size that changed under a fitter) wait for the next pass.
void LayoutRebuilder::RebuildMarked() {
    if (RebuildDepth() > 0) {
        return;
    }
    for (LayoutGroup* group : std::vector<LayoutGroup*>(LayoutGroup::ActiveGroups())) {
        if (group->IsChildListChanged()) {
            group->SetDirty();
        }
    }
    std::vector<scene::ObjectRef<scene::SceneObject>> roots;
    roots.swap(Marked());
    // A fault costs only its own root: the other marked layouts are already taken off the list.
    for (const auto& ref : roots) {
        if (scene::SceneObject* root = ref.Get(); root != nullptr && !root->IsDestroyed()) {
            try {
                Rebuild(*root);
            } catch (...) {
                core::ReportUnhandledException(std::current_exception());
            }
        }
    }
}

size_t LayoutRebuilder::MarkedCount() {
    return Marked().size();
}

bool LayoutRebuilder::IsRebuilding() {
    return RebuildDepth() > 0;
}

void LayoutRebuilder::Clear() {
    Marked().clear();
}

}  // namespace engine::ui
