#include "base/guard.h"
#include "game/app/app.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::app {

/// Takes the menus back to the hub once the game has reconnected after a critical request failed.
class MenuFluxResetter : public Component {
public:
    void Describe(Fields& fields) override { fields.Required("_control", _control); }

private:
    void OnStart() override {
        App::MetagameStatus().CriticalRouteFailed.Subscribe(
            this, [this] { App::MetagameStatus().ExecuteOnConnect(Guard(this, &MenuFluxResetter::ShowHub)); });
    }

    void ShowHub() { _control->ShowScreen(menus::MenusScreen::Hub); }

    Ref<menus::MenusUiControl> _control;
};

KARVEX_COMPONENT(MenuFluxResetter);

}  // namespace karvex::app
