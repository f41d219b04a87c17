#pragma once

#include "base/ref.h"
#include "game/clans/game_countries.h"

namespace karvex::compliance {

/// The flag that stands for every country in the China-compliant edition.
struct ChinaCountryFlagPolicy {
    /// The PvP manager's flag of "CN"; null without the manager.
    static Ref<clans::FlagData> GetChinaFlag();
};

}  // namespace karvex::compliance
