#include "framework/core/scene/screen_overlay.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "framework/core/utils/wait_utils.h"

namespace karvex::core {

KARVEX_COMPONENT(ScreenOverlay);

void ScreenOverlay::Describe(Fields& fields) {
    fields.Required("_fadeToBlackClip", _fadeToBlackClip);
    fields.Required("_fadeFromBlackClip", _fadeFromBlackClip);
    fields.Required("_inputBlocker", _inputBlocker);
    fields.Required("_animation", _animation);
    fields.Required("_texture", _texture);
    fields("color", _color);
    fields.Method("SetColor", &ScreenOverlay::SetColor);
}

void ScreenOverlay::OnCreate() {
    SetColor(_color);
    SetInputBlockerEnabled(false);
}

RoutineHandle ScreenOverlay::FadeToBlack(float delay) {
    _isFading = true;
    SetInputBlockerEnabled(true);
    return StartRoutine(PlayMonitor(_fadeToBlackClip, delay));
}

RoutineHandle ScreenOverlay::FadeFromBlack(float delay) {
    _isFading = true;
    SetInputBlockerEnabled(false);
    return StartRoutine(PlayMonitor(_fadeFromBlackClip, delay));
}

Color ScreenOverlay::GetColor() const {
    return _texture->GetColor();
}

void ScreenOverlay::SetColor(Color color) {
    _color = color;
    _texture->SetColor(color);
    _texture->SetEnabled(!Approximately(color.a, 0));
}

void ScreenOverlay::SetInputBlockerEnabled(bool enabled) {
    _inputBlocker->SetEnabled(enabled);
}

Routine ScreenOverlay::PlayMonitor(Ref<AnimationClip> clip, float delay) {
    co_await KarvexUtils::WaitForSecondsNoTimeScale(delay);
    _animation->Play(clip->Name());
    ClipState& state = *_animation->State(clip->Name());
    state.speed = 0;
    const double startTime = Time::RealtimeSinceStartupAsDouble();
    for (float time = 0; time < state.Length();) {
        time = static_cast<float>(Time::RealtimeSinceStartupAsDouble() - startTime);
        state.time = time;
        co_await NextFrame();
    }
    // A later fade has taken the player over, and must get to its own end.
    if (!state.isPlaying && _animation->IsPlaying()) co_return;
    state.time = state.Length();
    _animation->Sample();
    _animation->Stop();
    _isFading = false;
}

}  // namespace karvex::core
