/*
 * Answers which badge animation and sound a league has by looking its tier up in the two name
 * lists that Describe exposes, with an empty string standing for no such badge.
 */
#include "game/pvp/leagues/league_bundle_config.h"

#include <algorithm>

#include "base/fields.h"

namespace karvex::pvp {

KARVEX_ASSET(LeagueBundleConfigData);

namespace {

// Both tier lookups end here, so a negative tier or one past a short list reads as empty instead
// of indexing out of range.
std::string At(const std::vector<std::string>& names, int tier) {
    return tier >= 0 && tier < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(tier)] : std::string();
}

}  // namespace

void LeagueBundleConfigData::Describe(Fields& fields) {
    fields("animationPrefix", animationPrefix);
    fields("badgeAnimationNames", badgeAnimationNames);
    fields("badgeSoundNames", badgeSoundNames);
}

std::string LeagueBundleConfigData::GetAnimationName(std::string_view baseName) const {
    std::string name = animationPrefix + std::string(baseName);
    return std::ranges::find(badgeAnimationNames, name) != badgeAnimationNames.end() ? name : std::string();
}

std::string LeagueBundleConfigData::GetAnimationName(int tier) const {
    return At(badgeAnimationNames, tier);
}

std::string LeagueBundleConfigData::GetAnimationSound(int tier) const {
    return At(badgeSoundNames, tier);
}

}  // namespace karvex::pvp
