#pragma once

#include <string>

#include "backend/player.h"
#include "backend/routes.h"

namespace karvex::backend {

/// Opens one of the catalogue's mod boxes for the player, who has paid for it: either the box's rifle, which the player
/// is given ({"weapon": {"weaponId"}, "mods": []}), or its mods, added to the player's ({"mods": [records]}). Refuses
/// a box that the catalogue does not know.
JsonValue OpenModBox(World& world, Player& player, const std::string& box);

}  // namespace karvex::backend
