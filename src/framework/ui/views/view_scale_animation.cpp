#include "framework/ui/views/view_scale_animation.h"

#include "engine/tween/transform_tweens.h"

namespace karvex::ui {

KARVEX_COMPONENT(ViewScaleAnimation);

void ViewScaleAnimation::ScaleAnimationStep::Describe(Fields& fields) {
    fields("name", name);
    fields.Required("Target", Target);
    fields("Duration", Duration);
    fields("From", From);
    fields("To", To);
    fields("Ease", Ease);
}

void ViewScaleAnimation::Describe(Fields& fields) {
    fields("description", _description);
    fields("steps", _steps);
    fields("OnComplete", _onComplete);
    fields.Method("Play", &ViewScaleAnimation::Play);
    fields.Method("Stop", &ViewScaleAnimation::Stop);
}

// The depth scale stays 1: touches are mapped into a widget through the inverse of its transform, which a depth
// scale of 0 would leave without one. Widgets are flat, so the depth scale shows nothing either way.
Sequence ViewScaleAnimation::GetSequence() {
    Sequence sequence(this);
    // A target destroyed since the steps were set (a row that its list let go) is passed over, rather than ending the
    // whole sequence, and the view's dismissal with it, at that step.
    const auto scaler = [](const Ref<Transform>& target) {
        return [target](Vector2 scale) {
            if (target) target->SetLocalScale({scale.x, scale.y, 1});
        };
    };
    // Zero-length tweens first, which all end at the very start: every target snaps to its start scale before any
    // grows.
    for (const ScaleAnimationStep& step : _steps) {
        sequence.Append(tween::FromTo(this, step.From, step.From, 0, scaler(step.Target)));
    }
    for (const ScaleAnimationStep& step : _steps) {
        sequence.Append(tween::FromTo(this, step.From, step.To, step.Duration, scaler(step.Target)).SetEase(step.Ease));
    }
    sequence.AppendCallback([this] {
        _onComplete.Invoke(*this);
        OnComplete();
    });
    sequence.SetRealTime().Pause();
    return sequence;
}

void ViewScaleAnimation::Play() {
    // Only the newest sequence runs: two at once would fight over the scales and both end the view.
    Stop();
    _sequence = GetSequence();
    _sequence.Play();
}

}  // namespace karvex::ui
