#pragma once

#include <string>

#include "backend/world.h"

namespace karvex::backend {

/// The player's energy of that type, recharged up to now by the rules of `content/backend/energies.json`.
/// Refuses the request for a type that has none.
Energy& CurrentEnergy(World& world, Player& player, const std::string& type);

}  // namespace karvex::backend
