#pragma once

#include "base/ref.h"
#include "engine/scene/component.h"
#include "framework/ui/screens/screen_id.h"

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::subscriptions {

/// Offers the multiplayer subscription once on entering PvP after enough matches, once on entering the tournament after
/// enough of its matches, and once at the first use of the boost.
class MultiplayerSubscriptionPopupShower final : public Component {
public:
    void OnScreenChanged(menus::MenusScreen screen);
    void ShowPopupPvp();
    void ShowPopupZivazAru();
    void OnToggleBoostMode();

private:
    void OnStart() override;
    void OnDestroy() override;
    void Show(int source);

    Ref<menus::MenusUiControl> _control;
};

}  // namespace karvex::subscriptions
