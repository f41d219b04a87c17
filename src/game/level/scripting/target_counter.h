#pragma once

#include <string>

#include "framework/core/utils/number_utils.h"
#include "game/level/hud/hud_captions.h"
#include "game/world/actions/action.h"

namespace karvex::level {

class LevelController;

/// A count to bring to zero before a timer runs out. The designer's actions turn either into the mission's result.
/// The count and the timer go to the HUD's two shared caption lines (`HudCaptions`), which stand for each kind's count
/// and timer events, and which a goal leaves as they are when it goes; its other subscriptions end with it.
class TimedGoal : public Component {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    /// What is left of each.
    int TotalTargets() const { return _count; }
    float TotalTime() const { return _timer; }

protected:
    void OnStart() override;
    /// Also sets the time allowed.
    void SetGoal(int count);
    void SetCount(int count);

    virtual void StartCounting(LevelController& level) = 0;
    virtual HudCaptions::Line& CountLine() const = 0;
    virtual HudCaptions::Line& TimerLine() const = 0;

    /// The name of the method that runs `_onGoalReached` (the counter's `_onTargetCounterEnded`, the headshot goal's
    /// `_onHeadShotCounterEnded`), which a delay calls by this name.
    virtual std::string_view FeedbackName() const = 0;
    void GoalReachedFeedback() { _onGoalReached.PerformAction(GetSceneObject()); }

    world::Action _onGoalReached;

private:
    void OnUpdate() override;
    void HandleNotifEvent(const Event& event);
    void ShowCount() const;
    void ShowTimer() const;

    float _secondsPerTarget = 0;
    float _extraSeconds = 0;
    bool _showCountOnHUD = true;
    std::string _hudCounterKey;
    std::string _hudTimerKey;
    float _targetCounterEndedDelay = 0;
    world::Action _onTimerEnded;

    /// What is still to do: the targets still to kill of a counter (its `_totalTargets`), the headshots still to score
    /// of a headshot goal (its `_totalHeadShots`). One field serves both, as the count and its HUD line are shared.
    int _count = 0;
    float _timer = 0;
    bool _running = false;
    bool _counting = false;
};

/// So many kills against the clock.
class TargetCounter : public TimedGoal {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void StartCounting(LevelController& level) override;
    HudCaptions::Line& CountLine() const override { return HudCaptions::Bottom(); }
    HudCaptions::Line& TimerLine() const override { return HudCaptions::Top(); }
    std::string_view FeedbackName() const override { return "TargetEndedFeedback"; }
    /// Runs `_onTargetCounterEnded` on this object; the delayed call by name lands here.
    void TargetEndedFeedback() { GoalReachedFeedback(); }
    /// Counts any elimination in the level, whoever it was and however many are left.
    void OnTargetEliminated(SceneObject& target, int targetsLeft);

    core::KarvexUtils::Range _targetsToKill;
};

/// So many headshots against the clock, with an action for when too few targets are left.
class HeadShooterMissionConfig : public TimedGoal {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void StartCounting(LevelController& level) override;
    HudCaptions::Line& CountLine() const override { return HudCaptions::Top(); }
    HudCaptions::Line& TimerLine() const override { return HudCaptions::Bottom(); }
    std::string_view FeedbackName() const override { return "HeadshotsEndedFeedback"; }
    /// Runs `_onHeadShotCounterEnded` on this object; the delayed call by name lands here.
    void HeadshotsEndedFeedback() { GoalReachedFeedback(); }
    Routine DrawGoal();
    void OnHeadShotScored() { SetCount(TotalTargets() - 1); }
    void OnTargetEliminated(SceneObject& target, int targetsLeft);
    Routine CheckGoalIsInReach(int targetsLeft);

    core::KarvexUtils::Range _targetHeadshots;
    world::Action _onTargetCounterEnded;
};

}  // namespace karvex::level
