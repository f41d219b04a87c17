/*
 * Hands back the default name it is given, for players and clans alike, without reading the id.
 */
#include "game/compliance/china_name_override.h"

namespace karvex::compliance {

std::string ChinaNameOverride::PlayerNameFromPublicId(const std::string&, const std::string& defaultPlayerName) {
    return defaultPlayerName;
}

std::string ChinaNameOverride::ClanNameFromClanId(const std::string&, const std::string& defaultClanName) {
    return defaultClanName;
}

}  // namespace karvex::compliance
