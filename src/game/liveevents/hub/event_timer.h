#pragma once

#include <string>

#include "base/date_time.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/math/color.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "game/liveevents/model/live_event.h"

namespace karvex {
class Label;
}

namespace karvex::liveevents {

/// How long an event still runs, or how soon it starts, counted down once a second; when the count ends it reads the
/// clock again, so that a coming event turns into a running one by itself.
class EventTimer : public Component {
public:
    /// Raised by every start of the count with the state read from the trusted clock.
    Signal<LiveEventState> OnStateChanged;

    void Describe(Fields& fields) override;

    /// Writes the four fields and starts the count, as the hub's card does in one step.
    void SetupAndStartTimer(std::string eventLocalizationKey, DateTime startDate, DateTime endDate, Color eventColor);
    void StartTimer();
    LiveEventState EventState() const { return _eventState; }
    std::string GetTimerEndedText() const;
    /// The time left as the label writes it: whole seconds, rounded up.
    static TimeSpan ShownTimeSpan(TimeSpan timeLeft);

    std::string localizationKey;
    DateTime startDate;
    DateTime endDate;
    Color timerColor = Color::White;

protected:
    void OnDestroy() override;

private:
    LiveEventState GetEventState() const;
    TimeSpan GetTimeSpan() const;
    Routine RunCardTimer();
    void SetTimerText();

    Ref<Label> _eventTimerLabel;
    RoutineHandle _timerRoutine;
    TimeSpan _eventTimeSpan;
    LiveEventState _eventState = LiveEventState::ComingSoon;
};

}  // namespace karvex::liveevents
