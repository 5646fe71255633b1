/*
 * Ends a released container by destroying the scene object that carries it.
 */
#include "pages/start_loading/start_loading_page_pool.h"

namespace pages::start_loading {

void StartLoadingPagePool::SetFree(StartLoadingPageElementsContainer& container) {
    engine::scene::Destroy(container.Object());
}

}  // namespace pages::start_loading
