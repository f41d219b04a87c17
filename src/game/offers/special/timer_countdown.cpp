/*
 * Runs a one-second routine that lowers the stored time, redraws the label and finally calls back;
 * an object without a label still counts down.
 */
#include "game/offers/special/timer_countdown.h"

#include "engine/widgets/label.h"
#include "framework/ui/text/widget_utils.h"

namespace karvex::offers {

KARVEX_COMPONENT(TimerCountdown);

void TimerCountdown::Initialize(TimeSpan timeRemaining, std::function<void()> onCompleted) {
    if (_isRunning) return;
    _target = GetComponent<Label>();
    _onCompletedCallback = std::move(onCompleted);
    _timeLeft = timeRemaining < TimeSpan() ? TimeSpan() : timeRemaining;
    UpdateLabel();
    _isRunning = true;
    _routine = StartRoutine(CountDown());
}

void TimerCountdown::Stop() {
    _routine.Stop();
    _isRunning = false;
}

void TimerCountdown::UpdateLabel() {
    if (_target) _target->SetText(ui::WidgetUtils::FormatTimeSpan(_timeLeft));
}

Routine TimerCountdown::CountDown() {
    // Whole seconds decide: 2.5 s waits twice and ends with 0.5 s left.
    while (static_cast<std::int64_t>(_timeLeft.TotalSeconds()) > 0) {
        co_await Seconds(1);
        _timeLeft = _timeLeft - TimeSpan::FromSeconds(1);
        UpdateLabel();
    }
    // Cleared before the callback, which may then call Initialize again; the local copy survives
    // that call replacing the member.
    _isRunning = false;
    if (const auto callback = _onCompletedCallback) callback();
}

}  // namespace karvex::offers
