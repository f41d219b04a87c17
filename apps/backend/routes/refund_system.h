#pragma once

#include <cstdint>

namespace karvex::backend {

struct Player;

/// Where the game is told that a player's block status has changed; the push carries nothing.
inline constexpr const char* PlayerBlockStatusPushRoute = "metagame.refundSystem.playerBlockStatus";

/// Blocks the player over a refunded purchase until they hold that many more gems, or lifts the block (0).
void SetPlayerRefundBlock(Player& player, std::uint32_t gemsNecessaryToUnblock);

}  // namespace karvex::backend
