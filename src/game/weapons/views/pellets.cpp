/*
 * Scatters copies of a pellet around this object, then, once enabled and after a delay, pushes
 * them and the original outward from their local origins every frame.
 */
#include "game/weapons/views/pellets.h"

#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace karvex::weapons {

KARVEX_COMPONENT(Pellets);

void Pellets::Describe(Fields& fields) {
    fields.Required("_pellet", _pellet);
    fields("_quantity", _quantity);
    fields("_expandSpeed", _expandSpeed);
    fields("_startRadius", _startRadius);
    fields("_startDelay", _startDelay);
}

void Pellets::OnStart() {
    _pellets.emplace_back(&_pellet->GetTransform());
    // The original is already listed, so a quantity of 2.5 makes three copies and four moving
    // pellets.
    for (int copies = 0; static_cast<float>(copies) < _quantity; ++copies) {
        Transform& copy = Instantiate(_pellet, GetTransform())->GetTransform();
        copy.SetLocalRotation(Quaternion::Identity);
        _pellets.emplace_back(&copy);
        copy.SetLocalPosition(Random::InsideUnitSphere() * _startRadius);
    }
}

void Pellets::OnUpdate() {
    if (!_running) return;
    // Time counts only while running, so the delay starts at Enable, not at spawn.
    _timer += Time::DeltaTime();
    if (_timer < _startDelay) return;
    for (const Ref<Transform>& pellet : _pellets) {
        const Vector3 position = pellet->LocalPosition();
        // A pellet at the very centre has no way out, so it stays, and no speed is drawn for it.
        if (position.LengthSquared() < 1e-10F) continue;
        // The speed is drawn anew for each pellet every frame: directions hold while the pace
        // varies.
        pellet->SetLocalPosition(position + position.Normalized() * _expandSpeed.RandomValue() * Time::DeltaTime());
    }
}

}  // namespace karvex::weapons
