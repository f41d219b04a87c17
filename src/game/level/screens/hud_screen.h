#pragma once

#include <memory>
#include <string>

#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"

namespace karvex::campaign {
class LevelData;
}

namespace karvex::level {

class HUD;
class LevelController;

/// Feeds the mission's timers and counters into the HUD while it is up.
class HUDViewController : public ui::WindowViewControllerOf<HUD> {
public:
    /// Whether the HUD is that of a PvP arena match, which has the top of the screen to itself.
    struct PvpHUDFilter {
        static bool IsInPvpMode();
    };

    HUDViewController(const Ref<HUD>& window, bool setDefaults);

    void OnPresent() override;
    void OnDismiss() override;
    /// The tournament's score bar, its mods and, in a protection mission, the protected one's health.
    void SetupHudForTournament();
    void ShowObjective(const std::string& objective);
    /// A caption of the HUD's top line; an empty title reads as the time left.
    void SetHudTopInformation(const std::string& title, const std::string& subtitle);
    void SetHudBottomInformation(const std::string& title, const std::string& subtitle);
};

/// The screen of a running mission. It leads to the pause screen, and to the won or the failed one.
class HUDScreenViewController : public ui::ScreenViewController, public ui::IBackButtonController {
public:
    /// Shows the end screen when the level ends, for as long as the HUD is up.
    class GameOverViewPresenter : public Tracked {
    public:
        GameOverViewPresenter(const Ref<ui::ScreenViewPresenter>& viewPresenter,
                              const Ref<LevelController>& levelController, menus::MenusScreen gameOverScreen);
        /// A presenter dropped for the next showing's new one lets go of the level as a disposed one does.
        ~GameOverViewPresenter() override { Dispose(); }

        /// Stops following the level's end.
        virtual void Dispose();
        void OnLevelEnded();
        void PresentWin();
        void PresentFail();

    private:
        Ref<ui::ScreenViewPresenter> _viewPresenter;
        /// The running level's controller: none when the screen is presented with no level loaded, and gone with its
        /// scene before a late disposal.
        Ref<LevelController> _levelController;
        menus::MenusScreen _gameOverScreen;
    };

    explicit HUDScreenViewController(const ui::ScreenViewControllerInput& input);
    ~HUDScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override;
    void SetupHud();
    static bool ShowObjectiveInHud();
    static std::string PrimaryObjectiveDescription();
    static menus::MenusScreen GetMissionWonScreen();
    void OnPause();

private:
    /// The current level; none outside the application.
    static Ref<campaign::LevelData> LevelData();

    Ref<ui::ScreenViewPresenter> _viewPresenter;
    std::shared_ptr<HUDViewController> _hudViewController;
    std::unique_ptr<GameOverViewPresenter> _gameOverViewPresenter;
};

}  // namespace karvex::level
