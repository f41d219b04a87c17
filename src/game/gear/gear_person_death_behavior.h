#pragma once

#include "engine/animation/animator_controller.h"

namespace karvex::gear {

/// Put on a person's death state: when the fall has played to its end, it tells the person, once, that the fall is
/// over ("OnFallEnded"), as a ragdoll does after its fall.
class GearPersonDeathBehavior : public StateBehaviour {
public:
    /// The engine's animator has one layer, so no layer index comes with the state.
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo) override;

    bool HasPlayerDied() const { return _hasPlayerDied; }

private:
    bool _hasPlayerDied = false;
};

}  // namespace karvex::gear
