#include "game/gear/gear_person_death_behavior.h"

#include "engine/animation/animator.h"

namespace karvex::gear {

KARVEX_ASSET(GearPersonDeathBehavior);

void GearPersonDeathBehavior::OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo) {
    // A state that loops passes 1 again and again; the fall ends once.
    if (_hasPlayerDied || stateInfo.normalizedTime < 1) return;
    _hasPlayerDied = true;
    animator.SendMessageUpwards("OnFallEnded");
}

}  // namespace karvex::gear
