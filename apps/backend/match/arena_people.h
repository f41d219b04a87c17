#pragma once

#include <cstdint>
#include <string>

#include "backend/match/arena_match.h"
#include "backend/player.h"
#include "backend/world.h"

namespace karvex::backend {

/// A player of the game as the match server fights him, with what he searched with.
/// `bulletRules` is the special bullets' configuration, by id.
ArenaFighter PersonFighter(const Player& player, const JsonValue& searchArgs, const JsonValue& bulletRules);

/// An opponent for a player whose rank points are given, played by the match server: of the world's other players
/// drawn, the one whose rank is nearest; one of a fixed cast when the world has nobody else. The same for the same
/// draw.
ArenaFighter BotFighter(World& world, int playerRankPoints, std::uint32_t draw);

/// The name of the squad of which the player is a member; empty without one.
std::string ClanNameOf(World& world, const std::string& userId);

}  // namespace karvex::backend
