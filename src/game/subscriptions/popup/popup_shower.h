#pragma once

#include "base/ref.h"
#include "engine/scene/component.h"
#include "framework/ui/screens/screen_id.h"
#include "game/analytics/analytics_enums.h"

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::subscriptions {

class MultiplayerSubscriptionInteractor;
class MultiplayerSubscriptionPopup;

/// Offers the multiplayer subscription once on entering PvP after enough matches, once on entering the tournament after
/// enough of its matches, and once at the first use of the boost.
class MultiplayerSubscriptionPopupShower final : public Component {
public:
    void Describe(Fields& fields) override;

    void OnScreenChanged(menus::MenusScreen screen);
    void ShowPopupPvp();
    void ShowPopupZivazAru();
    /// For the arena's boost-mode toggle, which the arena's menus do not have yet: until they do, nothing calls it.
    void OnToggleBoostMode();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Show(analytics::SubscriptionSource source);

    /// The menus' preloaded popup. The popup factory makes it from its template when first asked, outside the scene
    /// that holds this component, so the scene cannot name it: it is taken from the factory when first shown.
    Ref<MultiplayerSubscriptionPopup> _subscriptionPopup;
    Ref<menus::MenusUiControl> _control;
    /// The application's, taken at creation; none where no game runs.
    MultiplayerSubscriptionInteractor* _subscriptionInteractor = nullptr;
};

}  // namespace karvex::subscriptions
