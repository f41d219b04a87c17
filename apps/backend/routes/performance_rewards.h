#pragma once

#include <string>

#include "backend/routes.h"

namespace karvex::backend {

/// A weapon bought with gems while its performance-reward offer runs ends the offer, and gives back the offer's
/// share of what was paid.
void OnWeaponBoughtForPerformanceReward(const Call& call, Player& player, const std::string& weaponId, int gemsPaid);

}  // namespace karvex::backend
