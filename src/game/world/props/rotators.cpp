/*
 * Turns objects each frame in steps scaled by the frame time: one eases towards the player, while
 * the others spin at set rates, either rotating the transform directly or writing out angles they
 * keep themselves.
 */
#include "game/world/props/rotators.h"

#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "game/world/current_mission.h"

namespace karvex::world {

KARVEX_COMPONENT(TurnToPlayer);
KARVEX_COMPONENT(DirectionSpeedRotator);
KARVEX_COMPONENT(TurnHelices);

void TurnToPlayer::Describe(Fields& fields) {
    fields("_turnSpeed", _turnSpeed);
    fields.Method("SetSpeed", &TurnToPlayer::SetSpeed);
}

void TurnToPlayer::OnUpdate() {
    const Ref<Transform> player = CurrentMission::Player();
    if (!player) return;
    const Quaternion facing = Quaternion::LookRotation(player->Position() - GetTransform().Position());
    // Covers a share of the remaining turn, so it slows as it closes in: speed 2 over 0.02 seconds
    // covers 4 percent.
    GetTransform().SetRotation(Quaternion::Slerp(GetTransform().Rotation(), facing, _turnSpeed * Time::DeltaTime()));
}

void DirectionSpeedRotator::Describe(Fields& fields) {
    fields("direction", direction);
    fields("speed", speed);
}

void DirectionSpeedRotator::OnUpdate() {
    GetTransform().Rotate(direction * speed * Time::DeltaTime() * 100);
}

void TurnHelices::Describe(Fields& fields) {
    fields("_xRotation", _xRotation);
    fields("_yRotation", _yRotation);
    fields("_zRotation", _zRotation);
}

void TurnHelices::OnStart() {
    _angles = GetTransform().LocalEulerAngles();
}

void TurnHelices::OnUpdate() {
    const Vector3 rates{_xRotation, _yRotation, _zRotation};
    // Wrapping keeps the sums small however long it spins: 350 plus 20 becomes 10.
    for (int axis = 0; axis < 3; ++axis) _angles[axis] = Repeat(_angles[axis] + rates[axis] * Time::DeltaTime(), 360);
    GetTransform().SetLocalEulerAngles(_angles);
}

}  // namespace karvex::world
