#pragma once

#include <string>

namespace karvex::compliance {

/// Names of other players and of clans as the China-compliant edition may show them. This edition has no China name
/// policy, so every name comes back as it was given.
struct ChinaNameOverride {
    static std::string PlayerNameFromPublicId(const std::string& publicId, const std::string& defaultPlayerName);
    static std::string ClanNameFromClanId(const std::string& clanId, const std::string& defaultClanName);
};

}  // namespace karvex::compliance
