/*
 * Turns hits on a ball into physics pushes. A goalie touched by the ball calls the same Takehit as
 * any other hit, so the force is worked out in one place, and the damage passed in plays no part.
 */
#include "game/world/props/soccer.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/world/current_mission.h"

namespace karvex::world {
namespace {

/// A hit lifts a ball that is below this height, and presses down one that is above it.
constexpr float LevelHeight = 6;
constexpr float LiftPerMetre = 0.05F;

}  // namespace

KARVEX_COMPONENT(SoccerBall);
KARVEX_COMPONENT(Goalie);
KARVEX_COMPONENT(GoalFeedbackInteractor);

void SoccerBall::Describe(Fields& fields) {
    Hitable::Describe(fields);
    fields("_speed", _speed);
}

void SoccerBall::Takehit(double, Vector3 hitPoint, Vector3 hitNormal, Vector3) {
    // At height 0 the lift is 0.3, at 10 it is -0.2. The sum is normalized below, so lift only
    // tilts the push and _speed alone sets its strength.
    const Vector3 lift = Vector3::Up * (LevelHeight - GetTransform().Position().y) * LiftPerMetre;
    GetComponent<Rigidbody>()->AddForceAtPosition((lift - hitNormal).Normalized() * _speed.RandomValue(), hitPoint);
}

void Goalie::OnCollisionEnter(const Collision& collision) {
    if (const Ref<SoccerBall> ball = collision.collider->GetComponent<SoccerBall>()) KickBallAway(*ball);
}

void Goalie::KickBallAway(SoccerBall& ball) const {
    ball.Takehit(0, GetTransform().Position(), GetTransform().Forward(), GetTransform().Forward());
}

void GoalFeedbackInteractor::Describe(Fields& fields) {
    fields.Method("ShowGoal", &GoalFeedbackInteractor::ShowGoal);
}

void GoalFeedbackInteractor::ShowGoal() {
    CurrentMission::ShowGoal();
}

}  // namespace karvex::world
