#include "game/liveevents/hub/event_timer.h"

#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/text/widget_utils.h"
#include "game/liveevents/live_events_localization.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(EventTimer);

void EventTimer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("eventTimerLabel", _eventTimerLabel);
    fields("timerColor", timerColor);
}

void EventTimer::SetupAndStartTimer(std::string eventLocalizationKey, DateTime start, DateTime end, Color eventColor) {
    localizationKey = std::move(eventLocalizationKey);
    startDate = start;
    endDate = end;
    timerColor = eventColor;
    StartTimer();
}

LiveEventState EventTimer::GetEventState() const {
    const DateTime now = core::TrustedClock::UtcNow();
    if (now < startDate) return LiveEventState::ComingSoon;
    if (now > endDate) return LiveEventState::Ended;
    return LiveEventState::InProgress;
}

TimeSpan EventTimer::GetTimeSpan() const {
    const DateTime now = core::TrustedClock::UtcNow();
    switch (_eventState) {
        case LiveEventState::InProgress: return endDate - now;
        case LiveEventState::ComingSoon: return startDate - now;
        default: return TimeSpan::Zero();
    }
}

std::string EventTimer::GetTimerEndedText() const {
    return ToUpper(LiveEventsLocalization::Get(localizationKey, "TimerEnded"));
}

void EventTimer::StartTimer() {
    _eventState = GetEventState();
    OnStateChanged(_eventState);
    if (_eventState == LiveEventState::Ended) {
        _eventTimerLabel->SetText(GetTimerEndedText());
        return;
    }
    _timerRoutine.Stop();
    _eventTimeSpan = GetTimeSpan();
    // Routines run only on created objects: a timer started before its object is created counts nothing until it is
    // started again.
    if (IsCreated()) _timerRoutine = StartRoutine(RunCardTimer());
}

Routine EventTimer::RunCardTimer() {
    const TimeSpan timeSpanSecond(0, 0, 1);
    const auto second = static_cast<float>(timeSpanSecond.TotalSeconds());
    bool counted = false;
    while (_eventTimeSpan > TimeSpan::Zero()) {
        SetTimerText();
        // The time is shown in whole seconds rounded up, so each step waits for the moment the figure shown goes
        // down by one: the wait of the last second then ends at the start or the end itself, and the card turns
        // over there rather than up to a second later.
        const TimeSpan pastWhole(_eventTimeSpan.Ticks() % TimeSpan::TicksPerSecond);
        co_await Seconds(pastWhole > TimeSpan::Zero() ? static_cast<float>(pastWhole.TotalSeconds()) : second);
        counted = true;
        // Read from the clock at every step rather than counted down by a second: the wait of a second lasts a
        // little longer on every frame, and the game's own time stands still while the phone sleeps, so a count
        // of its own would show more time left than the server's clock gives.
        _eventTimeSpan = GetTimeSpan();
    }
    // At the very tick of the end the event still runs with nothing left to count: starting again at once would
    // find the same state and the same nothing, without end. A second later the event has ended.
    if (!counted) co_await Seconds(second);
    // Forgotten rather than stopped: this routine ends once the new start has begun the next one.
    _timerRoutine = {};
    StartTimer();
}

TimeSpan EventTimer::ShownTimeSpan(TimeSpan timeLeft) {
    // Rounded up to the second: with the fraction cut off, the last second before the start would read "00s" while
    // the event is still to come, a zero that stays on screen for a whole second.
    const std::int64_t fraction = timeLeft.Ticks() % TimeSpan::TicksPerSecond;
    return fraction > 0 ? TimeSpan(timeLeft.Ticks() - fraction + TimeSpan::TicksPerSecond) : timeLeft;
}

void EventTimer::SetTimerText() {
    const LiveEventState state = GetEventState();
    if (state == LiveEventState::Ended) {
        _eventTimerLabel->SetText(GetTimerEndedText());
        return;
    }
    const std::string key = state == LiveEventState::ComingSoon ? "TimerStartsIn" : "TimerLeft";
    // Upper case for the words and the time, not for the colour tag, whose name the markup reads as written.
    const std::string time =
        Format("<color=\"#{0}\">{1}</color>", timerColor.ToHex(),
               ToUpper(ui::WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(ShownTimeSpan(_eventTimeSpan))));
    _eventTimerLabel->SetText(Format(ToUpper(LiveEventsLocalization::Get(localizationKey, key)), time));
}

void EventTimer::OnDestroy() {
    OnStateChanged.Clear();
    Component::OnDestroy();
}

}  // namespace karvex::liveevents
