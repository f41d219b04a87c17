/*
 * Switches a row of lights each frame from a curve read over running time, and plays a model's
 * sound on start and on enable if the screen and audio setting allow it at that moment.
 */
#include "game/weapons/views/model_effects.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/time.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"

namespace karvex::weapons {

KARVEX_COMPONENT(ChristmasWeaponAnimation);
KARVEX_COMPONENT(DragonRoarPlaySoundEffect);

void ChristmasWeaponAnimation::Describe(Fields& fields) {
    fields("_lights", _lights);
    fields("_animation", _animation);
}

void ChristmasWeaponAnimation::OnUpdate() {
    // The timer is not reset, so whether the pattern repeats depends on how the curve treats times
    // past its end.
    _timer += Time::DeltaTime();
    const float value = _animation.Evaluate(_timer);
    const bool alternates = value > 1 || value < 0;
    _pct = value * static_cast<float>(_lights.size());
    for (std::size_t index = 0; index < _lights.size(); ++index) {
        const bool isOdd = index % 2 == 1;
        // With four lights, 0.5 gives 2 and lights indices 0 and 1; 1.2 lights 1 and 3, -0.2
        // lights 0 and 2.
        _lights[index]->SetActive(alternates ? isOdd == (value > 1) : _pct > static_cast<float>(index));
    }
}

void DragonRoarPlaySoundEffect::Describe(Fields& fields) {
    fields.Required("AudioSource", _audioSource);
    fields("MenusUiControl", _menusUiControl);
}

void DragonRoarPlaySoundEffect::OnStart() {
    // A try from OnEnable is silent while this is unset, hence another after the lookup.
    if (!_menusUiControl) _menusUiControl = menus::MenusUiControl::Find();
    TryToPlaySoundEffect();
}

void DragonRoarPlaySoundEffect::TryToPlaySoundEffect() {
    if (_menusUiControl && _menusUiControl->CurrentScreenType() == menus::MenusScreen::Arsenal && App::AudioEnabled())
        _audioSource->Play();
}

void DragonRoarPlaySoundEffect::OnDisable() {
    _audioSource->Stop();
}

}  // namespace karvex::weapons
