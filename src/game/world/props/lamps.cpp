/*
 * Blinks lamps on game time. One kind follows a curve and swaps its globe's material with the
 * light; the police kind starts on a random colour and then flips its lamps together at a fixed
 * interval.
 */
#include "game/world/props/lamps.h"

#include "engine/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/time.h"

namespace karvex::world {

KARVEX_COMPONENT(LampAnimation);
KARVEX_COMPONENT(PoliceCarLampAnimation);

void LampAnimation::Describe(Fields& fields) {
    fields("_lightCurve", _lightCurve);
    fields.Required("_globe", _globe);
    fields("_onMaterial", _onMaterial);
    fields("_offMaterial", _offMaterial);
    fields.Required("_light", _light);
}

void LampAnimation::OnUpdate() {
    // A globe destroyed with its glass counts as switched off, like one deactivated.
    if (!_globe || !_globe->GetSceneObject().ActiveSelf()) return SetEnabled(false);
    _timer += Time::DeltaTime();
    // The curve acts as a switch: 0.5 is already lit, 0.49 is dark.
    const bool isLit = _lightCurve.Evaluate(_timer) >= 0.5F;
    _light->SetActive(isLit);
    _globe->SetSharedMaterial(isLit ? _onMaterial : _offMaterial);
}

void PoliceCarLampAnimation::Describe(Fields& fields) {
    fields("_switchTime", _switchTime);
    fields.Required("_redLight", _redLight);
    fields.Required("_blueLight", _blueLight);
    fields("_redFillLight", _redFillLight);
    fields("_blueFillLight", _blueFillLight);
}

void PoliceCarLampAnimation::OnStart() {
    Show(Random::Value() < 0.5F);
    // A random head start keeps several cars from flashing in step.
    _timer = Random::Range(0.0F, 0.5F);
}

void PoliceCarLampAnimation::OnUpdate() {
    _timer += Time::DeltaTime();
    if (_timer <= _switchTime) return;
    // The overshoot is dropped: with a switch time of 0.5 and 0.2 second frames, the lamps flip
    // every 0.6 seconds.
    _timer = 0;
    for (const Ref<SceneObject>& lamp : {_redLight, _blueLight, _redFillLight, _blueFillLight}) {
        // Each lamp flips from its own state, so red and blue stay opposite only because Show set
        // them so.
        if (lamp) lamp->SetActive(!lamp->ActiveSelf());
    }
}

void PoliceCarLampAnimation::Show(bool red) {
    _redLight->SetActive(red);
    _blueLight->SetActive(!red);
    if (_redFillLight) _redFillLight->SetActive(red);
    if (_blueFillLight) _blueFillLight->SetActive(!red);
}

}  // namespace karvex::world
