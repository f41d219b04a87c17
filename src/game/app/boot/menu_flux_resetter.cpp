#include "base/guard.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::app {

/// Takes the menus back to the hub once the game has reconnected after a critical request failed.
class MenuFluxResetter : public Component {
public:
    void Describe(Fields& fields) override { fields.Required("_presenter", _presenter); }

private:
    void OnStart() override {
        App::MetagameStatus().CriticalRouteFailed.Subscribe(
            this, [this] { App::MetagameStatus().ExecuteOnConnect(Guard(this, &MenuFluxResetter::ShowHub)); });
    }

    // TODO(menus): go through MenusUiControl::ShowScreen.
    void ShowHub() { _presenter->PresentScreenViewController(menus::MenusScreen::Hub); }

    Ref<ui::ScreenViewPresenter> _presenter;
};

KARVEX_COMPONENT(MenuFluxResetter);

}  // namespace karvex::app
