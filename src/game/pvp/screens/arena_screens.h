#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/windows/window_view.h"
#include "game/pvp/arena/arena_player.h"
#include "game/pvp/hub/endmatch/end_match_composer.h"
#include "game/pvp/hub/endmatch/end_match_popup.h"

namespace karvex {
class Label;
class Button;
class ProgressBar;
}  // namespace karvex

namespace karvex::ui {
class AnimatedFractionalNumericalText;
class AnimatedNumericalText;
}  // namespace karvex::ui

namespace karvex::level {
class HUD;
class MultiplayerPauseScreen;
}  // namespace karvex::level

namespace karvex::mods {
class SpecialBulletsDrawer;
}  // namespace karvex::mods

namespace karvex::gear {
class TemporaryBoostData;
}

namespace karvex::home {
class TopBarViewController;
}

namespace karvex::pvp {

class ArenaBriefingComposer;
class ArenaLevelController;
class PvpHudAudioController;
class PvpMatchUiComposer;

/// Before the match: the camera turns about the arena while the briefing lists the opponents and counts down.
/// The match's start brings the HUD.
class ArenaBriefingScreenViewController : public ui::ScreenViewController {
public:
    explicit ArenaBriefingScreenViewController(const ui::ScreenViewControllerInput& input);
    ~ArenaBriefingScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;

    /// The arena level that runs, if one does.
    static Ref<ArenaLevelController> ArenaController();
    void MatchStart();
    /// The briefing's composer lists the opponents itself.
    void SetOpponentsInfo(const std::vector<ArenaPlayerInfo>& opponentsInfo) { (void)opponentsInfo; }

private:
    /// Held weakly, as every screen holds its presenter. The presenter dismisses its screen before it goes, which
    /// ends the level's calls here, except while the game quits: a match event that comes then finds none.
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    std::shared_ptr<home::TopBarViewController> _topBar;
    std::unique_ptr<ArenaBriefingComposer> _arenaBriefingComposer;
};

/// What the match shows over the scope: the time left, the player's health, the applied boosts, the scores, the enemies
/// in sight, the respawn, the connection, and the special bullets.
class ArenaHudPanel : public ui::WindowView {
public:
    void Describe(Fields& fields) override;
    void Refresh(ArenaLevelController& match);
    /// Refreshes at its next update, once however often the match changed meanwhile.
    void RefreshLater() { _isOutOfDate = true; }
    /// Fills the special bullets' drawer once, or hides it when special bullets are off; the clip takes the colour
    /// of the bullet that will be fired.
    void InitBulletDrawer(const Ref<level::HUD>& hud);
    /// Held, the score board lists each player's points beside his kills and deaths; the buttons' sounds come from
    /// `audio`, when given.
    void SetHudAudio(const PvpHudAudioController* audio) { _hudAudio = audio; }
    void ExpandScoreBoard(bool expanded);
    /// The respawn-now button: buys the respawn, with its own sound.
    void OnRespawnNowClicked();
    const Ref<SceneObject>& ShootIndicator() const { return _shootIndicator; }
    const Ref<Label>& DistanceLabel() const { return _distance; }
    /// An icon for each of the applied pattern and decal that has time left.
    void ShowAppliedBoosts();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    Routine ShowAppliedBoostsWhenReady(Ref<gear::TemporaryBoostData> boost);

    Ref<Label> _timer;
    Ref<Label> _health;
    /// Its value, rather than its fill's, so that the bar's own start cannot empty it between two changes of the match.
    Ref<ProgressBar> _healthBar;
    Ref<Label> _scores;
    Ref<Label> _enemyIndicator;
    Ref<Label> _respawn;
    /// Under the respawn countdown, what a running event says of the respawn.
    Ref<Label> _respawnInfo;
    /// Under the countdown, a respawn at once for diamonds, and its price.
    Ref<Button> _respawnNow;
    Ref<Label> _respawnNowPrice;
    Ref<Label> _reconnecting;
    Ref<mods::SpecialBulletsDrawer> _bulletDrawer;
    bool _bulletDrawerReady = false;
    Ref<SceneObject> _shootIndicator;
    Ref<Label> _distance;
    Ref<Button> _scoreBoardExpandButton;
    Ref<SceneObject> _scoreBoardExpandedMark;
    Ref<Transform> _boosts;
    Ref<SceneObject> _boostItemTemplate;
    RoutineHandle _boostsRequest;
    const PvpHudAudioController* _hudAudio = nullptr;
    bool _scoreBoardExpanded = false;
    bool _isOutOfDate = false;
};

/// The match's end, which the level tells as its fail, brings the arena-over screen.
class ArenaHUDScreenViewController : public ui::ScreenViewController, public ui::IBackButtonController {
public:
    explicit ArenaHUDScreenViewController(const ui::ScreenViewControllerInput& input);
    ~ArenaHUDScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    /// A match cannot be paused: the HUD's pause button opens a window that offers giving up, over the match that goes
    /// on. The back key closes that window, and does nothing else.
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override;
    /// Whatever the reason.
    void OnFail(const std::string& reason);

private:
    /// The arena level that runs, if one does.
    static Ref<ArenaLevelController> levelController();

    /// As the briefing's: none only for a match event that comes while the game quits.
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<level::MultiplayerPauseScreen> _pauseWindow;
    std::unique_ptr<PvpMatchUiComposer> _pvpMatchUiComposer;
};

/// The match end window: the scoreboard, and the score explained line by line, then the rank points and PvP coins.
/// No screen shows it in this build: the arena-over screen ends every match, in the hub's arena and in the older one,
/// with the end-of-match popup (`ArenaOverScreenViewController`), whose scoreboard and reward cards explain the match
/// in its place. The window stays whole, with its count, for a screen that calls `Setup` once the result is known.
class MultiplayerEndScreen : public ui::WindowView {
public:
    static constexpr float Pause = 0.8F;
    static constexpr float CountSeconds = 0.75F;

    Signal<> Continue;

    void Describe(Fields& fields) override;

    /// Fills the window from the match and starts the count.
    void Setup(ArenaLevelController& match);
    /// Reveals the score's lines; `result` below 0 is a lost match.
    Routine AnimateScore(float winMult, float weaponMult, float boostMult, int result);

private:
    void OnUpdate() override;
    void OnContinue() { Continue(); }
    static void ReplayTweens(const std::vector<Ref<Label>>& labels);

    Ref<Label> _title;
    Ref<Label> _scoreboard;
    Ref<Label> _rewards;
    Ref<Label> _labelBaseScore;
    Ref<Label> _winStreakLabel;
    Ref<Label> _weaponMultiplierLabel;
    Ref<Label> _labelFinalScore;
    Ref<Label> _labelWeaponMultLose;
    Ref<Label> _labelWinStreakLose;
    Ref<Label> _labelBoostMode;
    Ref<Label> _labelBoostModeLose;
    std::string _winStreakFormat = "x{0:0.0}";
    std::string _weaponMultiplierFormat = "x{0:0.0}";
    Color _goodColorStreak;
    Color _badColorStreak;
    Color _goodColorWeapon;
    Color _badColorWeapon;
    Color _goodColorBoostMode;
    Color _badColorBoostMode;
    Ref<SceneObject> _groupWinStreak;
    Ref<SceneObject> _groupWeaponMult;
    Ref<SceneObject> _groupBoostMode;
    Ref<SceneObject> _buyPanel;
    bool _isAnimating = false;
    bool _hasLoadFinished = false;
    std::int32_t _score = 0;
    int _cachedLastStreak = 0;
    RoutineHandle _count;
    /// The count waits until the window is up: `Setup` may come while its object is still inactive, where no routine
    /// can run, so its first update after `Setup` starts the count.
    std::optional<std::array<float, 3>> _pendingCount;
    int _pendingResult = 0;
};

/// The end of a match: its popup walks the player from the scoreboard to the rewards and out of the match.
class ArenaOverScreenViewController : public ui::ScreenViewController, public ui::IBackButtonController {
public:
    explicit ArenaOverScreenViewController(const ui::ScreenViewControllerInput& input);
    ~ArenaOverScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    /// The popup takes the back key itself.
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override {}
    ArenaEndMatchHUDPresenter* Presenter() const {
        return _pvpEndMatchUiComposer ? _pvpEndMatchUiComposer->Presenter() : nullptr;
    }
    PvpEndMatchUiComposer* Composer() const { return _pvpEndMatchUiComposer.get(); }

private:
    Ref<ui::PopupFactory> _popups;
    std::unique_ptr<PvpEndMatchUiComposer> _pvpEndMatchUiComposer;
};

}  // namespace karvex::pvp
