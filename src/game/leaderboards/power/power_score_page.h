#pragma once

#include <cstdint>
#include <functional>

#include "base/signal.h"
#include "framework/ui/windows/window_view.h"
#include "game/leaderboards/power/power_leaderboards.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex {
class Button;
}

namespace karvex::ui {
class AnimatedNumericalText;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::gear {
class PowerScoreService;
}

namespace karvex::leaderboards::power {

/// One of the page's nine scores; a button to its leaderboard once leaderboards are switched on.
class PowerScoreLeaderboardPageTile : public Component {
public:
    void Describe(Fields& fields) override;

    /// Counts from the shown value; at once the first time, or after a 0.
    void SetScore(std::int64_t score);
    void EnableLeaderboardButton(std::function<void()> callback);
    void DisableLeaderboardButton();
    void SetLeaderboardButtonEnabled(bool enable);

protected:
    void OnCreate() override;

private:
    Ref<Button> _leaderboardButton;
    Ref<ui::AnimatedNumericalText> _scoreText;
    Ref<SceneObject> _arrowIcon;
    std::function<void()> _onClick;
    std::int64_t _lastScore = 0;
};

/// The window "PowerScoreLeaderboardPageView": the player's nine power scores.
class PowerScoreLeaderboardPageView final : public ui::WindowView {
public:
    struct ViewInfo {
        std::int64_t totalCollectionPower = 0;
        std::int64_t currentLoadoutPower = 0;
        std::int64_t bestLoadoutPower = 0;
        std::int64_t weaponPowerScore = 0;
        std::int64_t currentWeapon = 0;
        std::int64_t bestWeapon = 0;
        std::int64_t gearPowerScore = 0;
        std::int64_t currentGear = 0;
        std::int64_t bestGear = 0;
        bool showLeaderboards = false;
    };

    Signal<LeaderboardKind> TileClicked;

    void Describe(Fields& fields) override;

    void Setup(const ViewInfo& info);
    /// The tile of that kind's score.
    PowerScoreLeaderboardPageTile& Tile(LeaderboardKind kind) const;

    // The tiles' taps, each raising `TileClicked` with its kind.
    void OnClickTotalCollectionPowerScore() { TileClicked(LeaderboardKind::TotalCollectionPower); }
    void OnClickWeaponPowerScore() { TileClicked(LeaderboardKind::WeaponsCollectionPower); }
    void OnClickGearPowerScore() { TileClicked(LeaderboardKind::GearsCollectionPower); }
    void OnClickCurrentLoadoutPowerScore() { TileClicked(LeaderboardKind::CurrentLoadoutPower); }
    void OnClickCurrentWeaponScore() { TileClicked(LeaderboardKind::CurrentWeaponPower); }
    void OnClickCurrentGearScore() { TileClicked(LeaderboardKind::CurrentGearPower); }
    void OnClickBestLoadoutPowerScore() { TileClicked(LeaderboardKind::BestLoadoutPower); }
    void OnClickBestWeaponScore() { TileClicked(LeaderboardKind::BestWeaponPower); }
    void OnClickBestGearScore() { TileClicked(LeaderboardKind::BestGearPower); }

private:
    void SetupPowerScoreTexts(const ViewInfo& info);
    void ActivateLeaderboardsButtons();

    Ref<PowerScoreLeaderboardPageTile> _totalCollectionPowerScoreButton;
    Ref<PowerScoreLeaderboardPageTile> _currentLoadoutPowerScoreButton;
    Ref<PowerScoreLeaderboardPageTile> _bestLoadoutPowerButton;
    Ref<PowerScoreLeaderboardPageTile> _weaponPowerScoreButton;
    Ref<PowerScoreLeaderboardPageTile> _currentWeaponScoreButton;
    Ref<PowerScoreLeaderboardPageTile> _bestWeaponButton;
    Ref<PowerScoreLeaderboardPageTile> _gearPowerScoreButton;
    Ref<PowerScoreLeaderboardPageTile> _currentGearButton;
    Ref<PowerScoreLeaderboardPageTile> _bestGearButton;
};

/// The power score page (`MenusScreen::PowerScoreLeaderboardPageView`), from the arsenal's and the upgrades' power
/// labels. Its tiles open the power leaderboards when the configuration "PowerScore" switches them on.
class PowerScoreLeaderboardPageViewController final : public menus::MenuScreenViewController {
public:
    struct PowerScore {
        std::int64_t Weapon = 0;
        std::int64_t Gear = 0;
    };

    explicit PowerScoreLeaderboardPageViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;

    void UpdateScoreValues();
    std::int64_t GetCurrentWeaponPower() const;
    std::int64_t GetCurrentGearPower() const;
    PowerScore GetCurrentLoadoutPower() const;
    PowerScore GetBestLoadoutPower() const;

private:
    void Show();
    void OpenPowerLeaderboard(LeaderboardKind kind);

    Ref<ui::WindowFactory> _windowFactory;
    Ref<PowerScoreLeaderboardPageView> _view;
    gear::PowerScoreService* _powerScoreService = nullptr;
};

}  // namespace karvex::leaderboards::power
