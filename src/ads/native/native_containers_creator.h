#pragma once

#include "ads/native/native_components_container.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "widgets/i_creation.h"
#include "widgets/i_pool.h"

namespace ads::native {

// Makes native ad places from the native ad template, each told the pool it goes back to (the
// pool on the creator's own object, found on first use).
class NativeContainersCreator : public engine::scene::Component,
                                public widgets::ICreation<NativeComponentsContainer> {
public:
    explicit NativeContainersCreator(engine::scene::Template nativeTemplate)
        : nativeTemplate(std::move(nativeTemplate)) {}

    // Builds one place; its root carries a NativeComponentsContainer.
    engine::scene::Template nativeTemplate;

    widgets::IPool<NativeComponentsContainer>* Pool() override;
    void SetPool(widgets::IPool<NativeComponentsContainer>* pool) override { _pool = pool; }
    // A new instance of the template, under the creator's object.
    NativeComponentsContainer& Create() override;

private:
    widgets::IPool<NativeComponentsContainer>* _pool = nullptr;
};

}  // namespace ads::native
