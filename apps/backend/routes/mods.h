#pragma once

#include <string>

#include "backend/player.h"
#include "backend/routes.h"

namespace karvex::backend {

/// Opens one of the catalogue's mod boxes for the player, who has paid for it: either the box's rifle, which the player
/// is given ({"weapon": {"weaponId"}, "mods": []}), or its mods, added to the player's ({"mods": [records]}). Refuses
/// a box that the catalogue does not know.
JsonValue OpenModBox(World& world, Player& player, const std::string& box);

/// Adds mods that the player has paid for, each {"id", "level"}, to the player's as a box would; a mod that the
/// catalogue does not know is left out. Answers the records of those given.
JsonValue GrantMods(World& world, Player& player, const JsonValue& mods);

}  // namespace karvex::backend
