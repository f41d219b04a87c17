#pragma once

#include <memory>

#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/onboarding/pvp_onboarding_steps.h"

namespace karvex::ui {
class WindowFactory;
}

namespace karvex::pvp {

class ILeagueProgressAsyncData;
class PvpHubView;

/// The onboarding of one hub build: the registry, the tooltip window, the steps of the bottom bar, the battle button
/// and the gears tab with their presenters, registered with the steps they wait for. The arena status tab registers the
/// league bar's own steps. The holders drive the wrappers.
class PvpHubOnboarding {
public:
    PvpHubOnboarding(ui::WindowFactory& windows, PvpHubView& view,
                     const ILeagueProgressAsyncData& leagueProgressAsyncData);
    ~PvpHubOnboarding();

    /// Where the hub's tabs register their steps.
    IPvpMenuOnboarding& MenuOnboarding() const { return *_menuOnboarding; }
    /// Held by the gears button: the gears path and the patterns path.
    IOnboardingStep& GearButtonGroup() { return *_gearButtonGroup; }
    /// Held by the battle button: after the first match, and after a gear upgrade.
    IOnboardingStep& BattleButtonGroup() { return *_battleButtonGroup; }
    IOnboardingStep& WeeklyButton() const { return *_weeklyButton; }
    IOnboardingStep& ArenaChallengeButton() const { return *_arenaChallengeButton; }
    /// Hides every tooltip of the hub.
    void DismissAll();

private:
    std::unique_ptr<IPvpMenuOnboarding> _menuOnboarding;
    std::unique_ptr<BattleButtonOnboardingPresenter> _battleButtonPresenter;
    std::unique_ptr<SelectableTabButtonOnboardingPresenter> _gearButtonPresenter;
    std::unique_ptr<SelectableTabButtonOnboardingPresenter> _gearButtonForPatternPresenter;
    std::unique_ptr<SelectableTabButtonOnboardingPresenter> _weeklyButtonPresenter;
    std::unique_ptr<SelectableTabButtonOnboardingPresenter> _arenaChallengeButtonPresenter;
    Ref<menus::TutorialTooltipView> _tooltip;
    std::unique_ptr<BattleButtonOnboarding> _battleButtonStep;
    std::unique_ptr<GoToNextBattleOnboarding> _goToNextBattleStep;
    std::unique_ptr<SelectableTabButtonOnboarding> _gearButtonStep;
    std::unique_ptr<SelectableTabButtonOnboarding> _gearButtonForPatternStep;
    std::unique_ptr<SelectableTabButtonOnboarding> _weeklyButtonStep;
    std::unique_ptr<SelectableTabButtonOnboarding> _arenaChallengeButtonStep;
    IOnboardingStep* _weeklyButton = nullptr;
    IOnboardingStep* _arenaChallengeButton = nullptr;
    std::unique_ptr<StepGroup> _gearButtonGroup;
    std::unique_ptr<StepGroup> _battleButtonGroup;
};

}  // namespace karvex::pvp
