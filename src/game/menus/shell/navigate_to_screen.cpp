#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/screens.h"

namespace karvex::menus {

/// Lets a button open a screen by its id. The button is hidden when the game has no such screen.
class NavigateToScreen : public Component {
public:
    void Describe(Fields& fields) override {
        fields("screen", _screen);
        fields.Method("Navigate", &NavigateToScreen::Navigate);
    }

private:
    void OnEnable() override {
        if (!app::Screens().Has(_screen)) GetSceneObject().SetActive(false);
    }

    void Navigate() { FindObjectOfType<ui::ScreenViewPresenter>()->PresentScreenViewController(_screen); }

    MenusScreen _screen = MenusScreen::Home;
};

KARVEX_COMPONENT(NavigateToScreen);

}  // namespace karvex::menus
