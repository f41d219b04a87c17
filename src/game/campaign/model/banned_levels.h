#pragma once

#include <span>
#include <string>

namespace karvex {
class Fields;
}

namespace karvex::campaign {

class LevelData;

/// Withdraws a mission from play by remote configuration.
struct LevelBan {
    std::string Id;
    /// For a sequential level, the one win count at which it is banned.
    int RepetitionNumber = 0;

    void Describe(Fields& fields);
};

namespace BannedLevels {

/// Only the first ban with the level's id counts.
bool IsBannedOnList(const LevelData& level, std::span<const LevelBan> bans);
bool IsLevelBanned(const LevelData& level);
/// Answers whether the level is banned, after counting it as won so that the campaign moves past it.
bool CheckSkipLevel(LevelData& level);

}  // namespace BannedLevels
}  // namespace karvex::campaign
