/*
 * Closes the question and then quits the game, once `Confirm` is called, directly or by its
 * described name.
 */
#include "game/menus/popups/quit_confirm.h"

#include "framework/core/app/quit_util.h"

namespace karvex::menus {

KARVEX_COMPONENT(QuitConfirm);

void QuitConfirm::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Method("Confirm", &QuitConfirm::Confirm);
}

void QuitConfirm::Confirm() {
    Dismiss();
    core::QuitUtil::Quit();
}

}  // namespace karvex::menus
