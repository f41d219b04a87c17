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

const campaign::LevelData* SelectedLevel();
bool IsConnectedToGameServer();
/// The player's balance of "Soft", "Hard", "Pvp" or a server-held currency; empty without a profile.
std::optional<std::int64_t> CurrencyBalance(std::string_view currencyType);
std::vector<std::string> GenericCurrencyTypes();
/// What the player lacks to buy the weapon; negative when it is affordable.
std::int64_t MoneyNeededFor(const weapons::WeaponData& offer);
/// Adds "Discount", "ItemBought" and "Energy".
void AddStoreItemDetails(Parameters& parameters, const store::IBuyable& item);

/// The letter of a repetition level by its number: "R" for 0, "M" for 1, "Neg" below 0, else the number itself.
std::string GetRepetitionPrefix(int number);

/// The analytics code of the time-limited event that plays this level; empty when no event does.
std::string TimeLimitedEventCode(const campaign::LevelData& level);
/// How often the player has played time-limited events, tournaments and PvP matches; 0 without the feature.
int TimeLimitedEventsPlayCount();
int TournamentsPlayCount();
int PvpPlayCount();
/// The part of the level's scenery asset name after its last "Scenery"; empty without a scenery.
std::string SceneryIndex(const campaign::LevelData& level);
/// The analytics key of the difficulty of the tournament's current mission; empty without one.
std::string TournamentCurrentDifficultyKey();

}  // namespace karvex::analytics
