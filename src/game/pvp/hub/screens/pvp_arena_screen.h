#pragma once

#include <memory>
#include <string>

#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"
#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/map_screen_changer.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"

namespace karvex::core {
class IPlayerPrefs;
}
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
class ArenaMatchMakingHandler;
class IArenaLoadingPopup;
class IArenaPopupPresenter;
class MainViewPresentingQueue;
class NotEnoughCurrencyPresenter;
class PvpArenaChallengeTabComposer;
class PvpWeeklyCompetitionTabComposer;
class PvpClient;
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
class PvpHubOnboarding;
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
    /// Without a presenter the search shows the arena's loading popup, and the hub tells a refusal's reason itself.
    explicit MatchStarter(std::unique_ptr<IArenaPopupPresenter> arenaPopupPresenter = {});
    ~MatchStarter() override;

    /// Fires with the key of the reason when no search starts or a search ends without a match.
    Signal<const std::string&> Refused;
    /// No search starts while a match of the player's is still under way, by the server's word.
    Signal<> AlreadyInMatchTrigger;

    void StartMatch(ui::PopupFactory& popups);
    bool IsSearching() const;
    /// The mission panel whose popups tell what a rifle lacks for the arena.
    void SetMissions(const Ref<campaign::Missions>& missions) { _missions = missions; }

private:
    void OnMatchReady(bool ready);
    void OnConnectionError(const std::string& reason);
    void OnCancel();
    void StartMatchSearch(IArenaLoadingPopup& loading);

    std::unique_ptr<IArenaPopupPresenter> _arenaPopupPresenter;
    std::unique_ptr<ArenaMatchMakingHandler> _matchmaking;
    std::unique_ptr<economy::EnergyBuyPopupController> _energyBuyPopupController;
    Ref<ArenaLoadingPopup> _loading;
    Ref<campaign::Missions> _missions;
    std::string _notStartedReason;
};

class MatchStarterFactory {
public:
    /// The first battle of the map's PvP onboarding: its loading banner, and its errors in a dialog.
    static std::unique_ptr<MatchStarter> BuildOnboardingMatchStarter(const ui::ScreenViewControllerInput& input);
};

/// The PvP hub screen ("PvpArena"), opened from the home screen's PvP card and the map's PvP pin.
class PvpScreenViewController : public menus::MenuScreenViewController, public ui::IBackButtonController {
public:
    explicit PvpScreenViewController(const ui::ScreenViewControllerInput& input);
    ~PvpScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override;

    /// The tab the hub opens on: the one the player chose last.
    static PvpViewOption LastViewOption();
    ArenaChallengeStateProvider* ChallengeState() const { return _challengeState.get(); }
    /// The loadout panel in use, or none while the configuration has it off.
    const Ref<PvpLoadoutView>& LoadoutView() const { return _pvpLoadoutView; }
    const Ref<mods::SpecialBulletData>& EquippingBullet() const { return _equippingBullet; }

private:
    void OnHubDataFetched();
    void OnHubDataFailed();
    void OnBattle();
    void OnRefused(const std::string& reason);
    void ShowHubData();
    void SelectTab(PvpViewOption option);
    void UpdateBattleButton();
    /// Battle plays the arena challenge's round rather than a match of its own.
    bool IsChallengeBattle() const;
    void BuildArenaChallenge();
    void DisposeArenaChallenge();
    void OnChallengeStarted(int diamondsSpent);
    void ShowAlreadyInMatch();
    void BuildLeagueStatus();
    void BuildLeagueRewards();
    void BuildBottomBar();
    void BuildOnboarding();
    void ShowArsenal();
    void ActivateArenaStatus();
    void DeactivateArenaStatus();
    /// A feature's unlock has been claimed and its popup closed.
    void FeatureUnlocked(UnlockableFeature::FeatureType featureType);
    void DisposeLeagueStatus();
    PlayerLoadoutProviders& LoadoutProviders();
    /// The loadout panel and its drawer beside every tab but the gears'.
    void ShowLoadoutBeside(PvpViewOption option);
    void ShowNewPatentUnlocked();
    static PvpInfoService& Service();

    // The loadout panel beside the hub and its drawer of special bullets.
    void BuildLoadout();
    void SetupLoadout();
    void SetupInventory();
    void DisposeLoadout();
    /// The hub's data is in for the first time in this presentation.
    void OnHubReady();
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

    /// Before the tabs' composers, which keep it.
    MapScreenChanger _mapScreenChanger{Input().ViewPresenter};
    Ref<PvpHubView> _window;
    Ref<ui::PopupFactory> _popups;
    Ref<ui::WindowFactory> _windows;
    MatchStarter _matchStarter;
    PvpViewOption _option = PvpViewOption::ArenaStatus;
    std::unique_ptr<ArenaChallengeStateProvider> _challengeState;
    std::unique_ptr<MainViewPresentingQueue> _presentingQueue;
    std::unique_ptr<PvpArenaChallengeTabComposer> _challengeTab;
    std::unique_ptr<PvpWeeklyCompetitionTabComposer> _weeklyTab;
    std::unique_ptr<metagame::ArenaChallengeHandler> _challengeHandler;
    std::unique_ptr<StartArenaChallengeStateChecker> _startStateChecker;
    std::unique_ptr<StartArenaChallengeCurrencyChecker> _startCurrencyChecker;
    std::unique_ptr<StartArenaChallengeConfirmationPresenter> _startConfirmation;
    std::unique_ptr<ArenaChallengeStarter> _challengeStarter;
    std::unique_ptr<NotEnoughCurrencyPresenter> _startNotEnoughCurrency;
    std::unique_ptr<RouteFailedPopupPresenter> _routeFailed;
    std::unique_ptr<LeagueBigSpriteProvider> _leagueBigSprites;
    std::unique_ptr<LeagueSpriteProvider> _leagueSprites;
    std::unique_ptr<LeagueLocalization> _leagueLocalization;
    std::unique_ptr<PlayerLeagueProvider> _playerLeagueProvider;
    std::unique_ptr<core::IPlayerPrefs> _prefs;
    std::unique_ptr<LeagueUpdate> _leagueUpdate;
    std::unique_ptr<LeaguePromotionPresenter> _leaguePromotionPresenter;
    std::unique_ptr<LeagueDemotionPresenter> _leagueDemotionPresenter;
    std::unique_ptr<ArenaProgressInfoPopupPresenter> _arenaProgressInfoPopupPresenter;
    std::unique_ptr<ArenaStatsHandler> _arenaStatsHandler;
    std::unique_ptr<LeagueProgressProvider> _leagueProgressProvider;
    std::unique_ptr<FeatureNameLocalizationProvider> _featureNames;
    std::unique_ptr<FeatureSpriteProvider> _featureSprites;
    std::unique_ptr<CurrencySpriteProvider> _currencySprites;
    std::unique_ptr<DiamondUiMultiplier> _diamondUiMultiplier;
    std::unique_ptr<SoftCurrencyRewardMultiplier> _softCurrencyRewardMultiplier;
    std::unique_ptr<LeagueProgressBarPresenter> _leagueProgressBarPresenter;
    std::unique_ptr<LeagueRewardClaimer> _leagueRewardClaimer;
    std::unique_ptr<UnlockableFeatureClaimer> _unlockableFeatureClaimer;
    std::unique_ptr<store::ProfileRewardApplier> _profileRewardApplier;
    std::unique_ptr<LeagueRewardApplier> _leagueRewardApplier;
    std::unique_ptr<LeagueRewardClaimedPopupPresenter> _leagueRewardClaimedPopupPresenter;
    std::unique_ptr<UnlockableFeaturePopupPresenter> _unlockableFeaturePopupPresenter;
    std::unique_ptr<RouteFailedPopupPresenter> _claimFailedPopupPresenter;
    std::unique_ptr<PvpRevampAnalytics> _pvpAnalytics;
    std::unique_ptr<PvpClient> _pvpClient;
    FeatureUnlockedObserver _weeklyCompetitionUnlocked;
    FeatureUnlockedObserver _arenaChallengeUnlocked;
    FeatureLockedInteraction _gearsLocked;
    FeatureLockedInteraction _weeklyCompetitionLocked;
    FeatureLockedInteraction _arenaChallengeLocked;
    std::unique_ptr<GearsAvailabilityChecker> _gearsAvailability;
    std::unique_ptr<FeatureAvailabilityCheckerChecker> _weeklyCompetitionAvailability;
    std::unique_ptr<FeatureAvailabilityCheckerChecker> _arenaChallengeAvailability;
    std::unique_ptr<PvpBottomBarComposer> _bottomBar;
    /// The player's gear, pattern and decal as the hub's widgets read them, made with each build of the hub.
    std::unique_ptr<PlayerLoadoutProviders> _loadoutProviders;
    std::unique_ptr<PvpHubOnboarding> _onboarding;
    std::unique_ptr<PatternAndDecalAvailabilityChecker> _patternAndDecalAvailability;
    /// The character of the gears tab, kept across builds of the hub.
    std::unique_ptr<home::DeziveModelProvider> _deziveModelProvider;
    std::unique_ptr<PvpGearsTabComposer> _gearsTab;
    std::unique_ptr<FeatureAvailabilityCheckerChecker> _squadFeatureAvailability;
    std::unique_ptr<SquadWarsButtonPresenter> _squadWarsButtonPresenter;
    std::unique_ptr<SquadWarsScreenChanger> _squadWarsScreenChanger;
    std::unique_ptr<LeagueProgressPopupPresenter> _leagueProgressPopupPresenter;
    std::unique_ptr<LeagueButtonPresenter> _leagueButtonPresenter;
    std::unique_ptr<WeaponDamagePresenter> _weaponDamagePresenter;
    std::unique_ptr<DefensePointsPresenter> _defensePointsPresenter;
    std::unique_ptr<DamageAndDefenseBreakdownPresenter> _damageAndDefenseBreakdownPresenter;
    Ref<PvpLoadoutView> _pvpLoadoutView;
    Ref<PvpLoadoutSpecialBulletsInventoryView> _specialBulletsInventoryView;
    bool _isPvpLoadoutEnabled = false;
    bool _isSpecialBulletsEnabled = false;
    bool _isSpecialBulletsInventoryEnabled = false;
    bool _hubReady = false;
    Ref<mods::PvpLoadoutBulletInfoPopupView> _bulletInfoPopupView;
    /// Chosen in the drawer, waiting for a slot.
    Ref<mods::SpecialBulletData> _equippingBullet;
};

}  // namespace karvex::pvp
