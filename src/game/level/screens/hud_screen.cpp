/*
 * Runs the HUD while a mission is played and decides which screen follows it.
 * HUDScreenViewController owns a HUDViewController, which carries the mission's caption events to
 * the HUD window, and makes a GameOverViewPresenter at each presentation to wait for the level's
 * end. Presenting subscribes to the window, the caption events and the level, and dismissing must
 * undo the same subscriptions. The kind of level, read from LevelController::Data, chooses the
 * captions, the objective and the end screen.
 */
#include "game/level/screens/hud_screen.h"

#include <algorithm>
#include <array>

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
#include "game/level/hud/kill_bar.h"
#include "game/level/screens/lost_mission.h"
#include "game/level/scripting/target_counter.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/level/scripting/timers.h"
#include "game/menus/menus_screen.h"
#include "game/mods/level/mod_hud_list.h"

namespace karvex::level {

using localization::Localization;
using menus::MenusScreen;

// Missing level data counts as no PvP match, so a scene without it still gets its top captions.
bool HUDViewController::PvpHUDFilter::IsInPvpMode() {
    const Ref<campaign::LevelData> level = LevelController::Data();
    return level && level->IsArena();
}

// The window may carry captions and an objective from an earlier showing, so the defaults are set
// only on request. The window must exist when they are.
HUDViewController::HUDViewController(const Ref<HUD>& window, bool setDefaults) : WindowViewControllerOf(window) {
    if (setDefaults) window->SetHudDefaults();
}

namespace {

/// The mission's timers and counters that write to the HUD's top line, outside PvP matches.
std::array<CaptionEvent*, 7> TopCaptionEvents() {
    // The target counter sends its timer here and its count to the bottom line, while the headshot
    // mission does the reverse. Presenting and dismissing both walk this list, so an event added
    // here is followed and released without further changes.
    return {&TargetCounter::OnTimerUpdate(),
            &HeadShooterMissionConfig::OnHeadshotsCountUpdate(),
            &TimedSpawner500::OnSpawnLeftCountUpdate(),
            &TimedSpawner::OnCountUpdate(),
            &RandomTimedEventThrower::RandomTimedEvent::OnTimerUpdate(),
            &TimedAction::TimedActionElement::OnTimerUpdate(),
            &TimedEventThrower::TimedEvent::OnTimerUpdate()};
}

/// Those that write to its bottom line.
std::array<CaptionEvent*, 3> BottomCaptionEvents() {
    return {&TargetCounter::OnCountUpdate(), &HeadShooterMissionConfig::OnTimerUpdate(),
            &challenges::TournamentInGameController::OnTimerUpdate()};
}

}  // namespace

void HUDViewController::OnPresent() {
    // A PvP match hides the top information and follows none of its events. The bottom events are
    // followed in either case.
    if (PvpHUDFilter::IsInPvpMode()) {
        View()->ToggleTopScreenInfo(false);
    } else {
        for (CaptionEvent* event : TopCaptionEvents()) event->Subscribe(this, &HUDViewController::SetHudTopInformation);
    }
    for (CaptionEvent* event : BottomCaptionEvents()) {
        event->Subscribe(this, &HUDViewController::SetHudBottomInformation);
    }
}

void HUDViewController::OnDismiss() {
    // The same test as in OnPresent, so the top events are released in the mode in which they were
    // followed.
    if (!PvpHUDFilter::IsInPvpMode()) {
        for (CaptionEvent* event : TopCaptionEvents())
            event->Unsubscribe(this, &HUDViewController::SetHudTopInformation);
    }
    for (CaptionEvent* event : BottomCaptionEvents()) {
        event->Unsubscribe(this, &HUDViewController::SetHudBottomInformation);
    }
}

void HUDViewController::SetHudTopInformation(const std::string& title, const std::string& subtitle) {
    if (!View()) return;
    // The objective gives way to the first top caption that arrives; until then it stays up.
    View()->HideObjective();
    // The title is a localization key and the subtitle is ready text. An empty title with the
    // subtitle "0:30" shows the text of "TimeLeftHud" above "0:30". The bottom line has no such
    // fallback.
    const HUD::HUDInformation information{Localization::Get(title.empty() ? "TimeLeftHud" : title), subtitle};
    View()->SetTopCaptions(information.Title, information.Subtitle);
}

void HUDViewController::SetHudBottomInformation(const std::string& title, const std::string& subtitle) {
    // As at the top: a HUD window gone with its scene takes no captions.
    if (!View()) return;
    const HUD::HUDInformation information{Localization::Get(title), subtitle};
    View()->SetBottomCaptions(information.Title, information.Subtitle);
}

void HUDViewController::SetupHudForTournament() {
    HUD& hud = *View();
    const Ref<challenges::TournamentInGameController> tournament = challenges::TournamentInGameController::Instance();
    // A tournament level played without its in-level controller (a scene opened by itself) has no points to show.
    if (hud.KillBar() && tournament) {
        // The bar is switched on and then given the points that the tournament asks for.
        hud.ToggleKillBar(true);
        hud.KillBar()->Setup(tournament->TargetPoints());
    }
    core::SetActive(hud.ModList(), true);
    const Ref<campaign::RandomLevelController> random = campaign::RandomLevelController::Instance();
    // Without a random level controller the VIP health group is left as it was, neither shown nor
    // hidden.
    if (random) hud.ToggleVipHealthGroup(random->HasVip());
}

void HUDViewController::ShowObjective(const std::string& objective) {
    View()->ShowObjective(objective);
}

// The HUD window is preloaded and fetched from the repository, so a later HUD screen gets a window
// already in use; resetting it would wipe what it shows.
HUDScreenViewController::HUDScreenViewController(const ui::ScreenViewControllerInput& input)
    : ScreenViewController(MenusScreen::HUD), _viewPresenter(input.ViewPresenter) {
    // Only the first HUD of the scene sets the HUD to its defaults.
    const auto screens = _viewPresenter->GetAllScreenViewControllers();
    const bool isFirst = std::ranges::count(screens, MenusScreen::HUD, &ScreenViewController::Type) == 0;
    _hudViewController = std::make_shared<HUDViewController>(input.WindowRepository()->GetPreloaded<HUD>(), isFirst);
    AddWindowViewController(_hudViewController);
}

HUDScreenViewController::~HUDScreenViewController() = default;

void HUDScreenViewController::OnPresent() {
    ScreenViewController::OnPresent();
    SetupHud();
    // Followed only while this screen is presented, and released in OnDismiss, so that one pause
    // does not present the pause screen several times.
    _hudViewController->View()->Paused.Subscribe(this, &HUDScreenViewController::OnPause);
    // A new presenter is made at each showing, since the old one stopped listening when it was
    // disposed. The end screen is chosen now, from the level data at this moment, and kept until
    // the level ends.
    _gameOverViewPresenter =
        std::make_unique<GameOverViewPresenter>(_viewPresenter, LevelController::Instance(), GetMissionWonScreen());
}

void HUDScreenViewController::OnDismiss() {
    ScreenViewController::OnDismiss();
    // The HUD goes with the interface's scene, which may be unloaded before its screens are dismissed.
    if (const Ref<HUD>& hud = _hudViewController->View()) hud->Paused.UnsubscribeAll(this);
    // Kept until the next showing: the dismissal may come from within its own presentation.
    if (_gameOverViewPresenter) _gameOverViewPresenter->Dispose();
}

Ref<campaign::LevelData> HUDScreenViewController::LevelData() {
    return LevelController::Data();
}

void HUDScreenViewController::SetupHud() {
    // This check must come first: PrimaryObjectiveDescription reads the level data without testing
    // it, and ShowObjectiveInHud answers false when there is none.
    if (ShowObjectiveInHud()) _hudViewController->ShowObjective(PrimaryObjectiveDescription());
    const Ref<campaign::LevelData> level = LevelData();
    if (level && level->IsTournament()) _hudViewController->SetupHudForTournament();
}

bool HUDScreenViewController::ShowObjectiveInHud() {
    const Ref<campaign::LevelData> level = LevelData();
    // Repetition, daily, time event and tournament levels show no objective, nor does a scene
    // without level data.
    if (!level || level->IsRepetition() || level->IsDaily() || level->IsTimeEvent()) return false;
    return !level->IsTournament();
}

std::string HUDScreenViewController::PrimaryObjectiveDescription() {
    // The text is looked up before it is put in capitals, since the key must keep its own case. A
    // mission code of "M1" gives the key "M1TargetDesc".
    const std::string target = ToUpper(Localization::Get(LevelData()->MissionCode() + "TargetDesc"));
    return Localization::Format("PrimaryObjectiveHUDTitle", target);
}

// Goes through the window's own pause rather than presenting the pause screen here, so the back
// key and the window share one path. OnPause below answers the window's Paused signal.
void HUDScreenViewController::OnGoBackClicked() {
    _hudViewController->View()->OnPause();
}

void HUDScreenViewController::OnPause() {
    _viewPresenter->PresentScreenViewController(MenusScreen::Pause);
}

MenusScreen HUDScreenViewController::GetMissionWonScreen() {
    const Ref<campaign::LevelData> level = LevelData();
    // The time event is tested first, so a level that is both a time event and a tournament gets
    // the time event's end screen.
    if (level && level->IsTimeEvent()) return MenusScreen::LimitedTimeEventOver;
    if (level && level->IsTournament()) return MenusScreen::TournamentOver;
    return MenusScreen::MissionWon;
}

HUDScreenViewController::GameOverViewPresenter::GameOverViewPresenter(const Ref<ui::ScreenViewPresenter>& viewPresenter,
                                                                      const Ref<LevelController>& levelController,
                                                                      MenusScreen gameOverScreen)
    : _viewPresenter(viewPresenter), _levelController(levelController), _gameOverScreen(gameOverScreen) {
    // With no level controller nothing is followed, so OnLevelEnded can use _levelController
    // without testing it.
    if (_levelController) _levelController->LevelEnded.Subscribe(this, &GameOverViewPresenter::OnLevelEnded);
}

void HUDScreenViewController::GameOverViewPresenter::Dispose() {
    if (_levelController) _levelController->LevelEnded.UnsubscribeAll(this);
}

void HUDScreenViewController::GameOverViewPresenter::OnLevelEnded() {
    const Ref<campaign::LevelData> level = LevelController::Data();
    // A tournament goes to its end screen whatever the mission's result; other levels get there
    // only by a win.
    if (_levelController->MissionResult() == LevelController::MissionResultState::Win ||
        (level && level->IsTournament())) {
        PresentWin();
    } else {
        PresentFail();
    }
}

void HUDScreenViewController::GameOverViewPresenter::PresentWin() {
    // A tournament's end screen comes once, though its level ends twice.
    const auto current = _viewPresenter->GetCurrentScreenViewController();
    if (current && current->Type() == _gameOverScreen) return;
    _viewPresenter->PresentScreenViewController(_gameOverScreen);
}

void HUDScreenViewController::GameOverViewPresenter::PresentFail() {
    LevelController& level = *_levelController;
    const std::string parameter = level.ResultParameter();
    // Presented before its texts are set, because the presenter hands back the controller that
    // takes them.
    const auto screen =
        _viewPresenter->PresentScreenViewController<FailMissionScreenViewController>(MenusScreen::MissionFail);
    // An empty parameter falls back to the text of "TargetLost".
    const std::string message = ToUpper(Localization::Get(parameter.empty() ? "TargetLost" : parameter));
    // A parameter without a text of its own comes back as itself, and is shown as it stands.
    const bool shouldOverride = !parameter.empty() && ToUpper(parameter) == message;
    const std::string tip = level.GetFailTipMessage();
    screen->SetFailMessage(message, tip, shouldOverride);
    screen->SetUpgradeButtonActive(level.HasRecommendedUpgrade());
}

}  // namespace karvex::level
