#pragma once

#include <string>

#include "base/json.h"

namespace karvex::backend {

class World;

/// The game server's sections with the dates of each mania of "upgrademania" on the stand-in's clock: as
/// `content/backend/upgrademania.json` schedules them, from the moment the player's account was made.
JsonValue SectionsOnTheClock(World& world, const std::string& userId);

}  // namespace karvex::backend
