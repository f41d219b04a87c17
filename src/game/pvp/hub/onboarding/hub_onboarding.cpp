/*
 * Builds the tooltip onboarding of the PvP hub's bottom bar and battle button. The constructor
 * gets a registry, gives the steps presenters over one shared tooltip window, and registers each
 * step with the ids it waits for. The groups and pointers hold what the registry answers, not the
 * raw steps, so calls made through them meet the dependency check first. FirstBo3, SecondBo3 and
 * FirstReward are waited for but not registered here: a live registry must have them before a step
 * that waits for them is driven.
 */
#include "game/pvp/hub/onboarding/hub_onboarding.h"

#include "engine/widgets/controls/button.h"
#include "framework/ui/windows/window_factory.h"
#include "game/menus/onboarding/tutorial_tooltip_view.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"

namespace karvex::pvp {

PvpHubOnboarding::PvpHubOnboarding(ui::WindowFactory& windows, PvpHubView& view,
                                   const ILeagueProgressAsyncData& leagueProgressAsyncData)
    : _menuOnboarding(PvpMenuOnboardingFactory::Get()) {
    _tooltip = windows.Get<menus::TutorialTooltipView>();
    menus::TutorialTooltipView& tooltip = *_tooltip;
    WaitAndCaller& waitAndCaller = view.GetWaitAndCaller();
    // With the menu onboarding off, this registry answers steps that do nothing, so the code below
    // needs no branch for it; the presenters and steps are built either way.
    IPvpMenuOnboarding& registry = *_menuOnboarding;

    // The bottom bar's buttons.
    const auto tabStep = [&](std::unique_ptr<SelectableTabButtonOnboardingPresenter>& presenter,
                             std::unique_ptr<SelectableTabButtonOnboarding>& step, hub::SelectableTabButtonView& button,
                             const char* key, StepID id,
                             std::optional<std::vector<StepID>> dependencies) -> IOnboardingStep& {
        // The presenter comes first because the step is built on a reference to it. Both go into
        // the members passed in, since the registry's wrapper keeps only a reference to the step
        // and does not own it.
        presenter = std::make_unique<SelectableTabButtonOnboardingPresenter>(tooltip, button, waitAndCaller, key);
        step = std::make_unique<SelectableTabButtonOnboarding>(*presenter);
        return registry.SetStep(id, *step, std::move(dependencies));
    };
    IOnboardingStep& gearButton = tabStep(_gearButtonPresenter, _gearButtonStep, view.GearButtonView(),
                                          "PvpOnboardingGearButton", StepID::GearButton, std::vector{StepID::FirstBo3});
    // A second step on the same gears button, with its own text key and its own dependency. With
    // FirstBo3 completed and SecondBo3 not, executing the group runs the first step and leaves
    // this one waiting.
    IOnboardingStep& gearButtonForPattern =
        tabStep(_gearButtonForPatternPresenter, _gearButtonForPatternStep, view.GearButtonView(),
                "PvpOnboardingGearButtonPatternDecal", StepID::GearButtonForPattern, std::vector{StepID::SecondBo3});
    _gearButtonGroup = std::make_unique<StepGroup>(std::vector<IOnboardingStep*>{&gearButton, &gearButtonForPattern});
    // No list means nothing to wait for, so the step runs as soon as it is executed. The pointer
    // is to the registry's wrapper, which lives as long as the registry.
    _weeklyButton = &tabStep(_weeklyButtonPresenter, _weeklyButtonStep, view.WeeklyCompetitionButtonView(),
                             "PvpOnboardingWeeklyButton", StepID::WeeklyButton, std::nullopt);
    _arenaChallengeButton =
        &tabStep(_arenaChallengeButtonPresenter, _arenaChallengeButtonStep, view.ArenaChallengeButtonView(),
                 "PvpOnboardingArenaButton", StepID::ArenaChallengeButton, std::nullopt);

    // The battle button: both steps share its presenter.
    _battleButtonPresenter = std::make_unique<BattleButtonOnboardingPresenter>(
        tooltip,
        BattleButtonOnboardingPresenter::BattleButtonView{Ref<SceneObject>(&view.BattleButton().GetSceneObject()),
                                                          view.BattleTooltipArrowReference(),
                                                          view.BattleTooltipReference()},
        waitAndCaller);
    _battleButtonStep = std::make_unique<BattleButtonOnboarding>(*_battleButtonPresenter, leagueProgressAsyncData);
    IOnboardingStep& battleButton =
        registry.SetStep(StepID::BattleButton, *_battleButtonStep, std::vector{StepID::FirstReward});
    _goToNextBattleStep = std::make_unique<GoToNextBattleOnboarding>(*_battleButtonPresenter);
    IOnboardingStep& afterGearUpgrade =
        registry.SetStep(StepID::BattleButtonAfterGearUpgrade, *_goToNextBattleStep, std::nullopt);
    _battleButtonGroup = std::make_unique<StepGroup>(std::vector<IOnboardingStep*>{&battleButton, &afterGearUpgrade});
}

PvpHubOnboarding::~PvpHubOnboarding() = default;

void PvpHubOnboarding::DismissAll() {
    for (IOnboardingStep* step : {_weeklyButton, _arenaChallengeButton}) {
        if (step) step->Dismiss();
    }
    _gearButtonGroup->Dismiss();
    _battleButtonGroup->Dismiss();
}

}  // namespace karvex::pvp
