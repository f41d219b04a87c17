#pragma once

#include "base/ref.h"
#include "engine/scene/component.h"
#include "framework/ui/screens/screen_id.h"

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::subscriptions {

/// Offers the multiplayer subscription once on entering PvP after enough matches, once on entering the tournament after
/// enough of its matches, and once at the first use of the boost. The popup it opens is the menus' preloaded one and
/// the interactor is the application's, both taken where they are used, so neither is a field; the menus' control is
/// found at start, once the menus scene that holds it is built.
class MultiplayerSubscriptionPopupShower final : public Component {
public:
    void OnScreenChanged(menus::MenusScreen screen);
    void ShowPopupPvp();
    void ShowPopupZivazAru();
    /// For the arena's boost-mode toggle, which the arena's menus do not have yet: until they do, nothing calls it.
    void OnToggleBoostMode();

private:
    void OnStart() override;
    void OnDestroy() override;
    void Show(int source);

    Ref<menus::MenusUiControl> _control;
};

}  // namespace karvex::subscriptions
