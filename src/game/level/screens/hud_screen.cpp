#include "game/level/screens/hud_screen.h"

#include <algorithm>

#include "base/strings.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/random/random_level_controller.h"
#include "game/challenges/tournament/tournament_in_game_controller.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/hud/hud_captions.h"
#include "game/level/hud/kill_bar.h"
#include "game/level/screens/lost_mission.h"
#include "game/menus/menus_screen.h"
#include "game/mods/level/mod_hud_list.h"

namespace karvex::level {

using localization::Localization;
using menus::MenusScreen;

HUDViewController::HUDViewController(const Ref<HUD>& window, bool setDefaults) : WindowViewControllerOf(window) {
    if (setDefaults) window->SetHudDefaults();
}

void HUDViewController::OnPresent() {
    const Ref<campaign::LevelData> level = LevelController::Data();
    if (level && level->IsArena()) {
        View()->ToggleTopScreenInfo(false);
    } else {
        HudCaptions::Top().Subscribe(this, &HUDViewController::SetHudTopInformation);
    }
    HudCaptions::Bottom().Subscribe(this, &HUDViewController::SetHudBottomInformation);
    challenges::TournamentInGameController::OnTimerUpdate().Subscribe(this,
                                                                      &HUDViewController::SetHudBottomInformation);
}

void HUDViewController::OnDismiss() {
    HudCaptions::Top().UnsubscribeAll(this);
    HudCaptions::Bottom().UnsubscribeAll(this);
    challenges::TournamentInGameController::OnTimerUpdate().UnsubscribeAll(this);
}

void HUDViewController::SetHudTopInformation(const std::string& title, const std::string& subtitle) {
    if (!View()) return;
    View()->HideObjective();
    View()->SetTopCaptions(Localization::Get(title.empty() ? "TimeLeftHud" : title), subtitle);
}

void HUDViewController::SetHudBottomInformation(const std::string& title, const std::string& subtitle) {
    if (View()) View()->SetBottomCaptions(Localization::Get(title), subtitle);
}

HUDScreenViewController::HUDScreenViewController(const ui::ScreenViewControllerInput& input)
    : ScreenViewController(MenusScreen::HUD),
      _viewPresenter(input.ViewPresenter),
      _hud(input.WindowRepository->Get<HUD>()) {
    const auto screens = _viewPresenter->GetAllScreenViewControllers();
    const bool isFirst = std::ranges::count(screens, MenusScreen::HUD, &ScreenViewController::Type) == 0;
    AddWindowViewController(std::make_shared<HUDViewController>(_hud, isFirst));
    if (isFirst) ShowObjective();
}

void HUDScreenViewController::OnPresent() {
    ScreenViewController::OnPresent();
    const Ref<campaign::LevelData> level = LevelController::Data();
    if (level && level->IsTournament()) SetupHudForTournament();
    _hud->Paused.Subscribe(this, &HUDScreenViewController::OnPause);
    LevelController::Instance()->LevelEnded.Subscribe(this, &HUDScreenViewController::OnLevelEnded);
}

void HUDScreenViewController::OnDismiss() {
    ScreenViewController::OnDismiss();
    if (_hud) _hud->Paused.UnsubscribeAll(this);
    if (const Ref<LevelController> level = LevelController::Instance()) level->LevelEnded.UnsubscribeAll(this);
}

void HUDScreenViewController::ShowObjective() {
    const Ref<campaign::LevelData> level = LevelController::Data();
    if (!level || level->IsRepetition() || level->IsDaily() || level->IsTimeEvent() || level->IsTournament()) return;
    const std::string target = ToUpper(Localization::Get(level->MissionCode() + "TargetDesc"));
    _hud->ShowObjective(Localization::Format("PrimaryObjectiveHUDTitle", target));
}

void HUDScreenViewController::OnGoBackClicked() {
    _hud->OnPause();
}

void HUDScreenViewController::OnPause() {
    _viewPresenter->PresentScreenViewController(MenusScreen::Pause);
}

void HUDScreenViewController::SetupHudForTournament() {
    const Ref<challenges::TournamentInGameController> tournament = challenges::TournamentInGameController::Instance();
    if (_hud->KillBar() && tournament) {
        _hud->ToggleKillBar(true);
        _hud->KillBar()->Setup(tournament->TargetPoints());
    }
    core::SetActive(_hud->ModList(), true);
    const Ref<campaign::RandomLevelController> random = campaign::RandomLevelController::Instance();
    if (random && random->HasVip()) _hud->ToggleVipHealthGroup(true);
}

MenusScreen HUDScreenViewController::GetMissionWonScreen() {
    const Ref<campaign::LevelData> level = LevelController::Data();
    if (level && level->IsTimeEvent()) return MenusScreen::LimitedTimeEventOver;
    if (level && level->IsTournament()) return MenusScreen::TournamentOver;
    return MenusScreen::MissionWon;
}

void HUDScreenViewController::OnLevelEnded() {
    const Ref<campaign::LevelData> level = LevelController::Data();
    const bool tournament = level && level->IsTournament();
    if (LevelController::Instance()->MissionResult() == MissionResultState::Win || tournament) {
        // A tournament's end screen comes once, though its level ends twice.
        if (tournament && _viewPresenter->GetCurrentScreenViewController() &&
            _viewPresenter->GetCurrentScreenViewController()->Type() == MenusScreen::TournamentOver) {
            return;
        }
        _viewPresenter->PresentScreenViewController(GetMissionWonScreen());
    } else {
        PresentFail();
    }
}

void HUDScreenViewController::PresentFail() {
    LevelController& level = *LevelController::Instance();
    const std::string reason = level.ResultParameter();
    const std::string message = ToUpper(Localization::Get(reason.empty() ? "TargetLost" : reason));
    const bool isOwnText = !reason.empty() && ToUpper(reason) == message;

    const auto screen =
        _viewPresenter->PresentScreenViewController<FailMissionScreenViewController>(MenusScreen::MissionFail);
    screen->View().SetInfo(message, level.GetFailTipMessage(), isOwnText);
    screen->View().SetShowUpgradeButton(level.HasRecommendedUpgrade());
}

}  // namespace karvex::level
