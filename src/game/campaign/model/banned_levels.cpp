#include "game/campaign/model/banned_levels.h"
#include "framework/core/app/runtime_info.h"
#include "game/compliance/regional_rules.h"

#include <algorithm>

#include "base/fields.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/campaign/model/level_data.h"

namespace karvex::campaign {

void LevelBan::Describe(Fields& fields) {
    fields("Id", Id);
    fields("RepetitionNumber", RepetitionNumber);
}

namespace BannedLevels {

bool IsBannedOnList(const LevelData& level, std::span<const LevelBan> bans) {
    const auto ban = std::ranges::find(bans, level.UniqueId(), &LevelBan::Id);
    return ban != bans.end() && (!level.IsSequential() || ban->RepetitionNumber == level.NumberOfWins());
}

bool IsLevelBanned(const LevelData& level) {
    if (core::RuntimeInfo::IsChineseCompliant() &&
        IsBannedOnList(level, compliance::ChinaBannedLevelsConfig::Get().Levels)) {
        return true;
    }
    return IsBannedOnList(level, app::AppConfig::Get().BannedLevels);
}

bool CheckSkipLevel(LevelData& level) {
    if (!IsLevelBanned(level)) return false;
    if (level.NumberOfWins() < 1 || level.IsSequential()) level.Win();
    App::SaveGame();
    return true;
}

}  // namespace BannedLevels
}  // namespace karvex::campaign
