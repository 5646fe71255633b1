/*
 * Creates ad places by instantiating a template under its own object and gives each the pool to
 * return to; a missing template or container is a setup error and throws.
 */
#include "ads/native/native_containers_creator.h"

#include <stdexcept>

namespace ads::native {

widgets::IPool<NativeComponentsContainer>* NativeContainersCreator::Pool() {
    // A failed search is not remembered, so a pool component added later is still found.
    if (_pool == nullptr) {
        _pool = Object().GetComponent<widgets::IPool<NativeComponentsContainer>>();
    }
    return _pool;
}

NativeComponentsContainer& NativeContainersCreator::Create() {
    if (!nativeTemplate) {
        throw std::logic_error("NativeContainersCreator has no native ad template.");
    }
    engine::scene::SceneObject& root = engine::scene::Instantiate(nativeTemplate, &Object());
    auto* container = root.GetComponent<NativeComponentsContainer>();
    if (container == nullptr) {
        throw std::logic_error("The native ad template's root has no NativeComponentsContainer.");
    }
    container->Pool = Pool();
    return *container;
}

}  // namespace ads::native
