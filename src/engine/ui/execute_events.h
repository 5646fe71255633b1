#pragma once

#include <exception>
#include <functional>
#include <vector>

#include "engine/core/unhandled_exception.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine::ui {

// Delivery of pointer events to the handler interfaces of components.
class ExecuteEvents {
public:
    // The components of the object that implement Handler and are active and enabled, scroll
    // views first, then the others in the order they were added.
    template <typename Handler>
    static std::vector<Handler*> HandlersOn(const scene::SceneObject& object) {
        std::vector<Handler*> found;
        std::vector<Handler*> rest;
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            scene::Component& component = object.ComponentAt(i);
            auto* handler = dynamic_cast<Handler*>(&component);
            if (handler == nullptr || !component.IsActiveAndEnabled()) {
                continue;
            }
            (IsScrollView(component) ? found : rest).push_back(handler);
        }
        found.insert(found.end(), rest.begin(), rest.end());
        return found;
    }

    template <typename Handler>
    static bool CanHandle(const scene::SceneObject& object) {
        return !HandlersOn<Handler>(object).empty();
    }

    // The nearest object at or above this one with a Handler (null when none).
    template <typename Handler>
    static scene::SceneObject* HandlerObject(scene::SceneObject* object) {
        for (; object != nullptr; object = object->Parent()) {
            if (CanHandle<Handler>(*object)) {
                return object;
            }
        }
        return nullptr;
    }

    // Calls every Handler on the object (collected before the first call, and skipped when it
    // was disabled by an earlier one). Returns whether any was found. A handler that throws is
    // logged and reported like a component hook; the others and the pointer's gesture go on.
    template <typename Handler>
    static bool Execute(scene::SceneObject& object, const std::function<void(Handler&)>& call) {
        std::vector<Handler*> handlers = HandlersOn<Handler>(object);
        for (Handler* handler : handlers) {
            auto* component = dynamic_cast<scene::Component*>(handler);
            if (component == nullptr || component->IsActiveAndEnabled()) {
                try {
                    call(*handler);
                } catch (...) {
                    core::ReportUnhandledException(std::current_exception());
                }
            }
        }
        return !handlers.empty();
    }

    // Execute on the nearest object upward that has a Handler; returns it (or null).
    template <typename Handler>
    static scene::SceneObject* ExecuteHierarchy(scene::SceneObject* object,
                                                const std::function<void(Handler&)>& call) {
        scene::SceneObject* target = HandlerObject<Handler>(object);
        if (target != nullptr) {
            Execute<Handler>(*target, call);
        }
        return target;
    }

private:
    static bool IsScrollView(const scene::Component& component);
};

}  // namespace engine::ui
