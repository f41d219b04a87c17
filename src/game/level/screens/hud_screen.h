#pragma once

#include <string>

#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"

namespace karvex::level {

class HUD;

/// Feeds the mission's timers and counters into the HUD while it is up.
class HUDViewController : public ui::WindowViewControllerOf<HUD> {
public:
    HUDViewController(const Ref<HUD>& window, bool setDefaults);

    void OnPresent() override;
    void OnDismiss() override;

private:
    void SetHudTopInformation(const std::string& title, const std::string& subtitle);
    void SetHudBottomInformation(const std::string& title, const std::string& subtitle);
};

/// The screen of a running mission. It leads to the pause screen, and to the won or the failed one.
class HUDScreenViewController : public ui::ScreenViewController, public ui::IBackButtonController {
public:
    explicit HUDScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override;

private:
    void ShowObjective();
    void OnPause();
    void OnLevelEnded();
    void SetupHudForTournament();
    static menus::MenusScreen GetMissionWonScreen();
    void PresentFail();

    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<HUD> _hud;
};

}  // namespace karvex::level
