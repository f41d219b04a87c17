#pragma once

#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::campaign {
class Map;
class Missions;
class Region;
}  // namespace karvex::campaign

namespace karvex::menus {

/// The missions screen: the map, with the missions panel over it.
class MissionsScreenViewController final : public MenuScreenViewController {
public:
    explicit MissionsScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;

private:
    void OnRegionMapSelected(campaign::Region& region);

    Ref<campaign::Map> _map;
    Ref<campaign::Missions> _missions;
};

}  // namespace karvex::menus
