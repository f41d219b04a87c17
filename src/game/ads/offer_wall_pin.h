#pragma once

#include "framework/ui/screens/view_controller.h"
#include "framework/ui/windows/window_view.h"

namespace karvex::ads {

/// The offer wall's pin on the missions screen. The map shows it only where the offer wall's configuration puts it on
/// that screen, and this game's configuration keeps the wall off.
class OfferWallPin : public ui::WindowView {};

/// Drives the pin while the missions screen is presented; the screen shows and hides its window.
class OfferWallPinViewController : public ui::WindowViewControllerOf<OfferWallPin> {
public:
    explicit OfferWallPinViewController(const Ref<OfferWallPin>& window) : WindowViewControllerOf(window) {}
};

}  // namespace karvex::ads
