#pragma once

#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::campaign {

class Map;
class Missions;
class Region;

/// The missions screen: the map, with the missions panel over it.
class MissionsScreenViewController final : public menus::MenuScreenViewController {
public:
    explicit MissionsScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;

private:
    void OnRegionMapSelected(Region& region);

    Ref<Map> _map;
    Ref<Missions> _missions;
};

}  // namespace karvex::campaign
