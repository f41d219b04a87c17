#pragma once

#include "backend/world.h"
#include "base/json.h"

namespace karvex::backend {

/// Adds experience to the player's current battle pass and answers the body of the push "xpAdded"
/// ("metagame.battlePassHandler.xpAdded") that tells the game; null while the battle pass is off.
JsonValue AddBattlePassXp(World& world, Player& player, int xp);

}  // namespace karvex::backend
