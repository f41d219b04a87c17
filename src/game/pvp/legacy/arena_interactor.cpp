/*
 * Runs the arena window from its opening to the start of a match. Enabling the window loads the
 * level and bundles, then syncs the player's score; a successful sync leads to the reward checks,
 * the prize and squad popups and the default tab, while a failed one shows an error and goes back.
 * A start passes the energy check and the advisories before the matchmaking handler searches, and
 * the handler's ready signal starts the mission. The popup component holds one loading popup that
 * the sync and the tabs share, so starts and stops of it must be kept in step. OnCreate has to run
 * before the other steps, since it gathers the components and builds the controllers they use.
 */
#include "game/pvp/legacy/arena_interactor.h"

#include <algorithm>

#include "base/guard.h"
#include "engine/input/input.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/app/holdings.h"
#include "game/bundles/views/download_util.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/model/level_data.h"
#include "game/clans/service/clan_rank_controller.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/windows/clan_screen.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/home/menus_navigation_info.h"
#include "game/leaderboards/rankings/player_ranking_handler.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/popups/loading_popups.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/handlers/progress_handlers.h"
#include "game/profile/profile.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/analytics/pvp_analytics.h"
#include "game/pvp/arena/arena_advisories.h"
#include "game/pvp/arena/arena_matchmaking_handler.h"
#include "game/pvp/arenachallenge/legacy/arena_challenge_legacy.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/screens/multiplayer_buy_energy.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/legacy/arena_tabs.h"
#include "game/pvp/legacy/arena_window.h"
#include "game/pvp/legacy/league_emblems.h"
#include "game/pvp/matchmaking/arena_matchmaker.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"
#include "game/pvp/rewards/weekly_competition_prize.h"
#include "game/pvp/screens/arena_loading_popup.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/model/weapon_repository.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(ArenaPopupPresenter);
KARVEX_COMPONENT(MultiplayerArenaInteractor);

// Needs a ScreenViewPresenter above this component. Code that may run outside the menus tests for
// one first, as the interactor's OnCreate does before it asks for ArenaLoading.
ui::PopupFactory& ArenaPopupPresenter::Popups() const {
    return GetComponentInParent<ui::ScreenViewPresenter>(true)->PopupFactory();
}

ArenaLoadingPopup& ArenaPopupPresenter::ArenaLoading() {
    return *Popups().Get<ArenaLoadingPopup>();
}

// The popup is fetched once and kept. `_loadingShown` records that it was put up from here, which
// lets OnDisable tell whether there is an indicator to take down.
void ArenaPopupPresenter::StartLoadingPopup(bool showCloseButton, bool blockInput) {
    if (!_loading) _loading = Popups().Get<menus::LoadingPopup>();
    _loading->SetDefaultText();
    _loading->Show(showCloseButton, false);
    _loading->SetLockInput(blockInput);
    _loadingShown = true;
}

// The shown state is a flag and not a counter, so one stop ends any number of starts. A stop
// without an earlier start does nothing more than clear the flag.
void ArenaPopupPresenter::StopLoadingPopup() {
    _loadingShown = false;
    if (_loading) _loading->Dismiss();
}

void ArenaPopupPresenter::ShowConnectionError(std::function<void()> closed) {
    Popups().Get<menus::DialogPopup>()->SetInfo("TournamentConnectionError", false, std::move(closed)).Show();
}

void ArenaPopupPresenter::ShowServerDownError(std::function<void()> closed) {
    Popups().Get<menus::DialogPopup>()->SetInfo("ErrorMaintenanceContent", false, std::move(closed)).Show();
}

void ArenaPopupPresenter::ShowDisconnectedError() {
    Popups().Get<menus::DialogPopup>()->SetInfo("DisconnectedError", false).Show();
}

// Uses the same text as ShowConnectionError, but with no callback for the moment it closes.
void ArenaPopupPresenter::ShowTryAgainError() {
    Popups().Get<menus::DialogPopup>()->SetInfo("TournamentConnectionError", false).Show();
}

// True means that something holds up the start: TryStartMission begins the search only on false.
// `notStartedReason` is passed by reference so that the check can leave its cause for the
// analytics event.
bool ArenaPopupPresenter::CheckArenaAuxiliaryPopups(campaign::Missions* missions, const std::function<void()>& retry,
                                                    std::string& notStartedReason) {
    return ArenaAdvisories::Check(Popups(), missions, retry, notStartedReason);
}

ArenaPopupPresenter::ArenaPopupPresenter() = default;
ArenaPopupPresenter::~ArenaPopupPresenter() = default;

// Builds the presenter on first use and keeps it in the caller's slot. `collectPressed` is wired
// only at that moment and ignored on later calls, so a slot must be paired with the same signal
// each time. The signal is captured by reference and has to outlive the presenter.
PvpRewardPresenter& ArenaPopupPresenter::PrizePresenter(std::unique_ptr<PvpRewardPresenter>& presenter,
                                                        Signal<>& collectPressed) {
    if (!presenter) {
        presenter = std::make_unique<PvpRewardPresenter>(Popups());
        presenter->ClickCollect = Guard(this, [&collectPressed] { collectPressed(); });
    }
    return *presenter;
}

// Shows up to three popups strictly one after another: the player's prize, the squad's prize, then
// the suggestion to join a squad. A null reward skips its step, so a player with no prizes and a
// squad gets none of them.
Routine ArenaPopupPresenter::ShowInitialPopups(Ref<profilehub::RankingReward> reward,
                                               Ref<profilehub::RankingReward> clanReward, bool hasClan) {
    // Each prize stays up until its collect has granted it (`FinishCollectReward`) before the next one comes.
    if (reward) {
        PvpRewardPresenter& prize = PrizePresenter(_prize, OnPressCollectReward);
        prize.PresentCollectRewardPopup(reward);
        co_await Until([&prize] { return !prize.IsShowing(); });
    }
    if (clanReward) {
        PvpRewardPresenter& prize = PrizePresenter(_clanPrize, OnPressCollectClanReward);
        prize.PresentCollectRewardPopup(clanReward);
        co_await Until([&prize] { return !prize.IsShowing(); });
    }
    // Membership is tested first, so a player with a squad never uses up a period.
    if (!hasClan && JoinClanPeriod().CheckPeriodExpired()) {
        // The new period begins before the dialog is shown. Were it begun after the answer,
        // leaving the game with the dialog up would bring it back at the next entry.
        JoinClanPeriod().UpdatePeriodExpiration();
        // The shared button dialog: waited for while it is up, then its answer read.
        const Ref<menus::ButtonDialogPopup> suggestion = Popups().GetPreloaded<menus::ButtonDialogPopup>();
        suggestion->SetInfo("ClanJoinSquadDialog", true);
        suggestion->Show();
        co_await Until([suggestion] { return !suggestion || !suggestion->GetSceneObject().ActiveSelf(); });
        // The wait also ends when the dialog itself is gone, so the reference is tested again
        // before its result is read. Any result but Confirm simply ends the routine.
        if (suggestion && suggestion->Result() == menus::ButtonDialogPopup::ResultType::Confirm)
            OnPressConfirmJoinClan();
    }
}

// Builds a new tracker on each call. The check and the update in ShowInitialPopups therefore run
// on two objects that have only the key and the length in common.
core::PlayerPrefsPeriodTracker ArenaPopupPresenter::JoinClanPeriod() {
    return core::PlayerPrefsPeriodTracker(JoinClanPeriodKey, JoinClanPeriodHours);
}

// Does not need to know which prize was collected: they are shown one at a time, so dismissing
// both presenters closes the one that is up. After a failure the prize is not dismissed here and
// ShowInitialPopups goes on waiting, but the loading popup is taken down either way.
void ArenaPopupPresenter::FinishCollectReward(bool success) {
    if (success && _prize) _prize->DismissPopups();
    if (success && _clanPrize) _clanPrize->DismissPopups();
    StopLoadingPopup();
}

MultiplayerArenaInteractor::MultiplayerArenaInteractor() = default;
MultiplayerArenaInteractor::~MultiplayerArenaInteractor() = default;

void MultiplayerArenaInteractor::Describe(Fields& fields) {
    Component::Describe(fields);
    // Required, because the window is used throughout without a null test. `_download` below may
    // be absent, in which case DownloadBundles makes no view controller for it.
    fields.Required("_arenaWindow", _arenaWindow);
    fields("_download", _download);
    // The methods are exposed under these strings, so a changed string breaks whatever refers to
    // it by name, even though the code still compiles.
    fields.Method("ShowLeaguesView", &MultiplayerArenaInteractor::ShowLeaguesView);
    fields.Method("ShowGlobalRankingView", &MultiplayerArenaInteractor::ShowGlobalRankingView);
    fields.Method("ShowClansRankingView", &MultiplayerArenaInteractor::ShowClansRankingView);
    fields.Method("ShowChallengeView", &MultiplayerArenaInteractor::ShowChallengeView);
    fields.Method("StartMission", &MultiplayerArenaInteractor::StartMission);
    fields.Method("ToArsenal", &MultiplayerArenaInteractor::ToArsenal);
    fields.Method("ToGears", &MultiplayerArenaInteractor::ToGears);
    fields.Method("ToUpgrades", &MultiplayerArenaInteractor::ToUpgrades);
}

// Has an effect on the window only before OnCreate. That is where the ranking controller and the
// league components receive the service, and a later injection is not passed on to them.
void MultiplayerArenaInteractor::Inject(LeagueInteractor& interactor) {
    _leagueInteractor = &interactor;
}

LeagueInteractor* MultiplayerArenaInteractor::GetDependency() const {
    return _leagueInteractor.Get();
}

MultiplayerManager& MultiplayerArenaInteractor::Manager() const {
    return App::PvpManager();
}

ui::ScreenViewPresenter* MultiplayerArenaInteractor::Presenter() const {
    return GetComponentInParent<ui::ScreenViewPresenter>(true).Get();
}

// The list that hiding and resetting walk through. A new tab has to be added here, or it would
// stay visible behind the next one and keep its old content.
std::vector<IArenaTabViewPresenter*> MultiplayerArenaInteractor::TabPresenters() const {
    return {_arenaLeaguePresenter.Get(), _arenaGlobalRankingPresenter.Get(), _arenaClansRankingPresenter.Get(),
            _arenaChallengePresenter.Get()};
}

void MultiplayerArenaInteractor::OnCreate() {
    // The window is built after the menus' resolver has handed out its services, so it takes the application's own
    // league service when nothing was injected.
    if (!_leagueInteractor && App::IsValid()) Inject(App::LeagueInteractor());
    _arenaChallengePresenter = GetComponent<ArenaChallengePresenter>();
    _arenaLeaguePresenter = GetComponent<ArenaLeaguePresenter>();
    _arenaGlobalRankingPresenter = GetComponent<ArenaGlobalRankingPresenter>();
    _arenaClansRankingPresenter = GetComponent<ArenaClansRankingPresenter>();
    _multiplayerRankController = GetComponent<clans::MultiplayerRankController>();
    // Likewise for the rank controller's squads service.
    if (!_multiplayerRankController->GetDependency() && App::IsValid())
        _multiplayerRankController->Inject(App::ClansInteractor());
    // Comes after the fallback injection above, since it dereferences the league service, and
    // before the league tab's Initialize, which takes this controller.
    _leagueRankController = std::make_unique<LeagueRankingController>(*_leagueInteractor);
    _arenaPopupPresenter = GetComponent<ArenaPopupPresenter>();
    // The missions controller and the arsenal are windows of the screen presenter, made when first asked for, so the
    // window cannot hold them in its content: they are taken from the presenter's window factory here. The search
    // shows its progress in the presenter's loading popup, so a window placed outside the menus searches for nothing.
    if (ui::ScreenViewPresenter* presenter = Presenter()) {
        _missions = presenter->WindowFactory().Get<campaign::Missions>();
        _arsenal = presenter->WindowFactory().Get<weapons::Arsenal>();
        // Exists only under a screen presenter. Code that can run without one, such as OnUpdate
        // and OnDestroy, tests the handler for null first.
        _arenaMatchmakingHandler = std::make_unique<ArenaMatchMakingHandler>(Manager());
        _arenaMatchmakingHandler->Init(_arenaPopupPresenter->ArenaLoading());
        _arenaMatchmakingHandler->OnConnectionError.Subscribe(this,
                                                              &MultiplayerArenaInteractor::OnMatchMakerConnectionError);
        _arenaMatchmakingHandler->OnMatchReady.Subscribe(this, &MultiplayerArenaInteractor::OnMatchReady);
        // Leaves the cancel button with no handler from this object; StartMatchSearch subscribes
        // it anew for each search.
        _arenaPopupPresenter->ArenaLoading().OnCancelPressed.UnsubscribeAll(this);
    }
    _arenaGlobalRankingPresenter->Initialize(*_multiplayerRankController);
    _arenaClansRankingPresenter->Initialize(*_multiplayerRankController);
    _arenaLeaguePresenter->Initialize(*_leagueRankController);
    // Taken from the rank controller after its own injection, so the rankings and the prize checks
    // work with the same squads service. It may be null, and its users test for that.
    _clansInteractor = _multiplayerRankController->GetDependency();
    // Raised from OnUpdate with the time left in the event. One subscription here passes it to
    // both ranking tabs.
    OnPvpTimeUpdated.Subscribe(this, [this](TimeSpan left) {
        _arenaGlobalRankingPresenter->OnPvpTimeUpdated(left);
        _arenaClansRankingPresenter->OnPvpTimeUpdated(left);
    });
    _arenaPopupPresenter->OnPressCollectReward.Subscribe(this, &MultiplayerArenaInteractor::OnPressCollectReward);
    _arenaPopupPresenter->OnPressCollectClanReward.Subscribe(this,
                                                             &MultiplayerArenaInteractor::OnPressCollectClanReward);
    _arenaPopupPresenter->OnPressConfirmJoinClan.Subscribe(this, &MultiplayerArenaInteractor::OnPressConfirmJoinClan);
    // The window's league reactions: a changed step's popup, and the league list from the league tab's button.
    // Both sit beside the interactor in the window's layout, and go with it.
    GetComponent<LeaguePresenter>()->Inject(*_leagueInteractor);
    const Ref<LeagueInfoController> leagueInfo = GetComponent<LeagueInfoController>();
    leagueInfo->Inject(*_leagueInteractor);
    _arenaLeaguePresenter->LeagueInfoClicked.Subscribe(this, [leagueInfo] { leagueInfo->ShowView(); });
}

// A missing control is not remembered: while none is found, each call searches again. A null
// result means the window is not inside the menus.
menus::MenusUiControl* MultiplayerArenaInteractor::Control() {
    if (!_control) _control = menus::MenusUiControl::Find();
    return _control.Get();
}

void MultiplayerArenaInteractor::ShowScreen(menus::MenusScreen screen) {
    if (menus::MenusUiControl* control = Control()) control->ShowScreen(screen);
}

void MultiplayerArenaInteractor::OnStart() {
    // The order of the test matters, since the gear manager may be asked only while the
    // application is valid. If the bundle is not ready the boosts stay hidden here, and
    // DownloadGearBundles turns them on after a successful sync.
    const bool ready = App::IsValid() && App::GearManager().IsBundleReady();
    _arenaWindow->SetTemporaryBoostParentActive(ready);
    _arenaWindow->SetTemporaryBoosItemsEnabled(ready);
    _arenaWindow->SetTemporaryBoostItemsAction(
        Guard(this, [this] { ShowScreen(menus::MenusScreen::GearStorePatterns); }));
}

void MultiplayerArenaInteractor::OnEnable() {
    // The window is also enabled while the game shuts down, with no gear manager or PvP manager left to follow.
    if (!App::IsValid()) return;
    // The subscriptions made here are undone in OnDisable. Without that pairing, each new opening
    // of the window would add another handler.
    App::GearManager().OnBoostChanged.Subscribe(this, &MultiplayerArenaInteractor::OnTemporaryBoostChanged);
    if (_missions) _missions->MissionStartCall.Subscribe(this, &MultiplayerArenaInteractor::StartMission);
    // The handle is kept so that OnDisable can stop an entry that is still waiting.
    _syncRoutine = StartRoutine(InitializeArena());
}

void MultiplayerArenaInteractor::OnDisable() {
    if (App::IsValid()) App::GearManager().OnBoostChanged.UnsubscribeAll(this);
    if (_missions) _missions->MissionStartCall.UnsubscribeAll(this);
    // Forgets what the tabs have loaded, so the next opening requests it again. ShowTabView skips
    // the request for a tab that still counts as filled.
    ResetAllTabViewsFill();
    HideAllTabViews();
    // An entry left half way must not go on behind the next screen, nor leave its input-blocking indicator over it.
    _syncRoutine.Stop();
    if (_arenaPopupPresenter && _arenaPopupPresenter->IsLoadingPopupShown()) _arenaPopupPresenter->StopLoadingPopup();
}

void MultiplayerArenaInteractor::OnDestroy() {
    // Either object may be absent: the download controller is made only when there is a download
    // view, and the handler only under a screen presenter. The handler is disposed before it is
    // destroyed.
    if (_downloadController) _downloadController->Dispose();
    if (_arenaMatchmakingHandler) _arenaMatchmakingHandler->Dispose();
    _arenaMatchmakingHandler.reset();
    _leagueRankController.reset();
}

// The tab is marked as selected without waiting for its content, because ShowTabView returns while
// a request may still be open. The three methods below follow the same pattern.
void MultiplayerArenaInteractor::ShowLeaguesView() {
    ShowTabView(*_arenaLeaguePresenter);
    _arenaWindow->SelectLeagueTab();
}

void MultiplayerArenaInteractor::ShowGlobalRankingView() {
    ShowTabView(*_arenaGlobalRankingPresenter);
    _arenaWindow->SelectGlobalRankingTab();
}

void MultiplayerArenaInteractor::ShowClansRankingView() {
    ShowTabView(*_arenaClansRankingPresenter);
    _arenaWindow->SelectClansRankingTab();
}

void MultiplayerArenaInteractor::ShowChallengeView() {
    ShowTabView(*_arenaChallengePresenter);
    _arenaWindow->SelectChallengeTab();
}

void MultiplayerArenaInteractor::HideAllTabViews() {
    for (IArenaTabViewPresenter* presenter : TabPresenters()) presenter->HideTabView();
}

void MultiplayerArenaInteractor::ResetAllTabViewsFill() {
    for (IArenaTabViewPresenter* presenter : TabPresenters()) presenter->ResetFill();
}

void MultiplayerArenaInteractor::SetClanEnabled(bool enabled) {
    _arenaWindow->SetClanTabEnabled(enabled);
}

void MultiplayerArenaInteractor::GoBack() {
    if (menus::MenusUiControl* control = Control()) control->GoBack();
}

// A failed tab is not replaced by another one: the player gets the error and the screen goes back.
void MultiplayerArenaInteractor::OnTabViewRequestFailed() {
    _arenaPopupPresenter->ShowConnectionError();
    GoBack();
}

// Shows a filled tab at once. Otherwise it requests the content first and shows the tab from the
// callback, so on return the tab may still be hidden.
void MultiplayerArenaInteractor::ShowTabView(IArenaTabViewPresenter& presenter) {
    HideAllTabViews();
    if (presenter.IsFilled()) {
        presenter.ShowTabView();
        return;
    }
    _arenaPopupPresenter->StartLoadingPopup(false, true);
    // Keeps another tab from being chosen while this request is open, which would leave two fills
    // racing to show their views.
    _arenaWindow->DisableTabs();
    // The callback holds the tab by reference, so the presenter must live until the answer comes.
    // The presenters passed here are components of this window.
    presenter.FillTabView(Guard(this, [this, &presenter](bool success) {
        if (success) {
            presenter.ShowTabView();
        } else {
            OnTabViewRequestFailed();
        }
        // Reached on success and on failure alike. The popup was started with input locked, so an
        // outcome that skipped this would leave the screen blocked.
        _arenaPopupPresenter->StopLoadingPopup();
    }));
}

// Picks the first tab: a challenge in progress comes before the others, then the leagues for a
// registered player and the global ranking for an unregistered one. Registration is read here and
// copied into the callback, so a change while the challenge loads does not alter the choice.
void MultiplayerArenaInteractor::ShowDefaultView() {
    const bool registered = Manager().Player().Registered();
    ShowChallengeTabViewIfInProgress(Guard(this, [this, registered] {
        if (registered) {
            ShowLeaguesView();
        } else {
            ShowGlobalRankingView();
        }
    }));
}

void MultiplayerArenaInteractor::ShowChallengeTabViewIfInProgress(std::function<void()> fallback) {
    // A window without the challenge's tab goes to the fallback as a disabled challenge does.
    if (!_arenaChallengePresenter || !ArenaChallengeConfig::Get().IsEnabled) {
        fallback();
        return;
    }
    _arenaPopupPresenter->StartLoadingPopup(false, true);
    _arenaWindow->DisableTabs();
    // The answer has three outcomes: a challenge in progress opens its tab, a success without one
    // runs the fallback, and a failure shows the error and goes back.
    _arenaChallengePresenter->FillTabView(Guard(this, [this, fallback](bool success) {
        if (success && _arenaChallengePresenter->IsChallengeInProgress()) {
            ShowTabView(*_arenaChallengePresenter);
            _arenaWindow->SelectChallengeTab();
            _arenaPopupPresenter->StopLoadingPopup();
        } else if (success) {
            // Must come before the fallback, which may start the same loading popup for its own
            // tab. Stopping afterwards would take that one down while its request is still open.
            _arenaPopupPresenter->StopLoadingPopup();
            fallback();
        } else {
            _arenaPopupPresenter->ShowConnectionError();
            GoBack();
            _arenaPopupPresenter->StopLoadingPopup();
        }
    }));
}

// Requests the level, bundles and weapon first and syncs the player a frame later. The bundle
// download runs on beside the sync and is not waited for.
Routine MultiplayerArenaInteractor::InitializeArena() {
    SetClanEnabled(_clansInteractor && _clansInteractor->ClansEnabled());
    InitializeLevelData();
    InitializeBundles();
    co_await NextFrame();
    InitializePvpView();
}

void MultiplayerArenaInteractor::InitializePvpView() {
    // Called from InitializeArena, this makes the handle point to the sync instead of the routine
    // that is about to end, so OnDisable stops the part that is still waiting.
    _syncRoutine = StartRoutine(SyncPlayer());
}

void MultiplayerArenaInteractor::InitializeLevelData() {
    // Null while the PvP content is not there. Nothing is selected then, and the energy checks use
    // a cost of one; OnWillShow and OnMatchReady ask for the level again.
    _pvpLevelData = Manager().MultiplayerLevelData();
    if (_pvpLevelData) {
        _pvpLevelData->SetLevelType(campaign::LevelType::Arena);
        App::SetSelectedLevel(_pvpLevelData);
        // The window's start button shows the level's cost from the first frame.
        ChangeEnergyCost(_pvpLevelData->EnergyCost());
    }
}

void MultiplayerArenaInteractor::InitializeBundles() {
    StartRoutine(DownloadBundles());
    RequestMissionWeapon();
}

void MultiplayerArenaInteractor::RequestMissionWeapon() {
    if (const Ref<weapons::WeaponData> weapon = App::MissionWeapon()) weapon->Request();
}

// Coming back to the screen repeats the level, weapon and sync steps. The bundle routines run
// again through a successful sync.
void MultiplayerArenaInteractor::OnWillShow() {
    InitializeLevelData();
    if (_pvpLevelData) App::SetSelectedLevel(_pvpLevelData);
    RequestMissionWeapon();
    InitializePvpView();
}

Routine MultiplayerArenaInteractor::SyncPlayer() {
    _arenaPopupPresenter->StartLoadingPopup(false, true);
    // Shared between the routine and the callback, because OnDisable can stop the routine before
    // the answer arrives. A late answer then writes to memory the callback still owns, not to a
    // routine frame that is gone.
    auto answer = std::make_shared<std::optional<metagame::ServerResponseMsg>>();
    Manager().SyncPlayerScore([answer](metagame::ServerResponseMsg message) { *answer = message; });
    while (!answer->has_value()) co_await NextFrame();
    switch (**answer) {
        // Leaves the loading popup up on purpose: CheckPlayerDependencies takes it down once both
        // reward checks have answered. The three routines run side by side.
        case metagame::ServerResponseMsg::SUCCESS:
            StartRoutine(CheckPlayerDependencies());
            StartRoutine(DownloadBundles());
            StartRoutine(DownloadGearBundles());
            co_return;
        case metagame::ServerResponseMsg::INTERNAL_SERVER_ERROR: _arenaPopupPresenter->ShowServerDownError(); break;
        case metagame::ServerResponseMsg::NOT_FOUND:
            // Sent before the id is cleared on the next line, or the event would carry no id.
            analytics::PvpAnalytics::PvpError(Manager().Player().id, "player_not_found_error");
            Manager().Player().id.clear();
            _arenaPopupPresenter->ShowServerDownError();
            break;
        // Every answer without a case of its own is shown to the player as a connection problem.
        default: _arenaPopupPresenter->ShowConnectionError(); break;
    }
    // The loading indicator blocks every touch: left up, it would hold the screen it goes back to.
    _arenaPopupPresenter->StopLoadingPopup();
    co_await EndOfFrame();
    GoBack();
}

Routine MultiplayerArenaInteractor::CheckPlayerDependencies() {
    // The two checks run one after the other, and both must have finished before the rewards are
    // read below.
    co_await StartRoutine(CheckRewards());
    co_await StartRoutine(CheckClanRewards());
    // Taken down before the popups and the default tab come, since opening a tab may start the
    // same indicator again.
    _arenaPopupPresenter->StopLoadingPopup();
    const bool hasClan = _clansInteractor && _clansInteractor->ClanPlayer().HasMembershipInClan();
    // A null reward makes ShowInitialPopups skip its step, so the flag from CheckRewards decides
    // whether the prize is offered, even if the manager holds one.
    const Ref<profilehub::RankingReward> reward = _hasRewards ? Manager().CurrentReward() : nullptr;
    const Ref<profilehub::RankingReward> clanReward =
        _hasClanRewards && _clansInteractor ? _clansInteractor->CurrentRewardPvp() : nullptr;
    // Started, not waited for: the default tab opens behind the prize and squad popups, each of which waits for its
    // own close.
    StartRoutine(_arenaPopupPresenter->ShowInitialPopups(reward, clanReward, hasClan));
    // After a match that was given up the player sees the disconnected message, and no default tab
    // is opened.
    if (Manager().DidGiveUp()) {
        _arenaPopupPresenter->ShowDisconnectedError();
    } else {
        ShowDefaultView();
    }
}

Routine MultiplayerArenaInteractor::CheckRewards() {
    auto answer = std::make_shared<std::optional<std::pair<bool, bool>>>();
    Manager().SyncCurrentPrize(
        Guard(this, [answer](bool success, bool isProcessing) { *answer = std::pair{success, isProcessing}; }),
        tournamentArena);
    while (!answer->has_value()) co_await NextFrame();
    // Needs three things at once: a successful answer, a prize that is not being processed, and a
    // prize that the manager really holds. An answer of success and processing, {true, true},
    // therefore gives false.
    _hasRewards = (*answer)->first && !(*answer)->second && Manager().CurrentReward();
}

Routine MultiplayerArenaInteractor::CheckClanRewards() {
    if (!_clansInteractor || !_clansInteractor->ClansEnabled()) co_return;
    // The squads' service holds the prize: the row of the squads' table at the place that the server answers.
    auto done = std::make_shared<std::optional<bool>>();
    _clansInteractor->SyncCurrentArenaPrize(Guard(this, [done](bool success, bool, int) { *done = success; }));
    while (!done->has_value()) co_await NextFrame();
    // The service is tested again because frames may have passed since the check at the top.
    _hasClanRewards = **done && _clansInteractor && _clansInteractor->CurrentRewardPvp();
}

Routine MultiplayerArenaInteractor::DownloadBundles() {
    // This routine is started both on entry and after a successful sync, so the controller is
    // built only if there is none yet.
    if (_download && !_downloadController) {
        _downloadController = std::make_unique<bundles::BundleDownloadUtilViewController>();
        // The arena's content is measured under the feature "pvp", as every PvP arena download is.
        _downloadController->Init(_download, Manager().BundleDownloader(), {}, {}, "pvp");
    }
    while (!Manager().IsReady()) co_await NextFrame();
    RefreshStartButton();
    // Called only once the manager is ready. RefreshStartButton reads the cached state in each
    // frame's update, so the button comes on without a callback from here.
    Manager().Cache();
}

Routine MultiplayerArenaInteractor::DownloadGearBundles() {
    gear::GearManager& gears = App::GearManager();
    _arenaWindow->SetTemporaryBoostParentActive(true);
    _arenaWindow->SetTemporaryBoosItemsEnabled(true);
    // With no boost applied, the slots are emptied at once, so that nothing from an earlier state
    // shows while the bundle loads.
    if (!gears.CurrentAppliedPattern() && !gears.CurrentAppliedDecal())
        _arenaWindow->SetCurrentTemporaryBoosts({{}, {}});
    gears.Request();
    while (!gears.IsBundleReady()) co_await NextFrame();
    // Each slot keeps its kind, an absent one left empty, as after a change of boosts: leaving an absent pattern out
    // of the list would show the decal in the pattern's slot until the next change moved it back.
    _arenaWindow->SetCurrentTemporaryBoosts({Ref<gear::TemporaryBoostData>(gears.CurrentAppliedPattern().Get()),
                                             Ref<gear::TemporaryBoostData>(gears.CurrentAppliedDecal().Get())});
    _arenaWindow->UpdateUi();
}

void MultiplayerArenaInteractor::RefreshStartButton() {
    const bool cached = Manager().IsCached();
    // The arena's button needs the cached content and the manager's permission, while the
    // challenge's button below needs only the content. With the content cached but play not
    // permitted, the first is off and the second on.
    _arenaWindow->SetIsStartMissionButtonEnabled(cached && Manager().IsPlayButtonEnabled());
    _arenaChallengePresenter->SetMissionStartButtonStatus(cached);
}

void MultiplayerArenaInteractor::OnUpdate() {
    // No frame's work while the game shuts down: the PvP manager it reads is gone.
    if (!App::IsValid()) return;
    if (_arenaMatchmakingHandler) {
        // Escape cancels only in a state the handler reports as cancelable; at other times the key
        // does nothing here.
        if (Input::KeyUp(Key::Escape) && _arenaMatchmakingHandler->IsInCancelableState()) OnCancelMatchMakingRequest();
        _arenaMatchmakingHandler->CheckTimeout();
    }
    RefreshStartButton();
    // The time left is worked out only when something listens for it.
    if (OnPvpTimeUpdated.HasSubscribers()) OnPvpTimeUpdated(Manager().PvpEventTimeLeft());
    CheckTemporaryBoostTime();
}

void MultiplayerArenaInteractor::OnApplicationPause(bool paused) {
    SetApplicationPaused(paused);
}

void MultiplayerArenaInteractor::SetApplicationPaused(bool paused) {
    // Only a pause matters, and only while a search can be under way: before the window's creation there is none.
    if (!paused || !_arenaMatchmakingHandler || !_arenaPopupPresenter) return;
    if (_arenaPopupPresenter->ArenaLoading().IsShowing() && _arenaMatchmakingHandler->IsInCancelableState()) {
        // Set before the cancel, which reads it to report "minimized" instead of "user" and clears
        // it again.
        _hasMinimized = true;
        OnCancelMatchMakingRequest();
    }
}

void MultiplayerArenaInteractor::StartMission() {
    CheckEnergy(Guard(this, &MultiplayerArenaInteractor::TryStartMission));
    // Sent after the check on purpose. CheckEnergy runs its callback before it returns, so a
    // reason written by the energy check or by the advisories is already in the event.
    analytics::PvpAnalytics::PvpStartClicked(_pvpLevelData.Get(), Manager().Player().rankPoints, _notStartedReason);
}

void MultiplayerArenaInteractor::CheckEnergy(std::function<void()> onSuccess) {
    // Without the arena level (the PvP content not yet loaded) a start costs at least one energy.
    const int cost = _pvpLevelData ? _pvpLevelData->EnergyCost() : 1;
    // Energy equal to the cost is enough: at a cost of 2, a player with 2 goes on and one with 1
    // is offered more.
    if (Manager().Energy() >= cost) {
        onSuccess();
        return;
    }
    _notStartedReason = "OutOfEnergy";
    ShowBuyEnergyView();
}

void MultiplayerArenaInteractor::ShowBuyEnergyView() {
    ui::ScreenViewPresenter* presenter = Presenter();
    // Outside the menus (the window shown on its own) there are no popups to offer energy in.
    if (!presenter) return;
    _buyEnergyView = presenter->PopupFactory().Get<MultiplayerBuyEnergy>();
    // The factory may hand out a popup that was used before. Dropping the old subscription first
    // keeps one dismissal from being handled twice.
    _buyEnergyView->WillDismiss.UnsubscribeAll(this);
    _buyEnergyView->WillDismiss.Subscribe(this, [this](ui::WindowView&) { BuyEnergyViewOnWillDismiss(); });
    _buyEnergyView->ShowNotEnoughEnergy();
}

void MultiplayerArenaInteractor::BuyEnergyViewOnWillDismiss() {
    // The popup is the screen's; gone with it, there is nothing to read.
    if (!_buyEnergyView) return;
    // Each showing is handled once; ShowBuyEnergyView subscribes again for the next.
    _buyEnergyView->WillDismiss.UnsubscribeAll(this);
    // Without the arena level (the PvP content not yet loaded) a start costs at least one energy.
    const int cost = _pvpLevelData ? _pvpLevelData->EnergyCost() : 1;
    // The player's wish to go on is not enough by itself: the energy is compared with the cost
    // again, so closing the popup with too little does not bring it straight back.
    if (_buyEnergyView->ShouldAutoStartMission() && Manager().Energy() >= cost) {
        // The reference is a parameter and not a capture. Parameters are copied into the
        // coroutine's frame, while captures live in the temporary lambda, which is destroyed at
        // the end of this statement, before the routine resumes.
        StartRoutine([](Ref<MultiplayerArenaInteractor> self) -> Routine {
            co_await NextFrame();
            // The window may have gone during the frame's wait, hence the test. The start goes
            // through StartMission, so the energy check and the analytics event are repeated.
            if (self) self->StartMission();
        }(Ref(this)));
    }
}

// Passes itself as the retry, so a second attempt runs the advisories again but neither the energy
// check nor the analytics event.
void MultiplayerArenaInteractor::TryStartMission() {
    if (!_arenaPopupPresenter->CheckArenaAuxiliaryPopups(
            _missions.Get(), Guard(this, &MultiplayerArenaInteractor::TryStartMission), _notStartedReason))
        StartMatchSearch();
}

void MultiplayerArenaInteractor::StartMatchSearch() {
    // A cancel still waiting belongs to the search before: stopped rather than only forgotten, so that it cannot
    // cancel this one once it connects.
    _cancelRoutine.Stop();
    ArenaLoadingPopup& loading = _arenaPopupPresenter->ArenaLoading();
    loading.ShowLoading();
    // Dropped before it is added again, so that after several searches one press still cancels
    // once.
    loading.OnCancelPressed.UnsubscribeAll(this);
    loading.OnCancelPressed.Subscribe(this, &MultiplayerArenaInteractor::OnCancelMatchMakingRequest);
    // Comes last, so the loading popup is up and its cancel button wired before the search begins.
    StartMatchmaker();
}

void MultiplayerArenaInteractor::StartMatchmaker() {
    _arenaMatchmakingHandler->StartMatchmaker();
    // Asked for only after the start, and may still be null, in which case there is no found
    // signal to follow.
    if (IArenaMatchmaker* matchmaker = _arenaMatchmakingHandler->MatchMaker()) {
        matchmaker->onMatchFound().UnsubscribeAll(this);
        matchmaker->onMatchFound().Subscribe(this, [this](const MatchFoundPush&) { OnMatchFound(); });
    }
}

// Handles one find per search: it unsubscribes itself, and StartMatchmaker subscribes again for
// the next.
void MultiplayerArenaInteractor::OnMatchFound() {
    if (IArenaMatchmaker* matchmaker = _arenaMatchmakingHandler->MatchMaker())
        matchmaker->onMatchFound().UnsubscribeAll(this);
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::PvpArena);
}

void MultiplayerArenaInteractor::OnMatchReady(bool success) {
    // Read again because the content may have arrived or gone since the window opened. The
    // selected level must be set before the missions controller starts it.
    _pvpLevelData = Manager().MultiplayerLevelData();
    if (_pvpLevelData) App::SetSelectedLevel(_pvpLevelData);
    // Without the arena level (its content gone meanwhile) there is nothing to play.
    if (!success || !_pvpLevelData) return;
    // The missions controller starts it, so a banned level is refused and its will-start listeners hear of it.
    if (_missions) _missions->StartMission();
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::PvpArena);
}

void MultiplayerArenaInteractor::OnMatchMakerConnectionError(const std::string& reason) {
    analytics::PvpAnalytics::PvpMatchMakingError(Manager().Player().id, reason);
    _arenaPopupPresenter->ShowConnectionError();
}

void MultiplayerArenaInteractor::OnCancelMatchMakingRequest() {
    // Reads the flag and clears it in one step, so a later cancel by the player is not reported as
    // minimized.
    const bool minimized = std::exchange(_hasMinimized, false);
    analytics::PvpAnalytics::PvpCancelClick(minimized ? "minimized" : "user");
    _arenaMatchmakingHandler->SetArenaPopupToCancel();
    // The first three states cancel at once. While connecting or already cancelling, the request
    // is left to a routine of the handler, which calls CancelMatchmaking through the callback.
    switch (_arenaMatchmakingHandler->CurrentState()) {
        case ArenaMatchMakingState::Idle:
        case ArenaMatchMakingState::Searching:
        case ArenaMatchMakingState::Joining: _arenaMatchmakingHandler->CancelMatchmaking(); break;
        case ArenaMatchMakingState::Cancelling:
        case ArenaMatchMakingState::Connecting:
            // Lets one waiting cancel stand for all: pressing Escape twice while connecting starts
            // a single routine.
            if (!_cancelRoutine.IsRunning()) {
                _cancelRoutine = StartRoutine(_arenaMatchmakingHandler->WaitAndRequestMatchMakingCancel(
                    Guard(this, [this] { _arenaMatchmakingHandler->CancelMatchmaking(); })));
            }
            break;
    }
}

void MultiplayerArenaInteractor::ChangeEnergyCost(int cost) {
    // The cost goes into the level as well as the window, because CheckEnergy reads it from the
    // level. Changed only in the window, the price shown and the price checked would differ.
    if (_pvpLevelData) _pvpLevelData->SetEnergyCost(cost);
    _arenaWindow->SetEnergyCost(cost);
}

void MultiplayerArenaInteractor::OnPressCollectReward() {
    Manager().CollectCurrentPrize(
        Guard(this, [this](bool collected) { _arenaPopupPresenter->FinishCollectReward(collected); }));
}

void MultiplayerArenaInteractor::OnPressCollectClanReward() {
    if (!_clansInteractor) {
        // Reported as a failed collect, so the loading popup is taken down and no prize is
        // dismissed as if it had been granted.
        _arenaPopupPresenter->FinishCollectReward(false);
        return;
    }
    _clansInteractor->CollectCurrentArenaPrize(
        Guard(this, [this](bool collected) { _arenaPopupPresenter->FinishCollectReward(collected); }));
}

void MultiplayerArenaInteractor::OnPressConfirmJoinClan() {
    menus::MenusUiControl* control = Control();
    // Outside the menus there is no clan screen to open.
    if (!control) return;
    // The cast gives null if no screen was opened or it is of another type, and the squad search
    // is then not set up.
    if (const auto screen = std::dynamic_pointer_cast<clans::ClanScreenViewController>(
            control->ShowScreen(menus::MenusScreen::ClanScreen)))
        screen->InitializeWithoutSquad(clans::ClanTabs::FindSquad);
}

void MultiplayerArenaInteractor::ToArsenal() {
    Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    // Keeps the selected weapon if it is a dezive rifle and otherwise takes the best one owned.
    // That may be null as well, which OpenArsenal accepts.
    if (!weapon || weapon->WeaponCategory() != weapons::Category::DeziveRifle) weapon = App::User().BestDeziveOwned();
    OpenArsenal(weapon, {});
}

void MultiplayerArenaInteractor::OpenArsenal(const Ref<weapons::WeaponData>& weapon,
                                             std::vector<Ref<weapons::WeaponData>> showList) {
    // A window placed without its arsenal reference cannot open it.
    if (!_arsenal) return;
    // A player without a dezive rifle opens the arsenal on its own choice.
    if (weapon) {
        // Selection, category and list are set before the screen is shown, so that the arsenal
        // already has them when it opens.
        _arsenal->SetSelectedWeapon(weapon);
        _arsenal->SetSelectedCategory(weapon->WeaponCategory());
    }
    _arsenal->SetWeaponShowList(std::move(showList));
    ShowScreen(menus::MenusScreen::Arsenal);
}

void MultiplayerArenaInteractor::ViewWeaponsDetailsOnArsenal(const Ref<weapons::WeaponData>& weapon) {
    // A window placed without its arsenal reference cannot open it.
    if (!_arsenal) return;
    _arsenal->SetSelectedWeapon(weapon);
    // Offers the weapons of the reward repository, where ToArsenal passes an empty list. The
    // category is not set on this path.
    _arsenal->SetWeaponShowList(Manager().RewardRepository().AllWeapons());
    ShowScreen(menus::MenusScreen::Arsenal);
}

void MultiplayerArenaInteractor::ToGears() {
    ShowScreen(menus::MenusScreen::GearStoreMain);
}

void MultiplayerArenaInteractor::ToUpgrades() {
    ShowScreen(menus::MenusScreen::Upgrades);
}

void MultiplayerArenaInteractor::OnTemporaryBoostChanged(Ref<gear::PatternData> pattern, Ref<gear::DecalData> decal) {
    // An earlier update may still be waiting for the manager. If it were left running, two changes
    // in a row could end with the older boosts written over the newer ones.
    _boostsRoutine.Stop();
    _boostsRoutine = StartRoutine(UpdateBoosts(std::move(pattern), std::move(decal)));
}

Routine MultiplayerArenaInteractor::UpdateBoosts(Ref<gear::PatternData> pattern, Ref<gear::DecalData> decal) {
    // The boosts are switched off during the wait, so the old ones are not on show after they have
    // changed.
    _arenaWindow->SetTemporaryBoosItemsEnabled(false);
    _arenaWindow->SetTemporaryBoostParentActive(false);
    while (!Manager().IsReady()) co_await NextFrame();
    _arenaWindow->SetTemporaryBoostParentActive(true);
    _arenaWindow->SetTemporaryBoosItemsEnabled(true);
    // The position decides the slot, pattern first and decal second. A null one is passed on as it
    // is, so the other does not move into its place.
    _arenaWindow->SetCurrentTemporaryBoosts(
        {Ref<gear::TemporaryBoostData>(pattern.Get()), Ref<gear::TemporaryBoostData>(decal.Get())});
    _arenaWindow->UpdateUi();
}

void MultiplayerArenaInteractor::CheckTemporaryBoostTime() {
    // A boost is paid time on the server's clock: a device clock set ahead must not take it off early, and before the
    // clock is validated there is nothing to judge by.
    const core::IAppDateTimeKarvex& clock = core::TrustedClock::Get();
    if (!clock.Validated()) return;
    const DateTime now = clock.UtcNow();
    gear::GearManager& gears = App::GearManager();
    // The comparison is strict: a boost that expires at 12:00:00 is still kept at exactly that
    // moment and removed in the first update after it. Pattern and decal are judged separately, so
    // one can end while the other stays.
    if (const Ref<gear::PatternData> pattern = gears.CurrentAppliedPattern(); pattern && pattern->ExpiresAt() < now)
        gears.SetCurrentAppliedPattern(nullptr);
    if (const Ref<gear::DecalData> decal = gears.CurrentAppliedDecal(); decal && decal->ExpiresAt() < now)
        gears.SetCurrentAppliedDecal(nullptr);
}

// The row's name comes from the user's profile, its rank and country from the PvP manager. The
// emblem is None, since this row stands for a player and not for a squad.
PvpRankData MultiplayerArenaInteractor::CreateEmptyPlayerData() const {
    return PvpRankData(App::User().PlayerName(), 0, Manager().PlayerRank(), -1, clans::ClanEmblem::None,
                       clans::GameCountries::GetFlagByCountryCode(Manager().Player().countryCode));
}

PvpRankData MultiplayerArenaInteractor::CreateEmptyClanData() const {
    // Without a squads service there is no squad to describe, and the caller gets a default row.
    if (!_clansInteractor) return {};
    const clans::ClanInfoBrief& clan = _clansInteractor->ClanPlayer().Clan();
    // The emblem and the flag are known once the squad's own record has come.
    const std::shared_ptr<clans::ClanInfoFull>& info = _clansInteractor->PlayerClanInfo();
    // Name and rank do not depend on the full record, so the row can be built before that arrives.
    // Until then the emblem is None.
    return PvpRankData(clan.Name(), 0, _multiplayerRankController->ClanRank(), -1,
                       info ? info->Emblem : clans::ClanEmblem::None,
                       info ? info->CountryFlag() : clans::GameCountries::GetFlagByCountryCode(""));
}

}  // namespace karvex::pvp
