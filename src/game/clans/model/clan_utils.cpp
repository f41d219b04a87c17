/*
 * Steps a role up or down by integer arithmetic, so the enumerators must stay consecutive and in
 * rising rank, with None lowest and Owner highest.
 */
#include "game/clans/model/clan_utils.h"

#include "framework/localization/localization.h"

namespace karvex::clans {

ClanRoles ClanUtils::GetPromotion(ClanRoles role) {
    return role == ClanRoles::Owner ? role : static_cast<ClanRoles>(static_cast<int>(role) + 1);
}

ClanRoles ClanUtils::GetDemotion(ClanRoles role) {
    return role == ClanRoles::None ? role : static_cast<ClanRoles>(static_cast<int>(role) - 1);
}

std::string ClanUtils::GetLocalizedRole(ClanRoles role) {
    return localization::Localization::Get("ClanRoles" + EnumName(role));
}

}  // namespace karvex::clans
