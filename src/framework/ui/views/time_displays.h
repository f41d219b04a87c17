#pragma once

#include <functional>
#include <utility>

#include "base/date_time.h"
#include "engine/math/curve.h"
#include "framework/ui/views/base_view_controller.h"
#include "framework/ui/views/component_view.h"

namespace karvex {
class Image;
class Label;
class ProgressBar;
}  // namespace karvex

namespace karvex::ui {

/// Empties an image over a duration, a step each second.
class ViewTimeFillControl {
public:
    struct SetupInfo {
        Ref<Component> RoutineHelper;
        Ref<Image> ProgressFillImage;
        TimeSpan TotalEventDuration;
        TimeSpan RemainingEventDuration;
    };

    struct UpdateInfo {
        TimeSpan TotalEventDuration;
        TimeSpan RemainingEventDuration;
    };

    /// The view that owns a control drops it when it goes; its count stops then rather than writing on an image
    /// that may have gone with it.
    ~ViewTimeFillControl() { _refreshFillImageRoutine.Stop(); }

    void SetupAndStart(const SetupInfo& info);
    /// Starts again from the new remaining time.
    void UpdateDurationAndReset(const UpdateInfo& info);

private:
    void StartRefresh();
    Routine RefreshFillImage();

    RoutineHandle _refreshFillImageRoutine;
    Ref<Component> _routineHelper;
    TimeSpan _totalEventDuration;
    TimeSpan _remainingEventDuration;
    Ref<Image> _progressFillImage;
};

/// Counts a time down in a label, a step each second.
class ViewTimeTextControl {
public:
    struct SetupInfo {
        Ref<Component> RoutineHelper;
        Ref<Label> ProgressText;
        TimeSpan RemainingEventDuration;
    };

    /// Likewise stops its count with it.
    ~ViewTimeTextControl() { _refreshFillImageRoutine.Stop(); }

    void SetupAndStart(const SetupInfo& info);

private:
    Routine RefreshText();

    RoutineHandle _refreshFillImageRoutine;
    Ref<Component> _routineHelper;
    TimeSpan _remainingEventDuration;
    Ref<Label> _progressText;
};

/// Shows the time left until a moment, by the trusted clock.
class CountdownTimerView : public ComponentView {
public:
    using Formatter = std::function<std::string(TimeSpan)>;

    void Describe(Fields& fields) override;

    void SetFinishTime(DateTime finishTime) { _finishTime = finishTime; }
    /// An empty one selects the default: the duration text upper-cased.
    void SetFormatter(Formatter formatter);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { StopUpdate(); }
    void OnShow() override;
    void OnDismiss() override;

private:
    static std::string DefaultFormatter(TimeSpan span);
    void StartUpdate();
    void StopUpdate();
    Routine UpdateRemainingTime();

    Ref<Label> _remainingTimeLabel;
    DateTime _finishTime;
    RoutineHandle _routine;
    Formatter _formatter;
};

/// Presents a countdown.
class CountdownTimerViewController : public BaseViewController<CountdownTimerView> {
public:
    CountdownTimerViewController(const Ref<CountdownTimerView>& view, DateTime finishTime,
                                 CountdownTimerView::Formatter customFormatter = {});

    void SetFinishTime(DateTime finishTime) { _view->SetFinishTime(finishTime); }
};

/// Moves a bar up a level at a time, along a curve.
class ProgressBarFill : public Component {
public:
    void Describe(Fields& fields) override;

    void Step();
    /// Backwards it jumps.
    void MoveToStep(int step);
    /// Also takes up a changed number of levels.
    void Reset();

private:
    void OnCreate() override;
    void OnUpdate() override;
    float LevelStep() const;

    Curve _animationCurve = Curve::EaseInOut(0, 0, 1, 1);
    Ref<ProgressBar> _slider;
    int _numberOfLevels = 6;
    float _animationCurveTime = 1;
    float _stepValue = 0;
    float _setPoint = 0;
    float _controlTime = 0;
};

}  // namespace karvex::ui
