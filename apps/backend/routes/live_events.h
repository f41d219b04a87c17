#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/routes.h"

namespace karvex::backend {

/// Grants the live-events reward of that claim id once, and answers its receipt; null when the id names no reward of
/// a live event. Refuses a reward that has been claimed, or that the player has not reached.
JsonValue ApplyLiveEventClaim(World& world, Player& player, const std::string& claimableId);

/// When a running of one of the player's events runs, in Unix seconds, with its rules (their "id" the running's); none
/// for an unknown event or a running not yet announced.
struct LiveEventWindow {
    std::int64_t start = 0;
    std::int64_t end = 0;
    JsonValue rules;
};
std::optional<LiveEventWindow> FindLiveEventWindow(World& world, Player& player, const std::string& eventId);
/// The ids of the runnings of the stand-in's events that the player's list shows now, in the order of its list.
std::vector<std::string> LiveEventIds(World& world, Player& player);
/// Whether the stand-in has an event, or a running of one, of that id whose type contains the word.
bool IsLiveEventOfType(World& world, const std::string& eventId, std::string_view typeWord);

/// Adds points to the player's progress in that running of an event, if it is running for the player.
void AddLiveEventProgress(World& world, Player& player, const std::string& eventId, std::int64_t points);

}  // namespace karvex::backend
