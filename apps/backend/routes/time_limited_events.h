#pragma once

#include <string>

#include "base/json.h"

namespace karvex::backend {

class World;

/// The client key "TimeLimitedEvent" with the ends of every stage on the stand-in's clock: each event listed in
/// `content/backend/time_limited_events.json` runs its stages back to back, over and over from the epoch.
JsonValue TimeLimitedEventClientKey(World& world, const JsonValue& authored);
/// The rifle that the switched-on event makes the tournament's first prize; empty without one.
std::string TimeLimitedEventTournamentWeapon(World& world);

}  // namespace karvex::backend
