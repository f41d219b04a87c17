#pragma once

#include <optional>

#include "game/clans/game_countries.h"

namespace karvex::compliance {

/// The flag that stands for every country in the China-compliant edition.
struct ChinaCountryFlagPolicy {
    /// The catalogue's flag of "CN"; none when the catalogue has no such country.
    static std::optional<clans::FlagData> GetChinaFlag();
};

}  // namespace karvex::compliance
