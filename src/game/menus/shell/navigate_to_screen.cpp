#include "framework/ui/screens/screen_view_presenter.h"
#include "game/menus/menus_screen.h"

namespace karvex::menus {

/// Lets a button open a screen by its id.
class NavigateToScreen : public Component {
public:
    void Describe(Fields& fields) override {
        fields("screen", _screen);
        fields.Method("Navigate", &NavigateToScreen::Navigate);
    }

private:
    void Navigate() { FindObjectOfType<ui::ScreenViewPresenter>()->PresentScreenViewController(_screen); }

    MenusScreen _screen = MenusScreen::Home;
};

KARVEX_COMPONENT(NavigateToScreen);

}  // namespace karvex::menus
