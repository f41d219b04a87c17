/*
 * Keeps a goal of kills or headshots against a clock. The base class works out the time allowed,
 * runs the clock between mission start and result, and feeds the HUD; the derived classes hold the
 * number left and choose which level events lower it. Each event comes through SetCount, which
 * stores the number, shows it and runs the designer's action when nothing is left. Kills and
 * headshots are subscribed to at mission start, so none before it counts.
 */
#include "game/level/scripting/target_counter.h"

#include <algorithm>

#include "engine/content/content_check.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/numbers.h"
#include "game/level/controller/level_controller.h"

namespace karvex::level {
namespace {

// Each kind of goal has its own pair of lines, so a kill counter and a headshot goal do not
// overwrite each other's captions.
Global<CaptionEvent> counterCountUpdate;
Global<CaptionEvent> counterTimerUpdate;
Global<CaptionEvent> headshotsCountUpdate;
Global<CaptionEvent> headshotsTimerUpdate;

}  // namespace

KARVEX_COMPONENT(TargetCounter);
KARVEX_COMPONENT(HeadShooterMissionConfig);

void TimedGoal::Describe(Fields& fields) {
    DescribeRange(fields);
    fields("_secondsPerTarget", _secondsPerTarget);
    fields("_extraSeconds", _extraSeconds);
    fields("_showCountOnHUD", _showCountOnHUD);
    fields("_hudCounterKey", _hudCounterKey);
    fields("_hudTimerKey", _hudTimerKey);
    fields("_targetCounterEndedDelay", _targetCounterEndedDelay);
    DescribeActions(fields);
    fields("_onTimerEnded", _onTimerEnded);
}

void TimedGoal::CheckContent(ContentReport& report) {
    report.RequireText(_hudCounterKey);
    report.RequireText(_hudTimerKey);
}

void TimedGoal::OnStart() {
    EventManager::Listen(this, &TimedGoal::HandleNotifEvent);
}

// With 10 seconds per target and 30 extra, a goal of 5 allows 30 + 10 * 5 = 80 seconds. The number
// is only stored here; showing it and acting on it are left to SetCount and the mission's start.
void TimedGoal::SetGoal(int count) {
    SetTotalTargets(count);
    _timer = _extraSeconds + _secondsPerTarget * static_cast<float>(count);
    LevelController::Instance()->SetTargetTime(_timer);
}

void TimedGoal::SetCount(int count) {
    SetTotalTargets(count);
    ShowCount();
    if (count > 0) return;
    if (_targetCounterEndedDelay > 0) {
        // The delayed call goes by name, so `FeedbackName` has to equal the name registered in the
        // derived class's `Describe`.
        Invoke(FeedbackName(), _targetCounterEndedDelay);
    } else {
        GoalReachedFeedback();
    }
}

void TimedGoal::OnUpdate() {
    if (!_running) return;
    _timer -= Time::DeltaTime();
    ShowTimer();
    if (_timer <= 0) _onTimerEnded.PerformAction(GetSceneObject());
}

void TimedGoal::OnDestroy() {
    // The level or the bus may be gone before this object when a scene closes, so each is checked
    // on its own before its subscription is dropped.
    if (const Ref<LevelController> level = LevelController::Instance()) StopCounting(*level);
    if (const Ref<EventManager> bus = EventManager::Instance()) {
        bus->NotifEvent.Unsubscribe(this, &TimedGoal::HandleNotifEvent);
    }
    // The class's HUD lines are left as they are (see `CaptionEvent`).
}

void TimedGoal::HandleNotifEvent(const Event& event) {
    if (event.eventType == EventType::MissionStart) {
        _running = true;
        ShowCount();
        ShowTimer();
        // A second mission start must not make each kill or headshot count twice.
        if (!std::exchange(_counting, true)) StartCounting(*LevelController::Instance());
    } else if (event.eventType == EventType::WinMission || event.eventType == EventType::FailMission) {
        _running = false;
    }
}

// The count is grouped, as the game writes every quantity on screen.
void TimedGoal::ShowCount() const {
    if (_showCountOnHUD) CountLine()(_hudCounterKey, localization::Number(TotalTargets()));
}

void TimedGoal::ShowTimer() const {
    if (_showCountOnHUD) TimerLine()(_hudTimerKey, core::KarvexUtils::ConvertToTimer(_timer));
}

CaptionEvent& TargetCounter::OnCountUpdate() {
    return *counterCountUpdate;
}

CaptionEvent& TargetCounter::OnTimerUpdate() {
    return *counterTimerUpdate;
}

void TargetCounter::Describe(Fields& fields) {
    TimedGoal::Describe(fields);
    fields.Method(FeedbackName(), &TargetCounter::TargetEndedFeedback);
}

void TargetCounter::OnStart() {
    // The goal is set before the bus is listened to, so a mission start finds the count and time
    // ready to show.
    SetGoal(_targetsToKill.RandomInt());
    TimedGoal::OnStart();
}

void TargetCounter::StartCounting(LevelController& level) {
    level.TargetEliminated.Subscribe(this, &TargetCounter::OnTargetEliminated);
}

void TargetCounter::StopCounting(LevelController& level) {
    level.TargetEliminated.Unsubscribe(this, &TargetCounter::OnTargetEliminated);
}

void TargetCounter::OnTargetEliminated(SceneObject& /*target*/, int /*targetsLeft*/) {
    // The floor keeps the HUD from showing a negative number: 1 becomes 0, and a further kill
    // leaves it at 0.
    SetCount(std::max(TotalTargets() - 1, 0));
}

CaptionEvent& HeadShooterMissionConfig::OnHeadshotsCountUpdate() {
    return *headshotsCountUpdate;
}

CaptionEvent& HeadShooterMissionConfig::OnTimerUpdate() {
    return *headshotsTimerUpdate;
}

void HeadShooterMissionConfig::Describe(Fields& fields) {
    TimedGoal::Describe(fields);
    fields.Method(FeedbackName(), &HeadShooterMissionConfig::HeadshotsEndedFeedback);
}

void HeadShooterMissionConfig::DescribeActions(Fields& fields) {
    fields("_onHeadShotCounterEnded", _onHeadShotCounterEnded);
    fields("_onTargetCounterEnded", _onTargetCounterEnded);
}

void HeadShooterMissionConfig::OnStart() {
    TimedGoal::OnStart();
    // Unlike the kill counter, this one listens first and draws later, because its goal depends on
    // how many targets the level has.
    StartRoutine(DrawGoal());
}

Routine HeadShooterMissionConfig::DrawGoal() {
    co_await EndOfFrame();  // The targets register as they start.
    // A draw of 8 with only 5 targets registered becomes 5, so the goal does not start out of
    // reach.
    SetGoal(std::min(_targetHeadshots.RandomInt(), LevelController::Instance()->TargetCount()));
}

void HeadShooterMissionConfig::StartCounting(LevelController& level) {
    level.TargetEliminated.Subscribe(this, &HeadShooterMissionConfig::OnTargetEliminated);
    level.HeadshotScored.Subscribe(this, &HeadShooterMissionConfig::OnHeadShotScored);
}

// Has to mirror StartCounting: a handler added there and missed here would stay subscribed after
// this object is destroyed.
void HeadShooterMissionConfig::StopCounting(LevelController& level) {
    level.TargetEliminated.Unsubscribe(this, &HeadShooterMissionConfig::OnTargetEliminated);
    level.HeadshotScored.Unsubscribe(this, &HeadShooterMissionConfig::OnHeadShotScored);
}

void HeadShooterMissionConfig::OnTargetEliminated(SceneObject& /*target*/, int targetsLeft) {
    StartRoutine(CheckGoalIsInReach(targetsLeft));
}

Routine HeadShooterMissionConfig::CheckGoalIsInReach(int targetsLeft) {
    // A kill is reported before the headshot that made it. Compared at once, a headshot kill that leaves as many
    // targets as headshots still needed (1 of 1 after 2 of 2) would call a goal that is still in reach lost; so the
    // comparison waits for that headshot to be counted.
    co_await EndOfFrame();
    // `targetsLeft` dates from the kill, while the headshots needed are read after the wait. With
    // 3 targets left and 4 headshots needed the action runs; with 3 and 3 the goal can still be
    // met.
    if (targetsLeft < TotalTargets()) _onTargetCounterEnded.PerformAction(GetSceneObject());
}

}  // namespace karvex::level
