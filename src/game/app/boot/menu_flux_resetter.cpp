#include "base/guard.h"
#include "game/app/app.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::app {

/// Takes the menus back to the hub once the game has reconnected after a critical request failed.
class MenuFluxResetter : public Component {
public:
    void Describe(Fields& fields) override { fields.Required("menuControl", _menuControl); }

private:
    void OnStart() override {
        App::MetagameStatus().CriticalRouteFailed.Subscribe(
            this, [this] { App::MetagameStatus().ExecuteOnConnect(Guard(this, &MenuFluxResetter::ShowHub)); });
    }

    void ShowHub() { _menuControl->ShowScreen(menus::MenusScreen::Hub); }

    // Nothing in the game reports a mismatch between the data of the menus and the game server's, so there is no
    // flag of one for a sync to act on, and only the reconnection takes the menus back to the hub.
    Ref<menus::MenusUiControl> _menuControl;
};

KARVEX_COMPONENT(MenuFluxResetter);

}  // namespace karvex::app
