#pragma once

#include <memory>
#include <string>

#include "base/date_time.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"
#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"
#include "game/pvp/hub/screens/pvp_view_state.h"
#include "game/pvp/hub/screens/screen_changers.h"

namespace karvex::core {
class IPlayerPrefs;
class IRoutineHelper;
}  // namespace karvex::core
namespace karvex::store {
class ProfileRewardApplier;
}
namespace karvex::economy {
class EnergyBuyPopupController;
}
namespace karvex::metagame {
class ArenaChallengeHandler;
}
namespace karvex::mods {
class PvpLoadoutBulletInfoPopupView;
class SpecialBulletData;
}  // namespace karvex::mods

namespace karvex::campaign {
class Missions;
}
namespace karvex::home {
class DeziveModelProvider;
}

namespace karvex::pvp {

class ArenaChallengeStarter;
class ArenaChallengeStateProvider;
class ArenaLoadingPopup;
class ArenaLoadingPopupController;
class ArenaMatchMakingHandler;
class IArenaLoadingPopup;
class IArenaPopupPresenter;
struct MatchFoundPush;
class MainViewPresentingQueue;
class MultiplayerManager;
class NotEnoughCurrencyPresenter;
class PvpArenaChallengeTabComposer;
class PvpWeeklyCompetitionTabComposer;
class PvpClient;
class IPvpInfoService;
class PvpInfoService;
class LeagueUpdate;
class LeaguePromotionPresenter;
class LeagueDemotionPresenter;
class ArenaProgressInfoPopupPresenter;
class LeagueBigSpriteProvider;
class LeagueSpriteProvider;
class LeagueLocalization;
class PlayerLeagueProvider;
class ArenaStatsHandler;
class CurrencySpriteProvider;
class DiamondUiMultiplier;
class IDiamondUiMultiplier;
class FeatureNameLocalizationProvider;
class FeatureSpriteProvider;
class LeagueProgressBarPresenter;
class LeagueProgressProvider;
class LeagueRewardApplier;
class LeagueRewardClaimedPopupPresenter;
class LeagueRewardClaimer;
class SoftCurrencyRewardMultiplier;
class UnlockableFeatureClaimer;
class UnlockableFeaturePopupPresenter;
class PvpRevampAnalytics;
class PvpBottomBarComposer;
class PvpHubComposer;
class PvpViewFactory;
class PvpGearsTabComposer;
struct PlayerLoadoutProviders;
class DamageAndDefenseBreakdownPresenter;
class DefensePointsPresenter;
class WeaponDamagePresenter;
class PvpLoadoutSpecialBulletsInventoryView;
class PvpLoadoutView;
class PvpLoadoutWithSpecialBulletsView;
class SquadWarsButtonPresenter;
class SquadWarsScreenChanger;
class LeagueProgressPopupPresenter;
class LeagueButtonPresenter;
class RouteFailedPopupPresenter;
class StartArenaChallengeConfirmationPresenter;
class StartArenaChallengeCurrencyChecker;
class StartArenaChallengeStateChecker;

/// Starts a match from the hub: with enough PvP energy it shows the search popup and searches; once every player is
/// ready it plays the arena level, which comes back to the hub.
class MatchStarter : public Tracked {
public:
    /// Without a presenter the search shows the arena's loading popup, and its errors in the connection-error dialog.
    /// The arena level is the manager's, read at each use rather than kept: the hub may build its starter before the
    /// arena's content has given the manager its level, and a level kept from then would stay none. The search
    /// handler is made for each search (see `Matchmaking`), so it is not given here either.
    MatchStarter(const Ref<campaign::Missions>& missions, std::unique_ptr<IArenaPopupPresenter> arenaPopupPresenter,
                 core::IRoutineHelper& routineHost, MultiplayerManager& multiplayerManager,
                 ui::PopupFactory& popupFactory);
    /// Its disposal: stops a cancel still waiting and disposes of the search handler, which it owns; its subscriptions
    /// end with it. The screen disposes of a starter by dropping it when it builds the next.
    ~MatchStarter() override;

    void StartMatch();
    bool IsSearching() const;
    /// The loading popup counts down to the end of the match the player is still bound to, unless a search runs.
    void ShowAlreadyInMatchArenaPopup();
    /// The end of the match the player is still bound to, as the server tells it at each opening of the hub; no
    /// match starts before it.
    void UpdateEndOfMatchDateTime(DateTime endOfMatchDateTime) { _endOfMatchDateTime = endOfMatchDateTime; }
    DateTime EndOfMatchDateTime() const { return _endOfMatchDateTime; }
    /// Runs the routine on the application's routine helper, which outlives the starter.
    RoutineHandle StartRoutine(Routine routine);

private:
    void OnMatchReady(bool ready);
    void OnMatchMakerConnectionError(const std::string& reason);
    void OnCancelMatchMakingRequest();
    void OnArenaLoadingPopupClosePressedWhileWaiting() { OnArenaLoadingPopupCloseWhileWaiting(); }
    void OnMatchFound(const MatchFoundPush& push);
    /// The popups that may hold the start back, then the search.
    void TryStartMission();
    void StartMatchSearch(IArenaLoadingPopup& loading);
    /// A new search handler over the popup.
    ArenaMatchMakingHandler& Matchmaking(IArenaLoadingPopup& loading);
    IArenaLoadingPopup& LoadingPopup();

    /// The mission panel that plays the arena level, whose popups tell what a rifle lacks for it.
    Ref<campaign::Missions> _missions;
    /// None for the hub's starter, which plays that part over the screen's own popups (see `MatchStarterFactory`).
    std::unique_ptr<IArenaPopupPresenter> _arenaPopupPresenter;
    std::unique_ptr<economy::EnergyBuyPopupController> _energyBuyPopupController;
    /// Made at the first search, and replaced at each one after.
    std::unique_ptr<ArenaMatchMakingHandler> _arenaMatchmakingHandler;
    core::IRoutineHelper& _routineHost;
    MultiplayerManager& _multiplayerManager;

public:
    /// No search starts while a match of the player's is still under way, by the server's word.
    Signal<> AlreadyInMatchTrigger;
    /// The player closed the loading popup while it counted down to the end of that match.
    Signal<> OnArenaLoadingPopupCloseWhileWaiting;

private:
    std::string _notStartedReason;
    DateTime _endOfMatchDateTime;
    /// A cancel pressed while the search was still connecting, waiting for it.
    RoutineHandle _cancelRoutine;
    // The loading popup that the hub's starter shows without a presenter, and the screen's popups, over which a
    // search's error is told.
    Ref<ArenaLoadingPopup> _loading;
    Ref<ArenaLoadingPopupController> _revampedLoading;
    Ref<ui::PopupFactory> _popups;
};

class MatchStarterFactory {
public:
    /// The hub's, built at each presentation of the PvP screen.
    static std::unique_ptr<MatchStarter> BuildMatchStarter(const ui::ScreenViewControllerInput& input);
    /// The first battle of the map's PvP onboarding: its loading banner, and its errors in a dialog.
    static std::unique_ptr<MatchStarter> BuildOnboardingMatchStarter(const ui::ScreenViewControllerInput& input);
    /// Over the windows' mission panel and the arena level, which plays as an arena.
    static std::unique_ptr<MatchStarter> BuildMatchStarter(ui::WindowFactory* windowFactory,
                                                           ui::PopupFactory& popupFactory,
                                                           std::unique_ptr<IArenaPopupPresenter> arenaPopupPresenter);
};

/// The PvP hub screen ("PvpArena"), opened from the home screen's PvP card and the map's PvP pin. It builds the hub
/// at each presentation, rebuilds it once a match that still ran at the opening has ended, and wires the loadout panel
/// beside the hub.
class PvpScreenViewController : public menus::MenuScreenViewController, public ui::IBackButtonController {
public:
    explicit PvpScreenViewController(const ui::ScreenViewControllerInput& input);
    ~PvpScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    /// Left by going back: the next opening starts on the arena status.
    void OnPop() override;
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override;

    /// Switches the hub to the tab unless it shows it already: for a screen that sends the player to a given tab of
    /// the hub. The hub's own buttons go through its view state instead, so nothing of ours calls it yet.
    void TryChangeView(PvpViewOption option);
    /// The tab the hub shows, or opens on.
    PvpViewOption CurrentViewOption() const;
    /// The arena challenge's state while its tab is up, or none; the arena challenge benchmark drives it.
    ArenaChallengeStateProvider* ChallengeState() const { return _arenaChallengeStateProvider.get(); }

private:
    void Build();
    void BuildMatchStarter();
    void BuildArenaChallengeStateProvider();
    void UpdateScreenView();
    void DisposeHub();
    bool IsSearching() const;
    static IPvpInfoService& Service();

    // The loadout panel beside the hub and its drawer of special bullets.
    void BuildLoadout();
    void SetupLoadout();
    void SetupInventory();
    /// The panel, then the drawer; the dismissal selects the default currency between the two.
    void DisposeLoadout();
    void DisposeLoadoutPanel();
    void DisposeInventory();
    /// The loadout panel and its drawer beside every tab but the gears'.
    void ShowLoadoutBeside(PvpViewOption option);
    void SubscribeTabChanges();
    /// The hub has finished opening.
    void OnHubReady();
    /// The panel in use as the one with bullet slots, or none. Not named after that class, which the name would hide
    /// inside this one.
    PvpLoadoutWithSpecialBulletsView* LoadoutWithSpecialBullets() const;
    void OnGoToGears();
    void OnGoToBoostTab(bool pattern);
    void OnGoToArsenal();
    void OnSpecialBulletSlotClicked(int slot);
    void OnEquipClicked(const Ref<mods::SpecialBulletData>& bullet);
    void OnUnequipClicked(const Ref<mods::SpecialBulletData>& bullet);
    void ShowBulletInfo(const Ref<mods::SpecialBulletData>& bullet);
    void GoToSpecialBulletsStore();
    void OnInventoryClosing();
    void OnInventoryClosed();

    std::unique_ptr<PvpHubComposer> _pvpHubComposer;
    /// Outlives the hub's builds and this controller, so that the hub reopens on the last tab shown: the menus make a
    /// new controller at each presentation of the screen, but one that lies under another is presented again.
    PvpViewOptionProvider& _pvpViewOptionProvider;
    Ref<PvpHubView> _window;
    Ref<ui::PopupFactory> _popups;
    Ref<ui::WindowFactory> _windows;
    Ref<PvpViewFactory> _pvpViewFactory;
    std::unique_ptr<MatchStarter> _matchStarter;
    std::unique_ptr<IPlayerInfoScreenChanger> _playerInfoScreenChanger;
    std::unique_ptr<IRankingScreenChanger> _rankingScreenChanger;
    std::unique_ptr<IMapScreenChanger> _mapScreenChanger;
    std::unique_ptr<ISearchClanScreenChanger> _searchClanScreenChanger;
    std::unique_ptr<SquadWarsScreenChanger> _squadWarsScreenChanger;
    std::unique_ptr<IArsenalScreenChanger> _arsenalScreenChanger;
    std::unique_ptr<metagame::ArenaChallengeHandler> _arenaChallengeHandler;
    std::unique_ptr<ArenaChallengeStarter> _arenaChallengeStarter;
    std::unique_ptr<DiamondUiMultiplier> _diamondUiMultiplier;
    std::unique_ptr<SoftCurrencyRewardMultiplier> _softCurrencyRewardMultiplier;
    std::unique_ptr<ArenaChallengeStateProvider> _arenaChallengeStateProvider;
    /// The loadout panel in use and its drawer: no panel while the loadout is off, and no drawer beside the plain panel
    /// or while the inventory is off; so each use checks. The drawer's own handlers are there only while it is.
    Ref<PvpLoadoutView> _pvpLoadoutView;
    Ref<PvpLoadoutSpecialBulletsInventoryView> _specialBulletsInventoryView;
    bool _isPvpLoadoutEnabled = false;
    bool _isSpecialBulletsEnabled = false;
    bool _isSpecialBulletsInventoryEnabled = false;
    /// The drawer shows once the hub is ready; a tab change before that leaves it hidden.
    bool _hubReady = false;
    Ref<mods::PvpLoadoutBulletInfoPopupView> _bulletInfoPopupView;
    /// Chosen in the drawer, waiting for a slot.
    Ref<mods::SpecialBulletData> _equippingBullet;
};

}  // namespace karvex::pvp
