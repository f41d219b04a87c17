#pragma once

#include "framework/ui/windows/window_view.h"

namespace karvex::menus {

/// What a screen shows while its controller is still fetching what the real screen needs.
class EmptyLoadingWindow : public ui::WindowView {};

}  // namespace karvex::menus
