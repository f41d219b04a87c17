#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/routes.h"

namespace karvex::backend {

/// The members of the player's squad in a squad event, best first with their places and war points; none without a
/// squad. In a squad war only a squad that signed up counts: the members of one that did not are listed as those whose
/// points do not count, which keeps them from playing the event.
std::optional<JsonValue> SquadContribution(World& world, const std::string& userId, bool squadWar);

/// The war points of the player's squad: its members' together; 0 without a squad.
std::int64_t SquadWarPoints(World& world, const std::string& userId);

}  // namespace karvex::backend
