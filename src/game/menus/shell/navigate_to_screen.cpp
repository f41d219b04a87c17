#include "framework/ui/screens/screen_view_presenter.h"
#include "game/menus/menus_screen.h"

namespace karvex::menus {

/// Lets a button open a screen by its id. No template of ours places it yet: our buttons open their screens through
/// their own controllers, which also pass the screen its parameter.
class NavigateToScreen : public Component {
public:
    void Describe(Fields& fields) override {
        fields("screen", _screen);
        fields.Method("Navigate", &NavigateToScreen::Navigate);
    }

    void Navigate() { FindObjectOfType<ui::ScreenViewPresenter>()->PresentScreenViewController(_screen); }

private:
    MenusScreen _screen = MenusScreen::Home;
};

KARVEX_COMPONENT(NavigateToScreen);

}  // namespace karvex::menus
