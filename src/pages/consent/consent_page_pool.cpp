/*
 * Destroys a returned container's whole scene object, rows included.
 */
#include "pages/consent/consent_page_pool.h"

namespace pages::consent {

void ConsentPagePool::SetFree(ConsentPageElementsContainer& container) {
    engine::scene::Destroy(container.Object());
}

}  // namespace pages::consent
