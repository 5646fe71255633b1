#pragma once

#include <list>

#include "ads/native/native_components_container.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "widgets/i_creation.h"
#include "widgets/i_pool.h"

namespace ads::native {

// The one pool of native ad places that lists and pages take from. Places are never
// destroyed: given back, a place is hidden, kept under the pool's object with its colliders on
// again, and keeps its ad for the next taker. Grows through the creator on the same object.
class NativeContainersPool : public engine::scene::Component,
                             public widgets::IPool<NativeComponentsContainer> {
public:
    // The live pool (null when none exists).
    static NativeContainersPool* Pool();

    widgets::ICreation<NativeComponentsContainer>* Creator() override;
    void SetCreator(widgets::ICreation<NativeComponentsContainer>* creator) override {
        _creator = creator;
    }
    // The oldest free place, or a new one; shown.
    NativeComponentsContainer& GetFree() override;
    void SetFree(NativeComponentsContainer& toSetFree) override;

    size_t FreeCount() const { return _freeNative.size(); }

protected:
    // A second pool is a setup error: "Can not be 2 NativeContainersPool".
    void Awake() override;
    void OnDestroy() override;

private:
    std::list<engine::scene::ObjectRef<NativeComponentsContainer>> _freeNative;
    widgets::ICreation<NativeComponentsContainer>* _creator = nullptr;
};

}  // namespace ads::native
