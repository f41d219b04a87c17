#pragma once

#include <string>

#include "framework/core/utils/number_utils.h"
#include "game/level/hud/hud_captions.h"
#include "game/world/actions/action.h"

namespace karvex::level {

class LevelController;

/// A count to bring to zero before a timer runs out. The designer's actions turn either into the mission's result.
/// The count and the timer go to the HUD through the events of each kind of goal.
class TimedGoal : public Component {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    /// What is still to do: the targets still to kill of a counter, the headshots still to score of a headshot goal.
    virtual int TotalTargets() const = 0;
    /// Seconds left.
    float TotalTime() const { return _timer; }

protected:
    void OnStart() override;
    /// Also sets the time allowed.
    void SetGoal(int count);
    /// Shows what is left, and acts on the goal once nothing is.
    void SetCount(int count);

    /// A goal's own fields, among the shared ones: its range leads them, its actions come before the time's.
    virtual void DescribeRange(Fields& fields) = 0;
    virtual void DescribeActions(Fields& fields) = 0;
    virtual void SetTotalTargets(int count) = 0;
    virtual void StartCounting(LevelController& level) = 0;
    virtual void StopCounting(LevelController& level) = 0;
    virtual CaptionEvent& CountLine() const = 0;
    virtual CaptionEvent& TimerLine() const = 0;

    /// The name of the method that runs the action of the goal reached (`TargetEndedFeedback`,
    /// `HeadshotsEndedFeedback`), which a delay calls by this name.
    virtual std::string_view FeedbackName() const = 0;
    /// Runs that action at once.
    virtual void GoalReachedFeedback() = 0;

public:
    /// The bus handler: counting runs from the mission's start to its win or fail.
    void HandleNotifEvent(const Event& event);

private:
    void OnUpdate() override;
    void OnDestroy() override;
    void ShowCount() const;
    void ShowTimer() const;

    float _secondsPerTarget = 0;
    float _extraSeconds = 0;
    bool _showCountOnHUD = true;
    std::string _hudCounterKey;
    std::string _hudTimerKey;
    float _targetCounterEndedDelay = 0;
    world::Action _onTimerEnded;

    float _timer = 0;
    bool _running = false;
    bool _counting = false;
};

/// So many kills against the clock.
class TargetCounter : public TimedGoal {
public:
    /// The caption's key and the targets left, shared by every counter; left as it is when one goes (see
    /// `CaptionEvent`).
    static CaptionEvent& OnCountUpdate();
    /// The caption's key and the time left, shared by every counter; left as it is when one goes (see `CaptionEvent`).
    static CaptionEvent& OnTimerUpdate();

    void Describe(Fields& fields) override;
    int TotalTargets() const override { return _totalTargets; }
    /// Runs `_onTargetCounterEnded` on this object; the delayed call by name lands here.
    void TargetEndedFeedback() { _onTargetCounterEnded.PerformAction(GetSceneObject()); }
    /// Counts any elimination in the level, whoever it was and however many are left.
    void OnTargetEliminated(SceneObject& target, int targetsLeft);

private:
    void OnStart() override;
    void DescribeRange(Fields& fields) override { fields("_targetsToKill", _targetsToKill); }
    void DescribeActions(Fields& fields) override { fields("_onTargetCounterEnded", _onTargetCounterEnded); }
    void SetTotalTargets(int count) override { _totalTargets = count; }
    void StartCounting(LevelController& level) override;
    void StopCounting(LevelController& level) override;
    CaptionEvent& CountLine() const override { return OnCountUpdate(); }
    CaptionEvent& TimerLine() const override { return OnTimerUpdate(); }
    std::string_view FeedbackName() const override { return "TargetEndedFeedback"; }
    void GoalReachedFeedback() override { TargetEndedFeedback(); }

    core::KarvexUtils::Range _targetsToKill;
    world::Action _onTargetCounterEnded;
    int _totalTargets = 0;
};

/// So many headshots against the clock, with an action for when too few targets are left.
class HeadShooterMissionConfig : public TimedGoal {
public:
    /// The caption's key and the headshots still to score, shared by every headshot goal; left as it is when one goes
    /// (see `CaptionEvent`).
    static CaptionEvent& OnHeadshotsCountUpdate();
    /// The caption's key and the time left, shared by every headshot goal; left as it is when one goes (see
    /// `CaptionEvent`).
    static CaptionEvent& OnTimerUpdate();

    void Describe(Fields& fields) override;
    /// The headshots still to score, which falls below 0 with headshots past the goal.
    int TotalTargets() const override { return _totalHeadShots; }
    /// Runs `_onHeadShotCounterEnded` on this object; the delayed call by name lands here.
    void HeadshotsEndedFeedback() { _onHeadShotCounterEnded.PerformAction(GetSceneObject()); }
    /// Counts every headshot of the level, with no floor.
    void OnHeadShotScored() { SetCount(TotalTargets() - 1); }
    /// Calls the goal out of reach once fewer targets are left than headshots still needed.
    void OnTargetEliminated(SceneObject& target, int targetsLeft);

private:
    void OnStart() override;
    void DescribeRange(Fields& fields) override { fields("_targetHeadshots", _targetHeadshots); }
    void DescribeActions(Fields& fields) override;
    void SetTotalTargets(int count) override { _totalHeadShots = count; }
    void StartCounting(LevelController& level) override;
    void StopCounting(LevelController& level) override;
    CaptionEvent& CountLine() const override { return OnHeadshotsCountUpdate(); }
    CaptionEvent& TimerLine() const override { return OnTimerUpdate(); }
    std::string_view FeedbackName() const override { return "HeadshotsEndedFeedback"; }
    void GoalReachedFeedback() override { HeadshotsEndedFeedback(); }
    Routine DrawGoal();
    Routine CheckGoalIsInReach(int targetsLeft);

    core::KarvexUtils::Range _targetHeadshots;
    world::Action _onHeadShotCounterEnded;
    world::Action _onTargetCounterEnded;
    int _totalHeadShots = 0;
};

}  // namespace karvex::level
