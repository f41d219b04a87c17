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

/// When one of the player's events runs, in Unix seconds, with its rules; none for an unknown event.
struct LiveEventWindow {
    std::int64_t start = 0;
    std::int64_t end = 0;
    JsonValue rules;
};
std::optional<LiveEventWindow> FindLiveEventWindow(World& world, Player& player, const std::string& eventId);
/// The ids of the stand-in's events, in the order of its list.
std::vector<std::string> LiveEventIds(World& world);
/// Whether the stand-in has an event of that id whose type contains the word.
bool IsLiveEventOfType(World& world, const std::string& eventId, std::string_view typeWord);

/// Adds points to the player's progress in the event, if it is running for the player.
void AddLiveEventProgress(World& world, Player& player, const std::string& eventId, std::int64_t points);

}  // namespace karvex::backend
