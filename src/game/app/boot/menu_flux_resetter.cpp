#include "base/guard.h"
#include "game/app/app.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::app {

/// Takes the menus back to the hub once the game has reconnected after a critical request failed.
class MenuFluxResetter : public Component {
public:
    void Describe(Fields& fields) override { fields.Required("menuControl", _menuControl); }

    /// After a sync with the game server, takes the menus back to the hub if their data was found to differ from
    /// the server's. Nothing in the game reports such a mismatch yet, so nothing sets the flag nor calls this, and
    /// only the reconnection takes the menus back to the hub.
    void OnMetagameSync() {
        if (_recentDataMismatch) ShowHub();
        _recentDataMismatch = false;
    }

private:
    void OnStart() override {
        App::MetagameStatus().CriticalRouteFailed.Subscribe(
            this, [this] { App::MetagameStatus().ExecuteOnConnect(Guard(this, &MenuFluxResetter::ShowHub)); });
    }

    void OnDestroy() override {
        if (App::IsValid()) App::MetagameStatus().CriticalRouteFailed.UnsubscribeAll(this);
    }

    void ShowHub() { _menuControl->ShowScreen(menus::MenusScreen::Hub); }

    Ref<menus::MenusUiControl> _menuControl;
    bool _recentDataMismatch = false;
};

KARVEX_COMPONENT(MenuFluxResetter);

}  // namespace karvex::app
