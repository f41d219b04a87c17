#pragma once

#include "base/enum.h"

namespace karvex::app {

/// The kind of scene that is up, or that has started loading.
KARVEX_ENUM(AppState, None, Main, Menus, Level);

/// The area of the game that the player is in; it decides which energy and score the top bar shows.
KARVEX_ENUM(GameMode, Default, ZivazAru, PVP, Undefined);

}  // namespace karvex::app

namespace karvex {
using app::AppState;
using app::GameMode;
}  // namespace karvex
