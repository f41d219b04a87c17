#pragma once

#include <functional>

#include "base/time_span.h"
#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::offers {

/// Counts a duration down on its object's label, a second at a time, and calls back when it reaches zero. The time
/// left is never read again from a clock.
class TimerCountdown : public Component {
public:
    /// Does nothing while a countdown runs; a negative time shows as zero.
    void Initialize(TimeSpan timeRemaining, std::function<void()> onCompleted);
    /// Without calling back; the next Initialize starts anew.
    void Stop();
    void UpdateLabel();

    bool IsRunning() const { return _isRunning; }
    TimeSpan TimeLeft() const { return _timeLeft; }

private:
    void OnDestroy() override { Stop(); }
    Routine CountDown();

    Ref<Label> _target;
    std::function<void()> _onCompletedCallback;
    TimeSpan _timeLeft;
    RoutineHandle _routine;
    bool _isRunning = false;
};

}  // namespace karvex::offers
