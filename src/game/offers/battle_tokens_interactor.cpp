/*
 * Answers from two collaborators' current state on each call, asking the gear manager first.
 */
#include "game/offers/battle_tokens_interactor.h"

#include "game/gear/gear_manager.h"
#include "game/remoteconfig/apple_test.h"

namespace karvex::offers {

bool BattleTokensInteractor::ShouldShow() const {
    return _gearManager.ShouldShow() || _appleTest.Enabled();
}

}  // namespace karvex::offers
