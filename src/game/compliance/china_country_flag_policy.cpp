/*
 * Asks the game's country table for a single fixed code.
 */
#include "game/compliance/china_country_flag_policy.h"

namespace karvex::compliance {

Ref<clans::FlagData> ChinaCountryFlagPolicy::GetChinaFlag() {
    return clans::GameCountries::GetFlagByCountryCode("CN");
}

}  // namespace karvex::compliance
