/*
 * Decides whether a level is withdrawn, by the global list first and then by the regional one
 * under Chinese compliance, and counts a withdrawn level as won.
 */
#include "game/campaign/model/banned_levels.h"
#include "framework/core/app/runtime_info.h"
#include "game/compliance/regional_rules.h"

#include <algorithm>

#include "base/fields.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"

namespace karvex::campaign {

namespace BannedLevels {

void LevelBan::Describe(Fields& fields) {
    fields("Id", Id);
    fields("RepetitionNumber", RepetitionNumber);
}

bool IsSequential(const LevelData& level) {
    return level.IsSequential();
}

bool IsBannedOnList(const LevelData& level, std::span<const LevelBan> bans) {
    const auto ban = std::ranges::find(bans, level.UniqueId(), &LevelBan::Id);
    // A sequential level banned at 3 is banned with exactly 3 wins and free again with 4; for
    // other levels the number is ignored.
    return ban != bans.end() && (!IsSequential(level) || ban->RepetitionNumber == level.NumberOfWins());
}

bool IsLevelBanned(const LevelData& level) {
    const bool global = IsBannedOnList(level, App::BannedLevels());
    if (global || !core::RuntimeInfo::IsChineseCompliant()) return global;
    return IsBannedOnList(level, compliance::ChinaBannedLevelsConfig::Get().Levels);
}

bool CheckSkipLevel(LevelData& level) {
    if (!IsLevelBanned(level)) return false;
    // A sequential level needs a win each time, to move its count off the banned number; another
    // level needs only its first.
    if (level.NumberOfWins() < 1 || IsSequential(level)) level.Win();
    App::SaveGame();
    return true;
}

}  // namespace BannedLevels
}  // namespace karvex::campaign
