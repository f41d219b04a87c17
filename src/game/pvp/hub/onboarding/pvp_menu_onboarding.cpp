/*
 * Runs the hub's onboarding steps in their order of dependency and stores the flags that outlast
 * the hub. The registry wraps each step it is given; the wrapper runs the step at once if its
 * dependencies are completed, or else listens to their Done events and checks again at each one.
 * Groups pass calls on to several steps. When the onboarding is off, a second registry answers
 * steps that do nothing, so the hub's code stays the same.
 */
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"

#include <algorithm>

#include "base/guard.h"
#include "engine/device/preferences.h"
#include "framework/core/utils/wait_utils.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/pvp/hub/data/pvp_info_service.h"

namespace karvex::pvp {

KARVEX_COMPONENT(WaitAndCaller);

StepWithDependencies::StepWithDependencies(StepID stepId, IOnboardingStep& step,
                                           std::optional<std::vector<StepID>> dependencies,
                                           PvpMenuOnboarding& pvpMenuOnboarding)
    : _step(step),
      _dependencies(std::move(dependencies)),
      _pvpMenuOnboarding(pvpMenuOnboarding),
      _logger({"pvp-revamp", "onboarding", EnumName(stepId)}) {}

std::vector<IOnboardingStep*> StepWithDependencies::Dependencies() const {
    std::vector<IOnboardingStep*> steps;
    if (!_dependencies) return steps;
    // Looking ids up this late lets steps be registered in any order, as long as each dependency
    // is there before this is called. An id registered twice gives its newest wrapper.
    for (const StepID id : *_dependencies) steps.push_back(&_pvpMenuOnboarding.GetStep(id));
    return steps;
}

bool StepWithDependencies::AreDependenciesCompleted() const {
    // No list and an empty list mean the same: the step is free to run.
    if (!_dependencies) return true;
    for (const StepID id : *_dependencies) {
        if (!_pvpMenuOnboarding.GetStep(id).IsCompleted()) return false;
    }
    return true;
}

void StepWithDependencies::Execute() {
    // For example, GearButton waits for FirstBo3. If that is completed, the step runs now; if not,
    // this only subscribes, and OnDependencyDone runs the step later.
    if (AreDependenciesCompleted()) {
        _logger.Log("executing");
        _step.Execute();
        return;
    }
    _logger.Log("waiting for the steps it depends on");
    // Each call while waiting adds one more subscription.
    for (IOnboardingStep* dependency : Dependencies())
        dependency->SubscribeDone(this, &StepWithDependencies::OnDependencyDone);
}

void StepWithDependencies::OnDependencyDone() {
    // A dependency that finishes without counting as completed releases nothing.
    if (!AreDependenciesCompleted()) return;
    // Unsubscribing comes before the step runs, so that this subscription does not run it again if
    // a dependency raises Done later.
    for (IOnboardingStep* dependency : Dependencies())
        dependency->UnsubscribeDone(this, &StepWithDependencies::OnDependencyDone);
    _logger.Log("executing once the steps it depends on are completed");
    _step.Execute();
}

void StepWithDependencies::Complete() {
    // A tap on a button whose step has not been reached completes nothing.
    if (AreDependenciesCompleted()) _step.Complete();
}

void StepWithDependencies::Dismiss() {
    if (_dependencies) {
        for (IOnboardingStep* dependency : Dependencies())
            dependency->UnsubscribeDone(this, &StepWithDependencies::OnDependencyDone);
    }
    // Passed on even if the step was still waiting and never ran. Nothing is marked as completed,
    // so the step can be executed again.
    _step.Dismiss();
}

std::vector<Signal<>*> StepGroup::Done() {
    std::vector<Signal<>*> signals;
    for (IOnboardingStep* step : _steps) {
        // The pointers lead to the members' own signals, so they are valid only while those steps
        // live.
        for (Signal<>* done : step->Done()) signals.push_back(done);
    }
    return signals;
}

void StepGroup::Execute() {
    for (IOnboardingStep* step : _steps) step->Execute();
}

void StepGroup::Complete() {
    // Wrapped members still check their own dependencies: with FirstBo3 completed and SecondBo3
    // not, a tap on the gears button completes the gears step and leaves the pattern step open.
    for (IOnboardingStep* step : _steps) step->Complete();
}

bool StepGroup::IsCompleted() const {
    return std::all_of(_steps.begin(), _steps.end(), [](const IOnboardingStep* step) { return step->IsCompleted(); });
}

void StepGroup::Dismiss() {
    for (IOnboardingStep* step : _steps) step->Dismiss();
}

IOnboardingStep& PvpMenuOnboarding::SetStep(StepID stepId, IOnboardingStep& onboardingStep,
                                            std::optional<std::vector<StepID>> dependencies) {
    // Held by pointer so that a growing vector does not move the wrappers: the map and the callers
    // keep their addresses.
    _wrappers.push_back(std::make_unique<StepWithDependencies>(stepId, onboardingStep, std::move(dependencies), *this));
    _steps[stepId] = _wrappers.back().get();
    return *_wrappers.back();
}

IOnboardingStep& PvpMenuOnboarding::GetStep(StepID stepId) const {
    // Throws std::out_of_range for an id that was never registered, rather than adding an empty
    // entry as operator[] would.
    return *_steps.at(stepId);
}

IOnboardingStep& NullPvpMenuOnboarding::SetStep(StepID, IOnboardingStep&, std::optional<std::vector<StepID>>) {
    // The given step is dropped, so calls on the answer never reach it. The answer counts as
    // completed from the start.
    _steps.push_back(std::make_unique<NullStep>());
    return *_steps.back();
}

std::unique_ptr<IPvpMenuOnboarding> PvpMenuOnboardingFactory::Get() {
    // Without the application (as it shuts down) there is no configuration to read: the onboarding is off.
    const bool enabled =
        App::IsValid() && App::ServicesProvider().GetPvpInfoService().GetPvpConfigService().IsMenuOnboardingEnabled();
    // The setting is read once per registry; a later change shows only in the next one made.
    if (enabled) return std::make_unique<PvpMenuOnboarding>();
    return std::make_unique<NullPvpMenuOnboarding>();
}

void WaitAndCaller::WaitAndCall(float seconds, std::function<void()> callback) {
    // The callback runs after this returns, so whatever it captures must still be alive when the
    // delay ends.
    StartRoutine(core::KarvexUtils::WaitAndExecuteAction(seconds, std::move(callback)));
}

namespace {

bool IsSet(std::string_view key) {
    // A key that was never written reads as 0, the same as a cleared one.
    return Preferences::GetInt(key, 0) == 1;
}

void Write(std::string_view key, int value) {
    Preferences::SetInt(key, value);
    Preferences::Save();
}

}  // namespace

void FirstBestOf3OnboardingPath::Complete() {
    Write(PlayerPrefsKey, 1);
}

bool FirstBestOf3OnboardingPath::IsCompleted() {
    return IsSet(PlayerPrefsKey);
}

void SecondBestOf3OnboardingPath::Complete() {
    Write(PlayerPrefsKey, 1);
}

bool SecondBestOf3OnboardingPath::IsCompleted() {
    return IsSet(PlayerPrefsKey);
}

void GoToNextBattleOnboardingMemory::SetShouldShow() {
    Write(PlayerPrefsKey, 1);
}

void GoToNextBattleOnboardingMemory::Clear() {
    // Unlike the two path flags, which this code only ever sets, this one goes back to 0 and can
    // be set again.
    Write(PlayerPrefsKey, 0);
}

bool GoToNextBattleOnboardingMemory::ShouldShow() {
    return IsSet(PlayerPrefsKey);
}

}  // namespace karvex::pvp
