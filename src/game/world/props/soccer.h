#pragma once

#include "framework/core/utils/number_utils.h"
#include "game/shooting/impacts/hitable.h"

namespace karvex::world {

/// A ball that hits knock away instead of damaging.
class SoccerBall : public shooting::Hitable {
public:
    void Describe(Fields& fields) override;
    void Takehit(double damage, Vector3 hitPoint, Vector3 hitNormal, Vector3 hitDirection) override;

private:
    /// The force of a hit.
    core::KarvexUtils::Range _speed;
};

/// Kicks away a ball that touches it.
class Goalie : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
    void KickBallAway(SoccerBall& ball) const;
};

/// Shows the HUD's goal banner, for action lists to call.
class GoalFeedbackInteractor : public Component {
public:
    void Describe(Fields& fields) override;
    void ShowGoal();
};

}  // namespace karvex::world
