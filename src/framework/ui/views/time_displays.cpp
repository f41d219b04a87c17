#include "framework/ui/views/time_displays.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/text/widget_utils.h"

namespace karvex::ui {

KARVEX_COMPONENT(CountdownTimerView);
KARVEX_COMPONENT(ProgressBarFill);

void ViewTimeFillControl::SetupAndStart(const SetupInfo& info) {
    _routineHelper = info.RoutineHelper;
    _progressFillImage = info.ProgressFillImage;
    _totalEventDuration = info.TotalEventDuration;
    _remainingEventDuration = info.RemainingEventDuration;
    StartRefresh();
}

void ViewTimeFillControl::UpdateDurationAndReset(const UpdateInfo& info) {
    _totalEventDuration = info.TotalEventDuration;
    _remainingEventDuration = info.RemainingEventDuration;
    StartRefresh();
}

void ViewTimeFillControl::StartRefresh() {
    _refreshFillImageRoutine.Stop();
    _refreshFillImageRoutine = _routineHelper->StartRoutine(RefreshFillImage());
}

Routine ViewTimeFillControl::RefreshFillImage() {
    const double total = _totalEventDuration.TotalSeconds();
    double remaining = _remainingEventDuration.TotalSeconds();
    // An event of no length would divide by zero: its image shows empty at once.
    while (remaining > 0 && total > 0) {
        _progressFillImage->SetFillAmount(static_cast<float>(remaining / total));
        remaining -= 1;
        co_await Seconds(1);
    }
    _progressFillImage->SetFillAmount(0);
}

void ViewTimeTextControl::SetupAndStart(const SetupInfo& info) {
    _routineHelper = info.RoutineHelper;
    _progressText = info.ProgressText;
    _remainingEventDuration = info.RemainingEventDuration;
    _refreshFillImageRoutine.Stop();
    _refreshFillImageRoutine = _routineHelper->StartRoutine(RefreshText());
}

Routine ViewTimeTextControl::RefreshText() {
    TimeSpan remaining = _remainingEventDuration;
    while (remaining > TimeSpan::Zero()) {
        _progressText->SetText(WidgetUtils::FormatTimeSpan(remaining));
        remaining -= TimeSpan::FromSeconds(1);
        co_await Seconds(1);
    }
    _progressText->SetText(WidgetUtils::FormatTimeSpan(TimeSpan::Zero()));
}

void CountdownTimerView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("remainingTimeLabel", _remainingTimeLabel);
}

std::string CountdownTimerView::DefaultFormatter(TimeSpan span) {
    return ToUpper(WidgetUtils::FormatTimeSpan(span));
}

void CountdownTimerView::SetFormatter(Formatter formatter) {
    _formatter = formatter ? std::move(formatter) : Formatter(&DefaultFormatter);
}

void CountdownTimerView::OnCreate() {
    ComponentView::OnCreate();
    if (!_formatter) _formatter = &DefaultFormatter;
}

void CountdownTimerView::OnEnable() {
    if (_finishTime != DateTime() && !_routine) StartUpdate();
}

void CountdownTimerView::OnShow() {
    ComponentView::OnShow();
    StartUpdate();
}

void CountdownTimerView::OnDismiss() {
    ComponentView::OnDismiss();
    StopUpdate();
}

void CountdownTimerView::StartUpdate() {
    // Showing activates the object first, and enabling has started the routine already: one routine is kept, never
    // two counting side by side.
    if (_routine) _routine.Stop();
    // The view runs its own routine, which stops with its object; an object that is off could not run one, and it
    // starts from `OnEnable` when it comes on.
    if (GetSceneObject().ActiveInHierarchy()) _routine = StartRoutine(UpdateRemainingTime());
}

void CountdownTimerView::StopUpdate() {
    core::RoutineHelper::Shared().StopRoutine(_routine);
}

// The trusted clock is what the application answers as its date and time; the framework reads it here, beneath
// the application.
Routine CountdownTimerView::UpdateRemainingTime() {
    while (true) {
        const TimeSpan remaining = std::max(_finishTime - core::TrustedClock::UtcNow(), TimeSpan::Zero());
        _remainingTimeLabel->SetText(_formatter(remaining));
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
