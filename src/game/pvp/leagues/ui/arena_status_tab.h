#pragma once

#include <memory>

#include "base/ref.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/views/composer.h"
#include "game/pvp/arena_rank.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/pvp_view_state.h"
#include "game/pvp/hub/screens/screen_changers.h"
#include "game/pvp/leagues/data/league_providers.h"

namespace karvex {
class Button;
class Image;
class Label;
class Texture;
class Transform;
}  // namespace karvex
namespace karvex::profile {
class Profile;
}
namespace karvex::core {
class IPlayerPrefs;
}
namespace karvex::menus {
class TutorialTooltipView;
}
namespace karvex::store {
class ProfileRewardApplier;
}
namespace karvex::economy {
class NewPatentUnlockedController;
}
namespace karvex::ui {
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::pvp {

class ArenaProgressInfoPopupPresenter;
class FirstBestOf3Onboarding;
class FirstBestOf3OnboardingPresenter;
class FirstRewardOnboarding;
class FirstRewardOnboardingPresenter;
class IOnboardingStep;
class IPvpMenuOnboarding;
class SecondBestOf3Onboarding;
class ViewPresetSwitcherGroup;
struct LeagueProgress;
struct PlayerLeague;
class IArenaStatsHandler;
class LeagueInteractor;
class AsyncPresenterTrigger;
class CurrencySpriteProvider;
class DamageAndDefenseBreakdownPopover;
class DamageAndDefenseBreakdownPresenter;
class DefensePointsPresenter;
class DefensePointsView;
class IDiamondUiMultiplier;
class DisabledSquadWarsButtonView;
class EnabledSquadWarsButtonView;
class FeatureNameLocalizationProvider;
class FeatureSpriteProvider;
class ILeagueSpriteProvider;
class IPlayerDecalProvider;
class IPlayerGearProvider;
class IPlayerPatternProvider;
class IPlayerRankingProvider;
class IPvpAnalytics;
class InfoButtonView;
class LeagueBigSpriteProvider;
class LeagueButtonPresenter;
class LeagueDemotionPresenter;
class LeagueLocalization;
class LeagueProgressBarPresenter;
class LeagueProgressBarView;
class LeagueProgressPopupPresenter;
class LeagueProgressProvider;
class LeaguePromotionPresenter;
class LeagueRewardApplier;
class LeagueRewardClaimedPopupPresenter;
class LeagueRewardClaimer;
class LeagueUpdate;
class LoadingSquadWarsInfoButtonView;
class PlayerLeagueButtonView;
class PlayerLeagueProvider;
class PlayerRankingProvider;
class PlayerWithoutClanButtonView;
class IPvpInfoService;
class PvpViewFactory;
class RouteFailedPopupPresenter;
class ISoftCurrencyRewardMultiplier;
class SquadWarsButtonPresenter;
class ISquadWarsScreenChanger;
class SquadWarsStateProvider;
class UnlockableFeatureClaimer;
class ILeagueRewardCollector;
class IUnlockableFeatureClaimer;
class UnlockableFeaturePopupPresenter;
class PlayerWeaponProvider;
class WeaponDamagePresenter;
class WeaponDamageView;

/// The arena status's button of the player's place in the global ranking.
class IPlayerRankingButtonView {
public:
    struct ViewInfo {
        std::string RankingPosition;
    };

    virtual ~IPlayerRankingButtonView() = default;
    virtual void SetData(const ViewInfo& info) = 0;
    Signal<> Click;
};

/// A button of the arena status: a tap on its `button` raises the interface's `Click`.
template <class Interface>
class ArenaStatusButtonView : public ui::ComponentView, public Interface {
public:
    void Describe(Fields& fields) override;

protected:
    /// Listens to its button.
    void OnCreate() override;

private:
    Ref<Button> _button;
};

class PlayerRankingButtonView final : public ArenaStatusButtonView<IPlayerRankingButtonView> {
public:
    void Describe(Fields& fields) override;
    void SetData(const ViewInfo& info) override;

private:
    Ref<Label> _rankingPositionLabel;
};

/// The arena status's button of the player's rank insignia, which leads to his profile.
class IPatentButtonView {
public:
    struct ViewInfo {
        Ref<Texture> PatentTexture;
    };

    virtual ~IPatentButtonView() = default;
    Signal<> Click;
    virtual void SetData(const ViewInfo& info) = 0;
};

class PatentButtonView final : public ArenaStatusButtonView<IPatentButtonView> {
public:
    void Describe(Fields& fields) override;
    void SetData(const ViewInfo& info) override;

private:
    Ref<Image> _patentImage;
};

/// "-" without a place, else the place as the ranking formats it.
class RankingButtonPresenter : public Tracked {
public:
    static constexpr std::string_view noRankingText = "-";

    RankingButtonPresenter(IPlayerRankingButtonView& view, const IPlayerRankingProvider& playerRankingProvider);
    ~RankingButtonPresenter() override;

    std::function<void()> Clicked;

    void Present();
    void Dispose();

private:
    void OnClick();

    IPlayerRankingButtonView& _playerRankingButtonView;
    /// The view's own life: the view is a component of the tab's window, which can be destroyed while the presenter
    /// is still held, and then there is nothing to fill or to let go of.
    Ref<Tracked> _viewLife;
    const IPlayerRankingProvider& _playerRankingProvider;
};

class PatentButtonPresenter : public Tracked {
public:
    PatentButtonPresenter(IPatentButtonView& view, const IPlayerPatentProvider& playerPatentProvider,
                          const IPatentTextureProvider& patentTextureProvider);
    ~PatentButtonPresenter() override;

    std::function<void()> Clicked;

    void Present();
    void Dispose();

private:
    void OnClick();

    IPatentButtonView& _patentButtonView;
    /// The view's own life: the view is a component of the tab's window, which can be destroyed while the presenter
    /// is still held, and then there is nothing to fill or to let go of.
    Ref<Tracked> _viewLife;
    const IPlayerPatentProvider& _playerPatentProvider;
    const IPatentTextureProvider& _patentTextureProvider;
};

/// The arena status's views, on the tab's own object.
class PvpArenaStatusViewFactory : public Component {
public:
    void Describe(Fields& fields) override;

    PlayerLeagueButtonView& GetPlayerLeagueFlagView() const { return *_playerLeagueButtonFlagView; }
    PlayerRankingButtonView& GetPlayerRankingFlagView() const { return *_playerRankingButtonView; }
    EnabledSquadWarsButtonView& GetEnabledSquadWarsFlagView() const { return *_enabledSquadWarsButtonView; }
    DisabledSquadWarsButtonView& GetDisabledSquadWarsFlagView() const { return *_disabledSquadWarsButtonView; }
    PlayerWithoutClanButtonView& GetPlayerWithoutClanButtonView() const { return *_playerWithoutClanButtonView; }
    LoadingSquadWarsInfoButtonView& GetLoadingSquadWarsInfoButtonView() const {
        return *_loadingSquadWarsInfoButtonView;
    }
    LeagueProgressBarView& GetLeagueProgressBarView() const { return *_leagueProgressBarView; }
    DefensePointsView& GetDefensePointsView() const { return *_defensePointsView; }
    WeaponDamageView& GetWeaponDamageView() const { return *_weaponDamageView; }
    DamageAndDefenseBreakdownPopover& GetDamageAndDefenseBreakdownPopover() const {
        return *_damageAndDefenseBreakdownPopover;
    }
    Button& GetDamageAndDefenseButton() const { return *_damageAndDefenseButton; }
    PatentButtonView& GetPatentView() const { return *_patentButtonView; }
    InfoButtonView& GetOpenInfoPopupButton() const { return *_infoButtonView; }

private:
    Ref<PlayerLeagueButtonView> _playerLeagueButtonFlagView;
    Ref<PlayerRankingButtonView> _playerRankingButtonView;
    Ref<EnabledSquadWarsButtonView> _enabledSquadWarsButtonView;
    Ref<DisabledSquadWarsButtonView> _disabledSquadWarsButtonView;
    Ref<PlayerWithoutClanButtonView> _playerWithoutClanButtonView;
    Ref<LoadingSquadWarsInfoButtonView> _loadingSquadWarsInfoButtonView;
    Ref<LeagueProgressBarView> _leagueProgressBarView;
    Ref<DefensePointsView> _defensePointsView;
    Ref<WeaponDamageView> _weaponDamageView;
    Ref<DamageAndDefenseBreakdownPopover> _damageAndDefenseBreakdownPopover;
    Ref<Button> _damageAndDefenseButton;
    Ref<PatentButtonView> _patentButtonView;
    Ref<InfoButtonView> _infoButtonView;
};

/// The arena status tab's root: its two layouts, the second leaving room for the PvP loadout panel.
class PvpArenaStatusView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    /// Preset B while the loadout panel is on, else A.
    void AdjustLayoutIfPvpLoadoutIsEnabled(bool isPvpLoadoutEnabled);

private:
    Ref<ViewPresetSwitcherGroup> _pvpLoadoutViewPresetSwitcher;
};

/// Opens the ranking screen from the arena status's ranking button.
class RankingButtonInteraction {
public:
    explicit RankingButtonInteraction(IRankingScreenChanger& rankingScreenChanger)
        : _rankingScreenChanger(rankingScreenChanger) {}
    void OnClick() { _rankingScreenChanger.ShowRankingScreen(); }

private:
    IRankingScreenChanger& _rankingScreenChanger;
};

/// The hub's arena status tab: the league bar with its claims of rewards and unlocks, the league, ranking and
/// squad-wars buttons, the damage and defense with their breakdown, and the league changes and new patent told once.
class PvpArenaStatusTabComposer : public ui::Composer, public IPvpTab {
public:
    struct CompositionInfo {
        ui::WindowFactory* WindowFactory = nullptr;
        ui::PopupFactory* PopupFactory = nullptr;
        PvpViewFactory* PvpViewFactory = nullptr;
        Transform* PvpViewContainer = nullptr;
        const profile::Profile* UserProfile = nullptr;
        IPlayerInfoScreenChanger* PlayerInfoScreenChanger = nullptr;
        IRankingScreenChanger* RankingScreenChanger = nullptr;
        ISquadWarsScreenChanger* SquadWarsScreenChanger = nullptr;
        ISearchClanScreenChanger* SearchClanScreenChanger = nullptr;
        IMapScreenChanger* MapScreenChanger = nullptr;
        const IPlayerGearProvider* PlayerGearProvider = nullptr;
        const IPlayerDecalProvider* PlayerDecalProvider = nullptr;
        const IPlayerPatternProvider* PlayerPatternProvider = nullptr;
        const ILeagueSpriteProvider* LeagueSpriteProvider = nullptr;
        IPvpAnalytics* PvpAnalytics = nullptr;
        const IDiamondUiMultiplier* DiamondUiMultiplier = nullptr;
        const ISoftCurrencyRewardMultiplier* SoftCurrencyRewardMultiplier = nullptr;
        IPvpInfoService* PvpInfoService = nullptr;
        IFeatureLockedInteractionListener* GearsFeatureLockedInteractionListener = nullptr;
        IFeatureLockedInteractionListener* ArenaChallengeFeatureLockedInteractionListener = nullptr;
        IFeatureLockedInteractionListener* WeeklyCompetitionFeatureLockedInteractionListener = nullptr;
        IFeatureUnlockedTrigger* WeeklyCompetitionFeatureUnlockedTrigger = nullptr;
        IFeatureUnlockedTrigger* ArenaChallengeFeatureUnlockedTrigger = nullptr;
        IPvpMenuOnboarding* PvpMenuOnboarding = nullptr;
        bool IsPvpLoadoutEnabled = false;
    };

    explicit PvpArenaStatusTabComposer(const CompositionInfo& info);
    ~PvpArenaStatusTabComposer() override;

    void ActivateTab() override;
    void DeactivateTab() override;

protected:
    void OnStartFeature() override {}
    void OnDisposeFeature() override;

private:
    void ComposeLoadingWindowPresenter();
    void ComposeLeagueProgressBarPresenter();
    void ComposeWeaponDamagePresenter();
    void ComposeSquadWarsButtonPresenter();
    void ComposeDamageAndDefenseBreakdownPresenter();
    void ComposePatentPresenter();
    void ComposeLeaguePromotion();
    void ComposeLeagueProgressPopupPresenter();
    void ComposeFeatureUnlockedPopupPresenter();
    void ComposeLeaguePromotionPresenter();
    void ComposeNewPatentUnlockedController();
    void ComposeLeagueDemotionPresenter();
    void ComposeLeagueRewardApplier();
    void ComposeLeagueRewardClaimedPopupPresenter();
    void ComposeArenaProgressInfoPopupPresenter();
    void ComposeRouteFailedPopupPresenter();
    void SetupButtonClicks();
    void LeagueRewardClaim();
    void FeatureUnlockClaim();
    void ShowLeaguePromotionAndDemotion();
    void HandleRouteErrors();
    void PresentLoadingState();
    void PresentLoadedState();
    void ShowNewPatentUnlocked();

    CompositionInfo _info;
    /// The view and its factory go with their scene: the hub is torn down with the game at its end, after them, so
    /// the disposal checks them.
    Ref<PvpArenaStatusView> _arenaStatusView;
    Ref<PvpArenaStatusViewFactory> _viewFactory;
    std::unique_ptr<AsyncPresenterTrigger> _asyncTabPresenterTrigger;
    std::unique_ptr<LoadingWindowPresenter> _loadingWindowPresenter;
    std::unique_ptr<IArenaStatsHandler> _arenaStatsHandler;
    std::unique_ptr<LeagueProgressProvider> _leagueProgressProvider;
    std::unique_ptr<PlayerLeagueProvider> _playerLeagueProvider;
    std::unique_ptr<PlayerRankingProvider> _playerRankingProvider;
    std::unique_ptr<LeagueBigSpriteProvider> _leagueBigSpriteProvider;
    std::unique_ptr<LeagueLocalization> _leagueLocalization;
    std::unique_ptr<FeatureSpriteProvider> _featureSpriteProvider;
    std::unique_ptr<FeatureNameLocalizationProvider> _featureNameLocalizationProvider;
    std::unique_ptr<CurrencySpriteProvider> _currencySpriteProvider;
    Ref<menus::TutorialTooltipView> _tutorialTooltip;
    std::unique_ptr<FirstRewardOnboardingPresenter> _firstRewardOnboardingPresenter;
    std::unique_ptr<FirstRewardOnboarding> _firstRewardOnboarding;
    std::unique_ptr<FirstBestOf3OnboardingPresenter> _firstBestOf3OnboardingPresenter;
    std::unique_ptr<FirstBestOf3Onboarding> _firstBestOf3Onboarding;
    std::unique_ptr<SecondBestOf3Onboarding> _secondBestOf3Onboarding;
    std::unique_ptr<LeagueProgressBarPresenter> _leagueProgressBarPresenter;
    std::unique_ptr<LeagueButtonPresenter> _leagueButtonPresenter;
    std::unique_ptr<RankingButtonPresenter> _rankingButtonPresenter;
    /// Made at each activation and dropped at each deactivation, as is `_squadFeatureAvailability`: none while the tab
    /// is not shown, and the selector may deactivate it twice in a row, so the deactivation checks both.
    std::unique_ptr<SquadWarsButtonPresenter> _squadWarsButtonPresenter;
    std::unique_ptr<DefensePointsPresenter> _defensePointsPresenter;
    std::unique_ptr<WeaponDamagePresenter> _weaponDamagePresenter;
    std::unique_ptr<DamageAndDefenseBreakdownPresenter> _damageAndDefenseBreakdownPresenter;
    std::unique_ptr<PlayerPatentProvider> _playerPatentProvider;
    /// The damage widget's and the breakdown's, one each.
    std::unique_ptr<PlayerWeaponProvider> _playerWeaponProvider;
    std::unique_ptr<PlayerWeaponProvider> _breakdownPlayerWeaponProvider;
    std::unique_ptr<PatentTextureProvider> _patentTextureProvider;
    std::unique_ptr<PatentButtonPresenter> _patentButtonPresenter;
    std::unique_ptr<core::IPlayerPrefs> _prefs;
    std::unique_ptr<LeagueUpdate> _leagueUpdate;
    /// The application's league service; not owned.
    LeagueInteractor* _leagueInteractor = nullptr;
    std::unique_ptr<RankingButtonInteraction> _rankingButtonInteraction;
    std::unique_ptr<IUnlockableFeatureClaimer> _unlockableFeatureClaimer;
    std::unique_ptr<LeagueProgressPopupPresenter> _leagueProgressPopupPresenter;
    std::unique_ptr<UnlockableFeaturePopupPresenter> _unlockableFeaturePopupPresenter;
    std::unique_ptr<ILeagueRewardCollector> _leagueRewardClaimer;
    std::unique_ptr<store::ProfileRewardApplier> _profileRewardApplier;
    std::unique_ptr<LeagueRewardApplier> _leagueRewardApplier;
    std::unique_ptr<LeagueRewardClaimedPopupPresenter> _leagueRewardClaimedPopupPresenter;
    std::unique_ptr<LeaguePromotionPresenter> _leaguePromotionPresenter;
    std::unique_ptr<economy::NewPatentUnlockedController> _newPatentUnlockedController;
    std::unique_ptr<LeagueDemotionPresenter> _leagueDemotionPresenter;
    std::unique_ptr<ArenaProgressInfoPopupPresenter> _arenaProgressInfoPopupPresenter;
    std::unique_ptr<RouteFailedPopupPresenter> _routeFailedPopupPresenter;
    /// Not owned: the hub composition's.
    IPvpAnalytics* _pvpAnalytics = nullptr;
    IFeatureUnlockedTrigger* _weeklyCompetitionFeatureUnlockedTrigger = nullptr;
    IFeatureUnlockedTrigger* _arenaChallengeFeatureUnlockedTrigger = nullptr;
    std::unique_ptr<FeatureAvailabilityCheckerChecker> _squadFeatureAvailability;
};

}  // namespace karvex::pvp
