#pragma once

#include <span>
#include <string>
#include <utility>

namespace karvex {
class Fields;
}

namespace karvex::campaign {

class LevelData;

/// Withdraws missions from play by remote configuration.
namespace BannedLevels {

struct LevelBan {
    std::string Id;
    /// For a sequential level, the one win count at which it is banned.
    int RepetitionNumber = 0;

    /// As read from the configuration: a ban without a repetition number has 0.
    LevelBan() = default;
    LevelBan(std::string id, int repetitionNumber) : Id(std::move(id)), RepetitionNumber(repetitionNumber) {}
    /// A ban whose repetition number matches no win count.
    explicit LevelBan(std::string id) : LevelBan(std::move(id), -1) {}

    void Describe(Fields& fields);
};

/// A repetition, daily, time-event or world-tour level: a ban on it holds for one win count.
bool IsSequential(const LevelData& level);
/// Only the first ban with the level's id counts.
bool IsBannedOnList(const LevelData& level, std::span<const LevelBan> bans);
bool IsLevelBanned(const LevelData& level);
/// Answers whether the level is banned, after counting it as won so that the campaign moves past it.
bool CheckSkipLevel(LevelData& level);

}  // namespace BannedLevels
}  // namespace karvex::campaign
