#include "game/compliance/china_country_flag_policy.h"

namespace karvex::compliance {

std::optional<clans::FlagData> ChinaCountryFlagPolicy::GetChinaFlag() {
    return clans::GameCountries::CatalogueFlag("CN");
}

}  // namespace karvex::compliance
