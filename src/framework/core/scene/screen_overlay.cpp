#include "framework/core/scene/screen_overlay.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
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

// The screen's size in pixels, counted in the units of this engine's canvas, which scales pixels into units: the bare
// pixel count as a size would fall short of the screen's edges or run past them whenever the canvas scales.
void ScreenOverlay::OnStart() {
    if (const Ref<RectTransform> rect = _texture->GetComponent<RectTransform>())
        rect->SetSize(Canvas::ScreenSizeInUnits());
}

RoutineHandle ScreenOverlay::FadeToBlack(float delay) {
    _isFading = true;
    SetInputBlockerEnabled(true);
    return StartRoutine(PlayMonitor(_fadeToBlackClip->Name(), delay));
}

RoutineHandle ScreenOverlay::FadeFromBlack(float delay) {
    _isFading = true;
    SetInputBlockerEnabled(false);
    return StartRoutine(PlayMonitor(_fadeFromBlackClip->Name(), delay));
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

Routine ScreenOverlay::PlayMonitor(std::string name, float delay) {
    if (delay > 0) co_await KarvexUtils::WaitForSecondsNoTimeScale(delay);
    _animation->Play(name);
    ClipState& state = *_animation->State(name);
    state.speed = 0;
    const double startTime = Time::RealtimeSinceStartupAsDouble();
    while (state.time < state.Length()) {
        state.time = static_cast<float>(Time::RealtimeSinceStartupAsDouble() - startTime);
        co_await NextFrame();
    }
    // A later fade has taken the player over, and must get to its own end.
    if (!state.isPlaying && _animation->IsPlaying()) co_return;
    state.time = state.Length();
    // Stopping the player applies nothing, so the clip's last values are applied first: the overlay ends wholly dark or
    // wholly clear rather than at the last frame's values.
    _animation->Sample();
    _animation->Stop();
    _isFading = false;
}

}  // namespace karvex::core
