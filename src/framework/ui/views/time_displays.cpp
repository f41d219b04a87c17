#include "framework/ui/views/time_displays.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/text/widget_utils.h"

namespace karvex::ui {

KARVEX_COMPONENT(CountdownTimerView);
KARVEX_COMPONENT(ProgressBarFill);

void ViewTimeFillControl::SetupAndStart(const SetupInfo& info) {
    _info = info;
    UpdateDurationAndReset({info.TotalEventDuration, info.RemainingEventDuration});
}

void ViewTimeFillControl::UpdateDurationAndReset(const UpdateInfo& info) {
    _info.TotalEventDuration = info.TotalEventDuration;
    _info.RemainingEventDuration = info.RemainingEventDuration;
    _routine.Stop();
    _routine = _info.RoutineHelper->StartRoutine(Refresh(_info));
}

Routine ViewTimeFillControl::Refresh(SetupInfo info) {
    const double total = info.TotalEventDuration.TotalSeconds();
    // An event of no length would divide by zero: its image shows empty at once.
    for (double remaining = info.RemainingEventDuration.TotalSeconds(); remaining > 0 && total > 0; --remaining) {
        info.ProgressFillImage->SetFillAmount(static_cast<float>(remaining / total));
        co_await Seconds(1);
    }
    info.ProgressFillImage->SetFillAmount(0);
}

void ViewTimeTextControl::SetupAndStart(const SetupInfo& info) {
    _routine.Stop();
    _routine = info.RoutineHelper->StartRoutine(Refresh(info));
}

Routine ViewTimeTextControl::Refresh(SetupInfo info) {
    for (TimeSpan left = info.RemainingEventDuration; left > TimeSpan::Zero(); left -= TimeSpan::FromSeconds(1)) {
        info.ProgressText->SetText(WidgetUtils::FormatTimeSpan(left));
        co_await Seconds(1);
    }
    info.ProgressText->SetText(WidgetUtils::FormatTimeSpan(TimeSpan::Zero()));
}

void CountdownTimerView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("remainingTimeLabel", _remainingTimeLabel);
}

void CountdownTimerView::OnEnable() {
    if (_finishTime != DateTime()) Restart();
}

void CountdownTimerView::Restart() {
    _routine.Stop();
    // The view runs its own routine, which stops with its object; an object that is off could not run one, and it
    // starts again from `OnEnable`.
    if (GetSceneObject().ActiveInHierarchy()) _routine = StartRoutine(Tick());
}

// The trusted clock is what the application answers as its date and time; the framework reads it here, beneath
// the application.
Routine CountdownTimerView::Tick() {
    while (true) {
        const TimeSpan remaining = std::max(_finishTime - core::TrustedClock::UtcNow(), TimeSpan::Zero());
        _remainingTimeLabel->SetText(_formatter ? _formatter(remaining)
                                                : ToUpper(WidgetUtils::FormatTimeSpan(remaining)));
        co_await Seconds(1);
    }
}

CountdownTimerViewController::CountdownTimerViewController(const Ref<CountdownTimerView>& view, DateTime finishTime,
                                                           CountdownTimerView::Formatter customFormatter)
    : BaseViewController(view) {
    view->SetFinishTime(finishTime);
    view->SetFormatter(std::move(customFormatter));
}

void ProgressBarFill::Describe(Fields& fields) {
    fields("animationCurve", _animationCurve);
    fields.Required("slider", _slider);
    fields("numberOfLevels", _numberOfLevels);
    fields("animationCurveTime", _animationCurveTime);
}

void ProgressBarFill::OnCreate() {
    _setPoint = 0;
    _stepValue = LevelStep();
}

void ProgressBarFill::Step() {
    _controlTime = 0;
    _setPoint += _stepValue;
}

void ProgressBarFill::MoveToStep(int step) {
    _controlTime = 0;
    _setPoint = _stepValue * static_cast<float>(step);
    if (_setPoint < _slider->Value()) _slider->SetValue(_setPoint);
}

void ProgressBarFill::Reset() {
    _stepValue = LevelStep();
    _slider->SetValue(0);
    _setPoint = 0;
}

void ProgressBarFill::OnUpdate() {
    _controlTime += Time::DeltaTime();
    if (_slider->Value() >= _setPoint) return;
    _slider->SetValue(_setPoint - _stepValue * (1 - _animationCurve.Evaluate(_controlTime / _animationCurveTime)));
}

float ProgressBarFill::LevelStep() const {
    // A bar set up with no levels counts as one level, rather than steps of infinite size.
    return 1 / static_cast<float>(std::max(_numberOfLevels, 1));
}

}  // namespace karvex::ui
