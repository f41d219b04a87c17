/*
 * Runs mission timers that start on one event, can be stopped by others, and throw an event or
 * perform an action when their time is up. Each component hands the bus's events to its timers'
 * `CheckEvent` and calls their `Update` every frame. `TimedEvent` compares a clock with a stored
 * end, while the two kinds built on `CountingTimer` add up frame times in `Advance`. All report
 * the time left through a caption event that belongs to the class and not to the single timer.
 */
#include "game/level/scripting/timers.h"

#include "base/log.h"
#include "engine/content/content_check.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "framework/core/utils/time_utils.h"
#include "game/level/controller/level_controller.h"

namespace karvex::level {
namespace {

using core::KarvexUtils::ConvertToTimer;
using TimedEvent = TimedEventThrower::TimedEvent;

Global<Signal<const TimedEvent::NormalizedTimerUpdateInfo&>> normalizedTimerUpdate;
Global<CaptionEvent> timedEventUpdate;
Global<CaptionEvent> randomTimedEventUpdate;
Global<CaptionEvent> timedActionUpdate;

/// At a timer's destruction its component stops listening to the bus, if the bus still stands. The class's HUD feed
/// is left as it is (see `CaptionEvent`): the others of the class may still be running.
template <class Owner>
void StopListening(Owner* owner, void (Owner::*handler)(const Event&)) {
    if (const Ref<EventManager> bus = EventManager::Instance()) bus->NotifEvent.Unsubscribe(owner, handler);
}

}  // namespace

KARVEX_COMPONENT(TimedEventThrower);
KARVEX_COMPONENT(RandomTimedEventThrower);
KARVEX_COMPONENT(TimedAction);

// The extra time is a snapshot: a change in the target count alters nothing until the next start.
// With `_time` 60, 2 seconds a target and 5 targets, `Duration` gives 70 from here on.
void MissionTimer::Start() {
    const Ref<LevelController> level = LevelController::Instance();
    // A scene run without its level controller (a bare scene of the tests) has no targets to add time for.
    _extraTime = level ? _perTargetExtraTime * static_cast<float>(level->TargetCount()) : 0;
    _running = true;
}

// Publishes `_time` alone, without the extra time: 60 for a timer that runs 70.
void MissionTimer::PublishTargetTime() const {
    const Ref<LevelController> level = LevelController::Instance();
    // As above: a bare scene has no level to publish to.
    if (_setLevelTargetTime && level) level->SetTargetTime(_time);
}

void MissionTimer::ShowRemaining(float seconds) const {
    if (_showTimer) TimerUpdate()(_timerCaption, ConvertToTimer(seconds));
}

// Stops without running out: no event or action follows, and the HUD is sent nothing.
void CountingTimer::Reset() {
    _currentTime = 0;
    _running = false;
}

void CountingTimer::CheckEvent(const Event& event, bool restarts) {
    CheckTrigger(event, restarts);
    // Cancelling comes after the trigger, so an event that matches both leaves the timer stopped
    // at zero.
    if (MatchesAny(_cancelEvents, event)) Reset();
}

void CountingTimer::CheckTrigger(const Event& event, bool restarts) {
    if (!_triggerEvent.VerifyTo(event)) return;
    // Without `restarts`, a trigger during the run keeps the seconds already counted: 12 of 30
    // leave 18, if the extra time is unchanged.
    if (restarts) _currentTime = 0;
    Start();
    if (_remainingTimeToShow == 0) ShowRemaining(_time);
    PublishTargetTime();
}

void CountingTimer::Advance(FunctionRef<void()> onRunOut) {
    if (!_running) return;
    _currentTime += Time::DeltaTime();
    if (_currentTime >= Duration()) {
        // Cleared before the call, since clearing it afterwards would undo a start made from
        // within `onRunOut`.
        _running = false;
        onRunOut();
    }
    // Reached on the frame of running out too, where the value is zero or a little below: 10
    // seconds with 10.02 counted give -0.02. If `onRunOut` restarted the timer, its new time is
    // shown instead.
    ShowRemaining(Duration() - _currentTime);
}

CaptionEvent& TimedEvent::OnTimerUpdate() {
    return *timedEventUpdate;
}

Signal<const TimedEvent::NormalizedTimerUpdateInfo&>& TimedEvent::OnNormalizedTimerUpdate() {
    return *normalizedTimerUpdate;
}

void TimedEvent::Describe(Fields& fields) {
    fields("_time", _time);
    fields("_perTargetExtraTime", _perTargetExtraTime);
    fields("_continueOnPause", _continueOnPause);
    fields("_triggerEvent", _triggerEvent);
    fields("_eventToThrow", _eventToThrow);
    fields("_cancelEvents", _cancelEvents);
    fields("_showTimer", _showTimer);
    fields("_setLevelTargetTime", _setLevelTargetTime);
    fields("_once", _once);
    fields("_timerCaption", _timerCaption);
}

void TimedEvent::CheckEvent(const Event& event) {
    // With `_once`, the first trigger is the only one that counts. Cancelling doesn't give it
    // back, as `_hasTriggered` is never cleared here. Otherwise a trigger during the run moves the
    // end to a full length from now.
    if (_triggerEvent.VerifyTo(event) && !(_once && _hasTriggered)) {
        Start();
        _hasTriggered = true;
        // Has to follow `Start`, which sets the extra time that `Duration` includes.
        _endEventTime = Now() + Duration();
        Report();
        PublishTargetTime();
    }
    if (MatchesAny(_cancelEvents, event)) _running = false;
}

// The end is a clock reading, so time that passes on that clock between two updates counts,
// however long the gap.
void TimedEvent::Update() {
    if (!_running) return;
    if (Now() >= _endEventTime) {
        _running = false;
        EventManager::ThrowEvent(_eventToThrow);
    }
    Report();
}

// The end is set and compared through this one choice of clock, as readings of the two can't be
// mixed. With 10 seconds left and game time halted for 5, the real-time clock leaves 5 and the
// game clock 10.
double TimedEvent::Now() const {
    return _continueOnPause ? Time::RealtimeSinceStartupAsDouble() : Time::NowAsDouble();
}

void TimedEvent::Report() const {
    const auto remaining = static_cast<float>(_endEventTime - Now());
    ShowRemaining(remaining);
    // Spares building the text when nobody listens. `_showTimer` has no say in this signal, only
    // in the caption.
    if (!OnNormalizedTimerUpdate().HasSubscribers()) return;
    // The normalized value is a share of `_time` without the extra time, so it can start above 1:
    // 70 over 60 is about 1.17. A `_time` of zero is replaced by 1 to avoid dividing by zero. The
    // last-seconds flag is already set at exactly 15.
    OnNormalizedTimerUpdate()({.TimerText = ConvertToTimer(remaining),
                               .NormalizedTimerValue = remaining / (_time > 0 ? _time : 1),
                               .TimerValue = remaining,
                               .IsInLastSecondsPressure = remaining <= pvpMatchLastSecondsDuration});
}

void TimedEventThrower::Describe(Fields& fields) {
    fields("_timedEvents", _timedEvents);
}

void TimedEventThrower::CheckContent(ContentReport& report) {
    for (const TimedEvent& timer : _timedEvents) report.RequireText(timer.Caption());
}

void TimedEventThrower::OnStart() {
    EventManager::Listen(this, &TimedEventThrower::HandleNotifEvent);
}

void TimedEventThrower::OnUpdate() {
    for (TimedEvent& timer : _timedEvents) timer.Update();
}

void TimedEventThrower::OnDestroy() {
    StopListening(this, &TimedEventThrower::HandleNotifEvent);
}

void TimedEventThrower::HandleNotifEvent(const Event& event) {
    for (TimedEvent& timer : _timedEvents) timer.CheckEvent(event);
}

CaptionEvent& RandomTimedEventThrower::RandomTimedEvent::OnTimerUpdate() {
    return *randomTimedEventUpdate;
}

void RandomTimedEventThrower::RandomTimedEvent::Describe(Fields& fields) {
    // Drawn again from the range when the thrower is created.
    fields("_time", _time);
    fields("_timeRange", _timeRange);
    fields("_perTargetExtraTime", _perTargetExtraTime);
    fields("_triggerEvent", _triggerEvent);
    fields("_eventToThrow", _eventToThrow);
    fields("_cancelEvents", _cancelEvents);
    fields("_showTimer", _showTimer);
    fields("_setLevelTargetTime", _setLevelTargetTime);
    fields("_remainingTimeToShow", _remainingTimeToShow);
    fields("_timerCaption", _timerCaption);
}

void RandomTimedEventThrower::RandomTimedEvent::CheckEvent(const Event& event) {
    CheckTrigger(event, false);
    // `Reset` may run more than once for an event that matches several entries, with the same
    // result as once.
    for (const Event& cancel : _cancelEvents) {
        if (!cancel.VerifyTo(event)) continue;
        Log::Debug("verify {}", EnumName(event.eventType));
        Reset();
    }
}

void RandomTimedEventThrower::RandomTimedEvent::Update() {
    Advance([this] { EventManager::ThrowEvent(_eventToThrow); });
}

void RandomTimedEventThrower::Describe(Fields& fields) {
    fields("_timedEvents", _timedEvents);
}

void RandomTimedEventThrower::CheckContent(ContentReport& report) {
    for (const RandomTimedEvent& timer : _timedEvents) report.RequireText(timer.Caption());
}

void RandomTimedEventThrower::OnCreate() {
    EventManager::Listen(this, &RandomTimedEventThrower::HandleNotifEvent);
    // One draw for each timer, kept through later triggers; `GetTime` returns the drawn length
    // from here on.
    for (RandomTimedEvent& timer : _timedEvents) timer.Init();
}

void RandomTimedEventThrower::OnUpdate() {
    for (RandomTimedEvent& timer : _timedEvents) timer.Update();
}

void RandomTimedEventThrower::OnDestroy() {
    StopListening(this, &RandomTimedEventThrower::HandleNotifEvent);
}

void RandomTimedEventThrower::HandleNotifEvent(const Event& event) {
    for (RandomTimedEvent& timer : _timedEvents) timer.CheckEvent(event);
}

CaptionEvent& TimedAction::TimedActionElement::OnTimerUpdate() {
    return *timedActionUpdate;
}

void TimedAction::TimedActionElement::Describe(Fields& fields) {
    fields("_time", _time);
    fields("_perTargetExtraTime", _perTargetExtraTime);
    fields("_triggerEvent", _triggerEvent);
    fields("_action", _action);
    fields("_cancelEvents", _cancelEvents);
    fields("_showTimer", _showTimer);
    fields("_setLevelTargetTime", _setLevelTargetTime);
    fields("_remainingTimeToShow", _remainingTimeToShow);
    fields("_timerCaption", _timerCaption);
}

void TimedAction::TimedActionElement::Update() {
    // Reads `_selfSceneObject` when the time runs out, so an object set during the run is the one
    // used.
    Advance([&] { _action.PerformAction(_selfSceneObject); });
}

void TimedAction::Describe(Fields& fields) {
    fields("_timedActions", _timedActions);
    fields.Method("Reset", &TimedAction::Reset);
}

void TimedAction::CheckContent(ContentReport& report) {
    for (const TimedActionElement& timer : _timedActions) report.RequireText(timer.Caption());
}

void TimedAction::Reset() {
    for (TimedActionElement& timer : _timedActions) timer.Reset();
}

void TimedAction::OnCreate() {
    EventManager::Listen(this, &TimedAction::HandleNotifEvent);
    // Replaces whatever object was set before creation, so another one has to be set after this.
    for (TimedActionElement& timer : _timedActions) timer.SetSelfSceneObject(&GetSceneObject());
}

void TimedAction::OnUpdate() {
    for (TimedActionElement& timer : _timedActions) timer.Update();
}

void TimedAction::OnDestroy() {
    StopListening(this, &TimedAction::HandleNotifEvent);
}

void TimedAction::HandleNotifEvent(const Event& event) {
    for (TimedActionElement& timer : _timedActions) timer.CheckEvent(event);
}

}  // namespace karvex::level
