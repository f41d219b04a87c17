#pragma once

#include <string>

#include "base/json.h"

namespace karvex::backend {

class World;

/// The game server's sections with their dates on the stand-in's clock: each mania of "upgrademania" as
/// `content/backend/upgrademania.json` schedules them, from the moment the player's account was made, and each season
/// of "temporaryBoostsConfig" marked "yearly" in its round of this year, or of the next once it has ended.
JsonValue SectionsOnTheClock(World& world, const std::string& userId);

}  // namespace karvex::backend
