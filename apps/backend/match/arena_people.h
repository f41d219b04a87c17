#pragma once

#include <cstdint>
#include <string>

#include "backend/match/arena_match.h"
#include "backend/player.h"

namespace karvex::backend {

/// A player of the game as the match server fights him, with what he searched with.
/// `bulletRules` is the special bullets' configuration, by id.
ArenaFighter PersonFighter(const Player& player, const JsonValue& searchArgs, const JsonValue& bulletRules);

/// An opponent for a player whose rank points are given, played by the match server: one of a fixed cast, the same
/// for the same draw, with a rank near the player's.
ArenaFighter BotFighter(int playerRankPoints, std::uint32_t draw);

}  // namespace karvex::backend
