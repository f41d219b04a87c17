/*
 * Registers a waiting window that has no behaviour of its own.
 */
#include "game/menus/screens/empty_loading_window.h"

namespace karvex::menus {

KARVEX_COMPONENT(EmptyLoadingWindow);

}  // namespace karvex::menus
