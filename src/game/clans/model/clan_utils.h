#pragma once

#include <string>

#include "game/clans/model/clan_records.h"

namespace karvex::clans {

/// Role arithmetic and role names.
struct ClanUtils {
    /// One role up; `Owner` stays.
    static ClanRoles GetPromotion(ClanRoles role);
    /// One role down; `None` stays.
    static ClanRoles GetDemotion(ClanRoles role);
    /// The text of "ClanRoles" followed by the role's name.
    static std::string GetLocalizedRole(ClanRoles role);
};

}  // namespace karvex::clans
