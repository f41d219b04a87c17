#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/analytics/parameters.h"
#include "game/analytics/reported_types.h"

// What the facade's events read from the running game.

namespace karvex::analytics {

/// Subscribes to the present application, profile and store, in place of those before a restart.
void FollowCurrentGame();

/// The level of the last change of a region's selected level in this App; null until then.
const campaign::LevelData* LastLevel();
/// The player's energy, as the profile last reported it.
int PlayerEnergy();
const campaign::LevelData* SelectedLevel();
bool IsConnectedToGameServer();
/// The player's balance of "Soft", "Hard", "Pvp" or a server-held currency; empty without a profile.
std::optional<std::int64_t> CurrencyBalance(std::string_view currencyType);
std::vector<std::string> GenericCurrencyTypes();
/// What the player lacks to buy the weapon; negative when it is affordable.
std::int64_t MoneyNeededFor(const weapons::WeaponData& offer);
/// Adds "Discount", "ItemBought" and "Energy".
void AddStoreItemDetails(Parameters& parameters, const store::IBuyable& item);

}  // namespace karvex::analytics
