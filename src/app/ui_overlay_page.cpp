/*
 * Showing or hiding a popup starts only its own animation; the previous page passed in is ignored,
 * so it stays as it was.
 */
#include "app/ui_overlay_page.h"

namespace app {

void UIOverlayPage::CurrentPageShow(UIBasePage* /*previousPage*/) {
    PlayShowAnimation();
}

void UIOverlayPage::CurrentPageHide(UIBasePage* /*previousPage*/) {
    PlayHideAnimation();
}

}  // namespace app
