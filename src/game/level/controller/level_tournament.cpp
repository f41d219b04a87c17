// The level controller: the end of a tournament level, reported to the tournament rather than the campaign.

#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_reward_view.h"
#include "game/challenges/tournament/tournament_rewards.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/level/controller/level_controller.h"
#include "game/level/screens/game_ui_control.h"
#include "game/level/screens/tournament_end_screen.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::level {
namespace {

/// How long the end screen shows the result before it admits that the report failed.
constexpr float ReportErrorDelay = 2;

}  // namespace

void LevelController::ShowTournamentEndScreen(bool won) {
    TriggerLevelEnded();
    SetupTournamentEndScreen(won);
    SelectAndReportTheCorrectReportLevelResult(won);
}

void LevelController::SetupTournamentEndScreen(bool won) {
    // A GameUI without the tournament's end screen still reports the result; there is only nothing to fill.
    if (!_tournamentScreen) return;
    challenges::TournamentManager& manager = App::TournamentManager();
    const challenges::TournamentRewardRepository& rewards = manager.RewardRepository();
    const int score = manager.PlayerScore();
    const challenges::TournamentScoreReward previous = rewards.GetPreviousReward(score);
    const std::optional<challenges::TournamentScoreReward> next = rewards.GetNextReward(score);
    _tournamentScreen->Setup(manager.PlayerPosition(), next ? next->Currency().SoftCurrency() : 0,
                             next ? next->Currency().HardCurrency() : 0, previous.Score(), score,
                             next ? next->Score() : 0, manager.LastEarnedPoints(), won);
}

void LevelController::SelectAndReportTheCorrectReportLevelResult(bool won) {
    if (App::TournamentManager().IsLiveEvent()) {
        ReportZivazAruLiveEventLevelResult(won);
    } else {
        ReportTournamentLevelResult(won);
    }
}

void LevelController::ReportTournamentLevelResult(bool won) {
    // Only a scene opened without the application has no weapon in use; its report then names none.
    const Ref<weapons::WeaponData> weapon = PlayerWeapon();
    // The answer may come after the mission's scene is gone; it then touches nothing of it.
    App::TournamentManager().ReportLevelResult(
        _headshotsPerformed, _targetsKilled, won, weapon ? weapon->UniqueId() : std::string(),
        [self = Ref<LevelController>(this)](bool success, const metagame::LevelRewards& levelRewards) {
            if (!self) return;
            if (!success) {
                self->StartRoutine(self->ShowTournamentConnectionError());
                return;
            }
            if (levelRewards.rewardsCount > 0) {
                home::TopBarView::SetLocked(false);
                self->CollectRewards(levelRewards);
            }
            // As in the set-up: a GameUI without the end screen has no loading indicator to stop.
            if (self->_tournamentScreen) self->_tournamentScreen->ShowLoading(false);
        });
}

void LevelController::ReportZivazAruLiveEventLevelResult(bool won) {
    // As in the weekly report: only a scene opened without the application has no weapon in use.
    const Ref<weapons::WeaponData> weapon = PlayerWeapon();
    App::TournamentManager().ReportZivazAruLiveEventLevelResult(
        _headshotsPerformed, _targetsKilled, won, weapon ? weapon->UniqueId() : std::string(),
        [self = Ref<LevelController>(this)](bool success, const std::string&) {
            if (!self) return;
            if (!success) {
                self->StartRoutine(self->ShowTournamentConnectionError());
                return;
            }
            // A GameUI without the end screen has no loading indicator to stop.
            if (self->_tournamentScreen) self->_tournamentScreen->ShowLoading(false);
        });
}

Routine LevelController::ShowTournamentConnectionError() {
    // Real time: a lost level has stopped the game's clock, which would keep the error and Next away for ever.
    co_await RealSeconds(ReportErrorDelay);
    // A GameUI without the end screen has no error to show.
    if (!_tournamentScreen) co_return;
    _tournamentScreen->ShowConnectionError(Guard(this, [this] { OnQuit(); }));
    SetupTournamentEndScreen(false);
    _tournamentScreen->ShowLoading(false);
}

void LevelController::CollectRewards(const metagame::LevelRewards& levelRewards) {
    const Ref<challenges::TournamentRewardView> view =
        _screenManager ? _screenManager->GetPopup<challenges::TournamentRewardView>() : nullptr;
    // Without the interface's reward popup (a level scene opened on its own) there is nothing to show them on.
    if (!view) return;
    App::TournamentManager().SetLastGivenPrizeIndex(levelRewards.lastRewardIndex);
    auto collected = std::make_shared<bool>(false);
    view->Show(
        levelRewards.rewards.gems, levelRewards.rewards.gold, -1, levelRewards.rewards.zivazAruEnergy, nullptr,
        [collected, levelRewards] {
            if (std::exchange(*collected, true)) return;
            challenges::TournamentScoreReward(levelRewards).Apply();
        },
        false);
}

Routine LevelController::ShowEndTournamentPopups() {
    co_await NextFrame();
}

}  // namespace karvex::level
