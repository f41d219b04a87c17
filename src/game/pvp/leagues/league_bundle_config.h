#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"

namespace karvex::pvp {

/// Which badge animation and sound of the content bundle belongs to each league, by the league's tier (Steel 0 to
/// GrandMaster 6). The names here are looked up in the bundle when a badge is played. It offers no lists of the
/// bundle's badge objects: they would always be empty, so nothing could call them, and the build's reach check refuses
/// a public function that nothing outside tests calls.
class LeagueBundleConfigData : public Asset {
public:
    static constexpr std::string_view BUNDLE_CONFIG_PATH = "Leagues/LeagueBundleConfig";
    static constexpr std::string_view LEAGUE_BADGES_BUNDLE_NAME = "LeagueBadgesBundle";

    void Describe(Fields& fields) override;

    /// The prefix followed by the league's base name ("Steel"), when the list names that animation; else empty.
    std::string GetAnimationName(std::string_view baseName) const;
    /// Empty for a tier outside the list.
    std::string GetAnimationName(int tier) const;
    std::string GetAnimationSound(int tier) const;

    std::string animationPrefix = "Badge_Animation_";
    std::vector<std::string> badgeAnimationNames;
    std::vector<std::string> badgeSoundNames;
};

}  // namespace karvex::pvp
