#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"

namespace karvex::pvp {

/// The steps of the PvP hub's onboarding.
KARVEX_ENUM(StepID, FirstReward = 0, BattleButton = 1, FirstBo3 = 2, GearButton = 3, GearTabGear = 4,
            BattleButtonAfterGearUpgrade = 5, SecondBo3 = 6, GearButtonForPattern = 7, GearTabPattern = 8,
            WeeklyButton = 9, ArenaChallengeButton = 10);

/// One step of the onboarding: a sequence of tooltips, or nothing when it need not show.
class IOnboardingStep {
public:
    virtual ~IOnboardingStep() = default;

    /// Raised when it has finished or decided that it need not show. A list of events rather than one: our signals
    /// cannot pass a subscription on to other signals, so a wrapper answers its step's event and a group its members'
    /// events, and a handler subscribed to all of them runs once for each member that raises.
    virtual std::vector<Signal<>*> Done() = 0;
    virtual void Execute() = 0;
    /// The player did what it asked for.
    virtual void Complete() = 0;
    virtual bool IsCompleted() const = 0;
    /// Hides what it shows, without completing it.
    virtual void Dismiss() = 0;

    /// Subscribes the method to every event of `Done`.
    template <class Owner, class Method>
    void SubscribeDone(Owner* owner, Method method) {
        for (Signal<>* done : Done()) done->Subscribe(owner, method);
    }
    /// Removes one subscription of the method from every event of `Done`.
    template <class Owner, class Method>
    void UnsubscribeDone(Owner* owner, Method method) {
        for (Signal<>* done : Done()) done->Unsubscribe(owner, method);
    }
};

/// A step with its own event: the base of the hub's steps.
class OnboardingStep : public Tracked, public IOnboardingStep {
public:
    std::vector<Signal<>*> Done() override { return {&_done}; }

protected:
    void RaiseDone() { _done(); }

private:
    Signal<> _done;
};

/// Does nothing and counts as completed: the onboarding switched off.
class NullStep final : public IOnboardingStep {
public:
    std::vector<Signal<>*> Done() override { return {}; }
    void Execute() override {}
    void Complete() override {}
    bool IsCompleted() const override { return true; }
    void Dismiss() override {}
};

class IPvpMenuOnboarding {
public:
    virtual ~IPvpMenuOnboarding() = default;

    /// Registers the step under the id, after the steps it waits for (none without a list); callers drive the step
    /// that this answers, never the one they give.
    virtual IOnboardingStep& SetStep(StepID stepId, IOnboardingStep& onboardingStep,
                                     std::optional<std::vector<StepID>> dependencies) = 0;
};

class PvpMenuOnboarding;

/// Lets its step run only once every step it depends on counts as completed; asked earlier, it waits and runs by
/// itself when the last one completes.
class StepWithDependencies final : public Tracked, public IOnboardingStep {
public:
    StepWithDependencies(StepID stepId, IOnboardingStep& step, std::optional<std::vector<StepID>> dependencies,
                         PvpMenuOnboarding& pvpMenuOnboarding);

    /// Those of the wrapped step: dependents listen to it directly.
    std::vector<Signal<>*> Done() override { return _step.Done(); }
    void Execute() override;
    void Complete() override;
    bool IsCompleted() const override { return _step.IsCompleted(); }
    void Dismiss() override;

    bool AreDependenciesCompleted() const;
    const core::TagLogger& Logger() const { return _logger; }

private:
    /// Looked up in the registry at the moment they are needed.
    std::vector<IOnboardingStep*> Dependencies() const;
    void OnDependencyDone();

    IOnboardingStep& _step;
    std::optional<std::vector<StepID>> _dependencies;
    PvpMenuOnboarding& _pvpMenuOnboarding;
    /// Tagged "pvp-revamp", "onboarding" and the step's name. It writes each step's waiting and executing to the
    /// info log: nothing else tells why a tooltip did not show.
    core::TagLogger _logger;
};

/// Several steps driven as one.
class StepGroup final : public IOnboardingStep {
public:
    explicit StepGroup(std::vector<IOnboardingStep*> steps) : _steps(std::move(steps)) {}

    std::vector<Signal<>*> Done() override;
    void Execute() override;
    void Complete() override;
    /// True for an empty group.
    bool IsCompleted() const override;
    void Dismiss() override;

private:
    std::vector<IOnboardingStep*> _steps;
};

class PvpMenuOnboarding final : public IPvpMenuOnboarding {
public:
    IOnboardingStep& SetStep(StepID stepId, IOnboardingStep& onboardingStep,
                             std::optional<std::vector<StepID>> dependencies) override;
    /// An id that was never registered is a fault of the hub, which registers every one.
    IOnboardingStep& GetStep(StepID stepId) const;

private:
    std::map<StepID, StepWithDependencies*> _steps;
    /// Every wrapper made, also those replaced: a dependent may still listen to them.
    std::vector<std::unique_ptr<StepWithDependencies>> _wrappers;
};

class NullPvpMenuOnboarding final : public IPvpMenuOnboarding {
public:
    IOnboardingStep& SetStep(StepID, IOnboardingStep&, std::optional<std::vector<StepID>>) override;

private:
    std::vector<std::unique_ptr<NullStep>> _steps;
};

class PvpMenuOnboardingFactory {
public:
    /// A new registry while the PvP configuration has the menu onboarding on, or else one that shows nothing.
    static std::unique_ptr<IPvpMenuOnboarding> Get();
};

/// The hub scene's delays: waits so many seconds of game time, then calls back.
class WaitAndCaller : public Component {
public:
    void WaitAndCall(float seconds, std::function<void()> callback);
};

/// The three flags of the onboarding that outlive the hub, in the device's preferences (1 is set), each written to the
/// device at once.
class FirstBestOf3OnboardingPath {
public:
    static constexpr std::string_view PlayerPrefsKey = "FirstBestOf3OnboardingPath";
    static void Complete();
    static bool IsCompleted();
};

class SecondBestOf3OnboardingPath {
public:
    static constexpr std::string_view PlayerPrefsKey = "SecondBestOf3OnboardingPath";
    static void Complete();
    static bool IsCompleted();
};

class GoToNextBattleOnboardingMemory {
public:
    static constexpr std::string_view PlayerPrefsKey = "GoToNextBattleOnboardingMemory";
    static void SetShouldShow();
    static void Clear();
    static bool ShouldShow();
};

}  // namespace karvex::pvp
