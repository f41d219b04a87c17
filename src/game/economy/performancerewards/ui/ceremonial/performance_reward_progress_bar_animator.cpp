#include "game/economy/performancerewards/ui/ceremonial/performance_reward_progress_bar_animator.h"

#include <algorithm>

#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "framework/ui/motion/tween_groups.h"

namespace karvex::economy {

KARVEX_COMPONENT(PerformanceRewardProgressBarAnimator);

namespace {

float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0F, 1.0F);
}

}  // namespace

void PerformanceRewardProgressBarAnimator::Describe(Fields& fields) {
    Component::Describe(fields);
    // The glow and the spark are left out where no camera draws the bar (see their field), and the bar fills and fades
    // without them; the background and the highlight tweens every layout has.
    fields("backgroundAlphaAnim", _backgroundAlphaAnim);
    fields("ratioDeform", _ratioDeform);
    fields.Required("progressBar", _progressBar);
    fields.Required("background", _background);
    fields("glowTip", _glowTip);
    fields("spark", _spark);
    fields.Required("barStart", _barStart);
    fields.Required("barEnd", _barEnd);
    fields.Required("playOnHighlight", _playOnHighlight);
}

Vector3 PerformanceRewardProgressBarAnimator::FillPosition(float t) const {
    return Vector3::Lerp(_barStart->Position(), _barEnd->Position(), t);
}

float PerformanceRewardProgressBarAnimator::TextureOffset() const {
    return _progressBar->UvRect().x;
}

float PerformanceRewardProgressBarAnimator::TintAlpha() const {
    return _progressBar->Alpha();
}

void PerformanceRewardProgressBarAnimator::SetTintAlpha(float alpha) {
    _progressBar->SetAlpha(alpha);
}

void PerformanceRewardProgressBarAnimator::SetBoundaries(float min, float max) {
    _currentMin = min;
    _currentMax = max;
    const Vector3 position = FillPosition(_ratioDeform.Evaluate(min));
    if (_glowTip) _glowTip->GetTransform().SetPosition(position);
    if (_spark) _spark->GetTransform().SetPosition(position);
    if (_glowTip) _glowTip->Play();
}

void PerformanceRewardProgressBarAnimator::Set(float ratio) {
    const float value = Lerp(_currentMin, _currentMax, ratio);
    const float deformed = _ratioDeform.Evaluate(value);
    const float t = std::clamp(deformed, 0.0F, 1.0F);
    Rect uv = _progressBar->UvRect();
    uv.x = EmptyOffset - EmptyOffset * t;
    _progressBar->SetUvRect(uv);
    if (_glowTip) _glowTip->GetTransform().SetPosition(FillPosition(t));
    if (ratio <= 0 && _spark) _spark->Play();
    if (deformed >= 1) StartRoutine(HighlightBar(0.4F));
}

Routine PerformanceRewardProgressBarAnimator::HighlightBar(float duration) {
    // The flash's spark plays where the highlight tweens are.
    if (_spark) {
        _spark->GetTransform().SetPosition(_playOnHighlight->GetTransform().Position());
        _spark->Play();
    }
    _playOnHighlight->PlayTweens(true);
    float timer = 0;
    const Color start = _progressBar->GetColor();
    // Each step shows on the frame it is made, the first one on the frame that starts the flash.
    while (timer < duration) {
        timer += Time::DeltaTime();
        const float e = std::clamp(_backgroundAlphaAnim.Evaluate(std::min(1.0F, timer / duration)), 0.0F, 1.0F);
        _progressBar->SetColor({Lerp(start.r, 1, e), Lerp(start.g, 1, e), Lerp(start.b, 1, e), Lerp(start.a, 1, e)});
        co_await NextFrame();
    }
    _progressBar->SetColor(start);
}

void PerformanceRewardProgressBarAnimator::OnEnable() {
    StartRoutine(FadeInAnim(1));
}

Routine PerformanceRewardProgressBarAnimator::FadeInAnim(float duration) {
    float timer = 0;
    _background->GetSceneObject().SetActive(false);
    while (timer < duration) {
        timer += Time::DeltaTime();
        SetTintAlpha(std::min(1.0F, timer / duration));
        co_await NextFrame();
    }
    _background->GetSceneObject().SetActive(true);
}

Routine PerformanceRewardProgressBarAnimator::DismissAnim(float duration) {
    float timer = 0;
    if (_glowTip) _glowTip->Stop();
    _background->GetSceneObject().SetActive(false);
    // As the fade-in, the fade-out lowers the alpha already on the frame that starts it.
    while (timer < duration) {
        timer += Time::DeltaTime();
        SetTintAlpha(Lerp(TintAlpha(), 0, timer / duration));
        co_await NextFrame();
    }
    GetSceneObject().SetActive(false);
}

void PerformanceRewardProgressBarAnimator::Dismiss() {
    if (IsActiveAndEnabled()) StartRoutine(DismissAnim(1));
}

}  // namespace karvex::economy
