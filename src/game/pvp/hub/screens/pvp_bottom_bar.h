#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/ui/views/composer.h"
#include "game/bundles/views/downloader_handle.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/onboarding/pvp_onboarding_steps.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"
#include "game/pvp/hub/screens/pvp_view_state.h"
#include "game/pvp/hub/screens/screen_changers.h"

namespace karvex::app {
class IDataFetchStatusReport;
}
namespace karvex::menus {
class TutorialTooltipView;
}
namespace karvex::profile {
class Profile;
}
namespace karvex::ui {
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::pvp {

class ArenaChallengeBattleButtonPresenter;
class ArenaChallengeTabButtonPresenter;
class ArenaStatusTabButtonPresenter;
class GearTabButtonViewPresenter;
class SelectableTabButtonPresenter;
class TabButtonPresenter;
class WeaponTabButtonViewPresenter;
class WeeklyCompetitionTabButtonPresenter;
class ArenaChallengeStarter;
class ArenaChallengeStateProvider;
class IArenaChallengeDataProvider;
class AsyncPresenterTrigger;
class BattleButtonOptionUpdater;
class BattleButtonPresenter;
class BundleDownloadPresenterAndFetcher;
class MatchStarter;
class NotEnoughCurrencyPresenter;
class ProfileDiamondCharger;
class IPvpInfoService;
class PvpMatchStatusController;
class PvpViewFactory;
class RouteFailedPopupPresenter;
class StartArenaChallengeConfirmationPresenter;
class StartArenaChallengeCurrencyChecker;
class StartArenaChallengeStateChecker;

/// Blocks and unlocks the bottom bar's buttons from elsewhere in the hub.
class IBottomBarButtonBlocker {
public:
    virtual ~IBottomBarButtonBlocker() = default;
    virtual void BlockAllBottomButtonsButOne(PvpViewOption activeButton) = 0;
    virtual void BlockAllBottomBarButtons() = 0;
    virtual void UnlockAllBottomBarButtons() = 0;
};

/// The hub's handle on its bottom bar's blocking: each operation raises its event, which the bar listens to.
class PvpBottomBarControl final : public IBottomBarButtonBlocker {
public:
    Signal<> BlockAllButtons;
    Signal<> UnlockAllButtons;
    Signal<PvpViewOption> BlockAllButOneButton;

    void BlockAllBottomButtonsButOne(PvpViewOption activeButton) override { BlockAllButOneButton(activeButton); }
    void BlockAllBottomBarButtons() override { BlockAllButtons(); }
    void UnlockAllBottomBarButtons() override { UnlockAllButtons(); }
};

/// The hub's bottom bar: the arena status, weapon, gears, weekly competition and arena challenge buttons, with the
/// selection marks, the locked buttons' unlock toasts and the blocking of the whole bar; and the battle area, whose
/// faces download the arena's content, start a match, play the arena challenge's round while a run goes on, or start
/// a new run on its tab.
class PvpBottomBarComposer : public ui::Composer {
public:
    struct CompositionInfo {
        ui::WindowFactory* WindowFactory = nullptr;
        ui::PopupFactory* PopupFactory = nullptr;
        PvpViewFactory* PvpViewFactory = nullptr;
        PvpViewState* PvpViewState = nullptr;
        IArsenalScreenChanger* ArsenalScreenChanger = nullptr;
        IMapScreenChanger* MapScreenChanger = nullptr;
        IFeatureAvailabilityChecker* GearsFeatureAvailabilityChecker = nullptr;
        IFeatureAvailabilityChecker* ArenaChallengeFeatureAvailabilityChecker = nullptr;
        IFeatureAvailabilityChecker* WeeklyCompetitionFeatureAvailabilityChecker = nullptr;
        ArenaChallengeStateProvider* ArenaChallengeStateProvider = nullptr;
        app::IDataFetchStatusReport* DataFetchStatusReport = nullptr;
        ArenaChallengeStarter* ArenaChallengeStarter = nullptr;
        profile::Profile* UserProfile = nullptr;
        MatchStarter* MatchStarter = nullptr;
        PvpViewOptionProvider* PvpViewOptionProvider = nullptr;
        IPvpInfoService* PvpInfoService = nullptr;
        IFeatureLockedInteractionTrigger* GearsFeatureLockedTrigger = nullptr;
        IFeatureLockedInteractionTrigger* ArenaChallengeFeatureLockedTrigger = nullptr;
        IFeatureLockedInteractionTrigger* WeeklyCompetitionFeatureLockedTrigger = nullptr;
        IFeatureUnlockedListener* WeeklyCompetitionFeatureUnlockedListener = nullptr;
        IFeatureUnlockedListener* ArenaChallengeFeatureUnlockedListener = nullptr;
        IPvpMenuOnboarding* PvpMenuOnboarding = nullptr;
        /// The arena's content, which the battle area downloads before it offers Battle.
        bundles::DownloaderHandle PvpBundleDownloader;
        PvpMatchStatusController* PvpMatchStatusController = nullptr;
        /// A run that waits on its won or lost popup shows it again; false when none waits.
        std::function<bool()> PresentPendingArenaChallengePopup;
    };

    explicit PvpBottomBarComposer(const CompositionInfo& info);
    ~PvpBottomBarComposer() override;

    void UpdateButtonSelection(const PvpViewOptionChangedInfo& info);
    void UpdateBattleButton(const PvpViewOptionChangedInfo& info);
    void BlockAllButtons();
    void UnlockAllButtons();
    void BlockAllButtonsButOne(PvpViewOption activeButtonOption);

protected:
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    void LockedClick(IFeatureAvailabilityChecker* checker, IFeatureLockedInteractionTrigger* trigger);
    std::vector<SelectableTabButtonPresenter*> OptionTabs() const;
    /// Once the league data is in: the gated buttons show whether they are open, and the onboarding may point.
    void PresentLoadedState();
    /// The face for the last tab now, and again at every change of the challenge's state.
    void UpdateBattleButton(ArenaChallengeStateProvider& stateProvider);
    void OnBattleButtonClicked();
    void OnArenaChallengeBattleButtonClicked();
    void OnChallengeStarted(IArenaChallengeDataProvider* arenaChallengeDataProvider, int diamondsSpent);
    /// The loaded-state hook, the battle start, the arena challenge's start chain and its failure.
    void CreateUseCases(ArenaChallengeStateProvider* arenaChallengeStateProvider,
                        IArenaChallengeDataProvider* arenaChallengeDataProvider, IMapScreenChanger* mapScreenChanger);
    /// Registers a tab button's step, over its own presenter, and gives back the registry's wrapper.
    IOnboardingStep& SetTabButtonStep(std::unique_ptr<SelectableTabButtonOnboardingPresenter>& presenter,
                                      std::unique_ptr<SelectableTabButtonOnboarding>& step,
                                      hub::SelectableTabButtonView& button, const char* localizationKey, StepID id,
                                      std::optional<std::vector<StepID>> dependencies);

    CompositionInfo _info;
    // The onboarding of the buttons, built before the presenters that point at it.
    /// The onboarding of a hub built without a registry.
    NullStep _noOnboarding;
    Ref<menus::TutorialTooltipView> _tutorialTooltip;
    std::unique_ptr<SelectableTabButtonOnboardingPresenter> _gearButtonOnboardingPresenter;
    std::unique_ptr<SelectableTabButtonOnboarding> _gearButtonOnboarding;
    std::unique_ptr<SelectableTabButtonOnboardingPresenter> _gearButtonForPatternOnboardingPresenter;
    std::unique_ptr<SelectableTabButtonOnboarding> _gearButtonForPatternOnboarding;
    std::unique_ptr<StepGroup> _gearButtonOnboardingGroup;
    std::unique_ptr<SelectableTabButtonOnboardingPresenter> _weeklyButtonOnboardingPresenter;
    std::unique_ptr<SelectableTabButtonOnboarding> _weeklyButtonOnboarding;
    IOnboardingStep* _weeklyButtonStep = &_noOnboarding;
    std::unique_ptr<SelectableTabButtonOnboardingPresenter> _arenaChallengeButtonOnboardingPresenter;
    std::unique_ptr<SelectableTabButtonOnboarding> _arenaChallengeButtonOnboarding;
    IOnboardingStep* _arenaChallengeButtonStep = &_noOnboarding;
    std::unique_ptr<BattleButtonOnboardingPresenter> _battleButtonOnboardingPresenter;
    std::unique_ptr<BattleButtonOnboarding> _battleButtonOnboarding;
    std::unique_ptr<GoToNextBattleOnboarding> _goToNextBattleOnboarding;
    std::unique_ptr<StepGroup> _battleButtonOnboardingGroup;

    std::unique_ptr<ArenaStatusTabButtonPresenter> _arenaStatusButtonPresenter;
    std::unique_ptr<WeaponTabButtonViewPresenter> _weaponButtonViewPresenter;
    std::unique_ptr<GearTabButtonViewPresenter> _gearButtonViewPresenter;
    std::unique_ptr<WeeklyCompetitionTabButtonPresenter> _weeklyCompetitionButtonPresenter;
    std::unique_ptr<ArenaChallengeTabButtonPresenter> _arenaChallengeButtonPresenter;
    std::unique_ptr<ArenaChallengeBattleButtonPresenter> _arenaChallengeBattleButtonPresenter;
    std::unique_ptr<StartArenaChallengeCurrencyChecker> _startArenaChallengeCurrencyChecker;
    std::unique_ptr<StartArenaChallengeStateChecker> _startArenaChallengeStateChecker;
    std::unique_ptr<NotEnoughCurrencyPresenter> _notEnoughHardCurrencyPresenter;
    std::unique_ptr<StartArenaChallengeConfirmationPresenter> _startArenaChallengeConfirmationPresenter;
    std::unique_ptr<BattleButtonPresenter> _battleButtonPresenter;
    std::unique_ptr<BundleDownloadPresenterAndFetcher> _bundleDownloadPresenterAndFetcher;
    std::unique_ptr<BattleButtonOptionUpdater> _battleButtonUpdater;
    ArenaChallengeStarter* _arenaChallengeStarter = nullptr;
    std::unique_ptr<ProfileDiamondCharger> _profileDiamondCharger;
    MatchStarter* _matchStarter = nullptr;
    std::unique_ptr<RouteFailedPopupPresenter> _routeFailedPopupPresenter;
    std::unique_ptr<AsyncPresenterTrigger> _asyncPresenterTrigger;
    PvpMatchStatusController* _pvpMatchStatusController = nullptr;

public:
    /// The hub sets it: a tab's press asks for its view option.
    std::function<void(PvpViewOption)> ButtonClicked;

private:
    ArenaChallengeStateProvider* _arenaChallengeStateProvider = nullptr;
};

}  // namespace karvex::pvp
