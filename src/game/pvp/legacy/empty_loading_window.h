#pragma once

#include "framework/ui/windows/window_view.h"

namespace karvex::pvp {

/// A screen that only says it is loading, while the PvP screen waits for the server's PvP configuration.
class EmptyLoadingWindow : public ui::WindowView {};

}  // namespace karvex::pvp
