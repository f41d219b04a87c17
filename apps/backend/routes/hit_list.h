#pragma once

#include <string>

#include "backend/routes.h"
#include "base/json.h"

namespace karvex::backend {

/// Grants a completed hit-list challenge once, answers its receipt and pushes the new list; null for an id that the
/// hit list did not give.
JsonValue ApplyHitListClaim(const Call& call, Player& player, const std::string& claimableId);

}  // namespace karvex::backend
