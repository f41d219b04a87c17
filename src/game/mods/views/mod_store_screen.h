#pragma once

#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::mods {

/// The mod store, with the mini cards and the tournament's top bar.
class ModStoreScreenViewController final : public menus::MenuScreenViewController {
public:
    explicit ModStoreScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
};

}  // namespace karvex::mods
