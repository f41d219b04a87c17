#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "framework/core/services/player_prefs.h"
#include "game/menus/shell/menus_resolver.h"
#include "game/metagame/core/payloads.h"
#include "game/pvp/legacy/pvp_rank_data.h"

namespace karvex::campaign {
class Missions;
}
namespace karvex::ui {
class PopupFactory;
class ScreenViewPresenter;
}  // namespace karvex::ui

namespace karvex::menus {
class LoadingPopup;
class MenusUiControl;
}  // namespace karvex::menus

namespace karvex::profilehub {
class RankingReward;
}

namespace karvex::clans {
class ClansInteractor;
class MultiplayerRankController;
}  // namespace karvex::clans

namespace karvex::campaign {
class LevelData;
}

namespace karvex::gear {
class DecalData;
class PatternData;
}  // namespace karvex::gear

namespace karvex::weapons {
class Arsenal;
class WeaponData;
}  // namespace karvex::weapons

namespace karvex::bundles {
class BundleDownloadUtilView;
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles

namespace karvex::pvp {

class ArenaLeaguePresenter;
class ArenaGlobalRankingPresenter;
class ArenaClansRankingPresenter;
class ArenaChallengePresenter;
class ArenaLoadingPopup;
class ArenaMatchMakingHandler;
class IArenaTabViewPresenter;
class LeagueInteractor;
class LeagueRankingController;
class MultiplayerArenaWindow;
class MultiplayerBuyEnergy;
class MultiplayerManager;
class PvpRewardPresenter;

/// The older arena's popups: the loading indicator, its errors, the prizes waiting on entry. A component of the arena
/// window; the popups are those of the screen presenter above it.
class ArenaPopupPresenter : public Component {
public:
    ArenaPopupPresenter();
    ~ArenaPopupPresenter() override;

    /// Raised by the collect of the player's prize popup, and of his squad's.
    Signal<> OnPressCollectReward;
    Signal<> OnPressCollectClanReward;
    Signal<> OnPressConfirmJoinClan;

    ArenaLoadingPopup& ArenaLoading();
    void StartLoadingPopup(bool showCloseButton, bool blockInput);
    void StopLoadingPopup();
    bool IsLoadingPopupShown() const { return _loadingShown; }
    void ShowConnectionError(std::function<void()> closed = {});
    void ShowServerDownError(std::function<void()> closed = {});
    void ShowDisconnectedError();
    void ShowTryAgainError();
    /// The advisory popups that hold a start (`ArenaAdvisories`); `retry` runs once a suggested rifle is equipped.
    bool CheckArenaAuxiliaryPopups(campaign::Missions* missions, const std::function<void()>& retry,
                                   std::string& notStartedReason);
    /// The prize popups of the player's prize and of his squad's, those that are given, one after the other, then, for
    /// a player without a squad whose join-squad period is over, the suggestion to find one; each is waited for until
    /// it closes.
    Routine ShowInitialPopups(Ref<profilehub::RankingReward> reward, Ref<profilehub::RankingReward> clanReward,
                              bool hasClan);
    /// A collected prize's popups close; the loading indicator goes either way.
    void FinishCollectReward(bool success);

    /// The suggestion to join a squad comes back at most once an arena week: the weekly competition is what a squad
    /// would bring the player, so asking more often would only nag. The period's end is kept in the preferences.
    static constexpr const char* JoinClanPeriodKey = "ArenaJoinSquadSuggestionPeriod";
    static constexpr float JoinClanPeriodHours = 7 * 24;
    static core::PlayerPrefsPeriodTracker JoinClanPeriod();

private:
    ui::PopupFactory& Popups() const;
    PvpRewardPresenter& PrizePresenter(std::unique_ptr<PvpRewardPresenter>& presenter, Signal<>& collectPressed);

    /// The player's prize and his squad's, each in the weekly prize popup that the hub shows; made at their first
    /// showing.
    std::unique_ptr<PvpRewardPresenter> _prize;
    std::unique_ptr<PvpRewardPresenter> _clanPrize;
    /// Taken from the popups at the first showing; a stop before that has nothing to dismiss.
    Ref<menus::LoadingPopup> _loading;
    bool _loadingShown = false;
};

/// The logic of the older arena window: entry (the player's sync, prizes, the default tab), the tabs, starting and
/// cancelling a match search, the boosts, and the ways out to the arsenal, the gear store and the upgrades.
class MultiplayerArenaInteractor : public Component, public menus::IDependent<LeagueInteractor> {
public:
    static constexpr const char* tournamentArena = "arena";

    MultiplayerArenaInteractor();
    ~MultiplayerArenaInteractor() override;

    Signal<TimeSpan> OnPvpTimeUpdated;

    void Describe(Fields& fields) override;
    void Inject(LeagueInteractor& interactor) override;
    LeagueInteractor* GetDependency() const override;

    // Tabs.
    void ShowLeaguesView();
    void ShowGlobalRankingView();
    void ShowClansRankingView();
    void ShowChallengeView();
    void ShowTabView(IArenaTabViewPresenter& presenter);
    void ShowDefaultView();
    void ShowChallengeTabViewIfInProgress(std::function<void()> fallback);
    void HideAllTabViews();
    void ResetAllTabViewsFill();
    void SetClanEnabled(bool enabled);
    void OnTabViewRequestFailed();

    // Entry.
    /// Not called when the window shows: enabling the component runs the same entry, and a second one would sync the
    /// player twice and tell a waiting prize twice.
    void OnWillShow();
    Routine InitializeArena();
    void InitializePvpView();
    Routine SyncPlayer();
    Routine CheckPlayerDependencies();
    Routine CheckRewards();
    Routine CheckClanRewards();
    void InitializeLevelData();
    void InitializeBundles();
    /// The content of the missions' weapon, when there is one.
    void RequestMissionWeapon();
    Routine DownloadBundles();
    Routine DownloadGearBundles();

    // Match.
    void StartMission();
    void CheckEnergy(std::function<void()> onSuccess);
    void TryStartMission();
    void StartMatchSearch();
    void StartMatchmaker();
    void OnCancelMatchMakingRequest();
    void OnMatchFound();
    void OnMatchReady(bool success);
    void OnMatchMakerConnectionError(const std::string& reason);
    void SearchOpponentDebug() {}

    // Energy.
    void ChangeEnergyCost(int cost);
    void ShowBuyEnergyView();
    void BuyEnergyViewOnWillDismiss();

    // Prizes.
    void OnPressCollectReward();
    void OnPressCollectClanReward();
    void OnPressConfirmJoinClan();

    // Navigation.
    void ToArsenal();
    /// An empty show list lets the arsenal show all its weapons.
    void OpenArsenal(const Ref<weapons::WeaponData>& weapon, std::vector<Ref<weapons::WeaponData>> showList);
    void ViewWeaponsDetailsOnArsenal(const Ref<weapons::WeaponData>& weapon);
    void ToGears();
    void ToUpgrades();

    // Boosts.
    void OnTemporaryBoostChanged(Ref<gear::PatternData> pattern, Ref<gear::DecalData> decal);
    Routine UpdateBoosts(Ref<gear::PatternData> pattern, Ref<gear::DecalData> decal);
    /// Takes off an applied pattern or decal whose time is up by the trusted clock; nothing while it is not validated.
    void CheckTemporaryBoostTime();

    PvpRankData CreateEmptyPlayerData() const;
    PvpRankData CreateEmptyClanData() const;

    MultiplayerManager& Manager() const;
    /// The menus' shell, found in the scene on first use and kept.
    menus::MenusUiControl* Control();
    ArenaMatchMakingHandler* MatchmakingHandler() const { return _arenaMatchmakingHandler.get(); }
    MultiplayerArenaWindow& Window() const { return *_arenaWindow; }
    void SetApplicationPaused(bool paused);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    ui::ScreenViewPresenter* Presenter() const;
    void ShowScreen(menus::MenusScreen screen);
    void GoBack();
    void RefreshStartButton();
    std::vector<IArenaTabViewPresenter*> TabPresenters() const;

    Ref<menus::MenusUiControl> _control;
    /// The missions controller whose start call starts the arena's match while the window is up. None, like the
    /// matchmaking handler, for a window placed outside the menus (see `OnCreate`).
    Ref<campaign::Missions> _missions;
    Ref<weapons::Arsenal> _arsenal;
    Ref<ArenaPopupPresenter> _arenaPopupPresenter;
    Ref<MultiplayerArenaWindow> _arenaWindow;
    /// Shows the arena content's download while Start waits for it.
    Ref<bundles::BundleDownloadUtilView> _download;
    /// Made when Start first waits for the content.
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _downloadController;
    Ref<ArenaChallengePresenter> _arenaChallengePresenter;
    Ref<ArenaLeaguePresenter> _arenaLeaguePresenter;
    Ref<ArenaGlobalRankingPresenter> _arenaGlobalRankingPresenter;
    Ref<ArenaClansRankingPresenter> _arenaClansRankingPresenter;
    /// None until the PvP content is loaded.
    Ref<campaign::LevelData> _pvpLevelData;
    std::unique_ptr<ArenaMatchMakingHandler> _arenaMatchmakingHandler;
    Ref<clans::MultiplayerRankController> _multiplayerRankController;
    std::unique_ptr<LeagueRankingController> _leagueRankController;
    Ref<MultiplayerBuyEnergy> _buyEnergyView;
    Ref<LeagueInteractor> _leagueInteractor;
    /// The rank controller's, taken when the arena starts; none before.
    Ref<clans::ClansInteractor> _clansInteractor;
    bool _hasRewards = false;
    bool _hasClanRewards = false;
    bool _hasMinimized = false;
    bool _matchFoundSubscribed = false;
    std::string _notStartedReason;
    RoutineHandle _cancelRoutine;
    RoutineHandle _boostsRoutine;
    RoutineHandle _syncRoutine;
};

}  // namespace karvex::pvp
