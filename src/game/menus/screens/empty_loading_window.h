#pragma once

#include "framework/ui/windows/window_view.h"

namespace karvex::menus {

/// What a screen shows while its controller is still fetching what the real screen needs. It is a window rather than a
/// plain component view: the arena's waiting screen lists it among its windows, which only the window manager shows
/// and hides; the seasonal events' waiting screen shows and dismisses it by hand, as it would the plain view.
class EmptyLoadingWindow : public ui::WindowView {};

}  // namespace karvex::menus
