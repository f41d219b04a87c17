#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backend/routes.h"

namespace karvex::backend {

/// What the seasonal modes' routes share: each player's state kept per event under the mode's feature, the mode's
/// rules file, and the events that belong to it.
struct SeasonalMode {
    const char* feature;
    /// Under content/, e.g. "backend/halloween.json".
    const char* rulesFile;
    /// A word of the event type that marks the mode's events.
    const char* eventType;
    /// The refusal's text for an event that is not of the mode.
    const char* unknownEvent;

    JsonValue Rules(World& world) const;
    /// The event named by the request; refused unless it is an event of this mode.
    std::string EventIdOf(const Call& call) const;
    JsonValue StateOf(Player& player, const std::string& eventId) const;
    void SaveState(Player& player, const std::string& eventId, const JsonValue& state) const;
    /// Spends the energy of a match of the mode as it starts ("energyCost" of the mode's energy, by default the one of
    /// the mode's name), as the game spends its own copy, so that the energy stays spent through a relaunch.
    void SpendEnergy(World& world, Player& player) const;
    /// The keep-win-streak route: charges the next keep price in gems and gives the lost streak back.
    JsonValue KeepWinStreak(const Call& call) const;
};

/// The win streak's rules, shared by the modes' files.
int WinStreakTiers(const JsonValue& rules);
/// The longest streak that still counts.
int StreakCap(const JsonValue& rules);
float WinStreakMultiplier(const JsonValue& rules, int winStreak);
/// The index of the next keep-streak price, within the configured prices.
int CostIndex(const JsonValue& rules, const JsonValue& state);

/// The match report under the body's `field`; refused when it is not one, or holds more kills than a match can.
JsonValue MatchReportOf(const Call& call, std::string_view field);
/// The points of a kill's kind: the "scorePoints" of the first entry of `targets` whose `typeKey` names it, else 0.
int ScorePointsOf(const JsonValue& targets, std::string_view typeKey, const std::string& targetType);
/// A kill's headshot-streak multiplier: the one of its "headshotKillStreak" tier, 1 without a tier in the list.
float HeadshotStreakMultiplier(const std::vector<JsonValue>& multipliers, const JsonValue& kill);
/// Counts a finished match in the player's state: one match more, and the win streak grown to its cap, or lost (and
/// kept aside for the keep-streak purchase) when the player died.
void CountMatch(JsonValue& state, const JsonValue& rules, bool died);

}  // namespace karvex::backend
