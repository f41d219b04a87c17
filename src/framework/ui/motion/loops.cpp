#include "framework/ui/motion/loops.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "engine/tween/transform_tweeners.h"
#include "engine/tween/transform_tweens.h"
#include "engine/widgets/image.h"

namespace karvex::ui {

KARVEX_COMPONENT(UIWidgetPulser);
KARVEX_COMPONENT(RandomShineTween);
KARVEX_COMPONENT(RandomAlphaTweenLoop);
KARVEX_COMPONENT(TweenPositionLooper);
KARVEX_COMPONENT(Fade);

void UIWidgetPulser::Describe(Fields& fields) {
    fields("scale", _scale);
    fields("startDelay", _startDelay);
    fields("upDuration", _upDuration);
    fields("midDelay", _midDelay);
    fields("downDuration", _downDuration);
    fields("upCurve", _upCurve);
    fields("downCurve", _downCurve);
}

void UIWidgetPulser::Initialize() {
    if (_hasBeenInitialized) return;
    _originalScale = GetTransform().LocalScale();
    _upScaler = AddScaler(_originalScale, _originalScale * _scale, _upDuration, _startDelay, _upCurve);
    _upScaler->SetOnFinished(this, [this] {
        _downScaler->ResetToBeginning();
        _downScaler->PlayForward();
    });
    _downScaler = AddScaler(_originalScale * _scale, _originalScale, _downDuration, _midDelay, _downCurve);
    _downScaler->SetOnFinished(this, [this] {
        _upScaler->ResetToBeginning();
        _upScaler->PlayForward();
    });
    _hasBeenInitialized = true;
}

Ref<TweenScale> UIWidgetPulser::AddScaler(Vector3 from, Vector3 to, float duration, float delay, const Curve& curve) {
    TweenScale& scaler = GetSceneObject().AddComponent<TweenScale>();
    scaler.SetEnabled(false);
    scaler.SetFrom(from);
    scaler.SetTo(to);
    scaler.SetDuration(duration);
    scaler.SetDelay(delay);
    scaler.SetCurve(curve);
    return Ref(&scaler);
}

void UIWidgetPulser::Play() {
    Initialize();
    _upScaler->ResetToBeginning();
    _upScaler->PlayForward();
}

void UIWidgetPulser::Stop() {
    if (!_hasBeenInitialized) return;
    _upScaler->SetEnabled(false);
    _downScaler->SetEnabled(false);
    GetTransform().SetLocalScale(_originalScale);
}

void RandomShineTween::Describe(Fields& fields) {
    fields("_shineInterval", _shineInterval);
    fields("_shineNumber", _shineNumber);
    fields("_shineSpacer", _shineSpacer);
    fields("_shineList", _shineList);
}

void RandomShineTween::OnEnable() {
    for (const Ref<Tweener>& shine : _shineList) {
        shine->ResetToBeginning();
        shine->SetDuration(_shineInterval * static_cast<float>(_shineNumber));
    }
    StopAllRoutines();
    StartRoutine(Shine());
}

Routine RandomShineTween::Shine() {
    std::vector<int> dark;
    while (!_shineList.empty()) {
        // The pick is among the sparkles that are not shining; with none of them, and with one too close to another
        // still shining, it picks again on the next frame.
        dark.clear();
        for (int index = 0; index < static_cast<int>(_shineList.size()); ++index) {
            if (!_shineList[index]->Enabled()) dark.push_back(index);
        }
        const bool isFree = !dark.empty();
        const int chosen = isFree ? dark[Random::Range(0, static_cast<int>(dark.size()))] : 0;
        const bool shines = isFree && !IsShiningNear(chosen);
        if (shines) _shineList[chosen]->Replay();
        co_await Seconds(shines ? _shineInterval : 0);
    }
}

bool RandomShineTween::IsShiningNear(int index) const {
    for (int other = 0; other < static_cast<int>(_shineList.size()); ++other) {
        if (std::abs(other - index) <= _shineSpacer && _shineList[other]->Enabled()) return true;
    }
    return false;
}

void RandomAlphaTweenLoop::Describe(Fields& fields) {
    fields("animationDuration", _animationDuration);
    fields("animationDelay", _animationDelay);
    fields("image", _image);
}

void RandomAlphaTweenLoop::OnCreate() {
    if (_image) _image->SetAlpha(0);
}

void RandomAlphaTweenLoop::OnStart() {
    if (!_image) return;
    const float interval = Random::Range(_animationDelay.x, _animationDelay.y);
    Tween blink = tween::FromTo(this, 0.0F, 1.0F, _animationDuration, [this](float alpha) { _image->SetAlpha(alpha); });
    _blinks = Sequence(this);
    _blinks.Append(blink.SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo))
        .AppendInterval(interval)
        .SetLoops(Tween::Forever)
        .RestartWith(GetSceneObject())
        .Pause();
    StartRoutine(PlayAfter(Random::Range(0.0F, interval)));
}

Routine RandomAlphaTweenLoop::PlayAfter(float seconds) {
    co_await Seconds(seconds);
    _blinks.Play();
}

void TweenPositionLooper::OnCreate() {
    _tweenPosition = GetComponent<TweenPosition>();
    if (!_tweenPosition) return;
    // The tweener plays only when the looper starts it, not by itself as its object appears.
    _tweenPosition->ResetToBeginning();
    _tweenPosition->SetStyle(PlayStyle::Once);
    _tweenPosition->SetEnabled(false);
}

void TweenPositionLooper::Describe(Fields& fields) {
    fields("_loopInterval", _loopInterval);
    fields.Method(LoopTweenMethod, &TweenPositionLooper::LoopTween);
}

// A run starts at once and then every duration plus interval, both read as the looper is switched on, on a fixed
// beat that frame lengths do not push back; switching the looper off stops the next runs, not the one under way.
// An object without a position tweener schedules nothing, rather than failing at each run.
void TweenPositionLooper::OnEnable() {
    if (_tweenPosition) InvokeRepeating(LoopTweenMethod, 0, _tweenPosition->Duration() + _loopInterval);
}

void TweenPositionLooper::LoopTween() {
    _tweenPosition->Replay();
}

void Fade::Describe(Fields& fields) {
    fields("fadeStart", _fadeStart);
    fields("fadeEnd", _fadeEnd);
    fields("seconds", _seconds);
    fields("disableAfterFinish", _disableAfterFinish);
}

void Fade::OnStart() {
    _img = GetComponent<Image>();
    _currFade = _fadeStart;
}

// On an object without an image it only runs out its time and switches off, rather than failing at every frame.
void Fade::OnUpdate() {
    _currFade = Lerp(_fadeStart, _fadeEnd, InverseLerp(0, _seconds, _elapsedTime));
    if (_img) _img->SetAlpha(_currFade);
    _elapsedTime += Time::DeltaTime();
    if (_elapsedTime < _seconds) return;
    SetEnabled(false);
    if (_disableAfterFinish) GetSceneObject().SetActive(false);
}

}  // namespace karvex::ui
