#pragma once

#include <string>
#include <string_view>

#include "game/liveevents/model/live_event.h"

namespace karvex::liveevents {

/// The texts of live events: an event may override any of them through its own key.
struct LiveEventsLocalization {
    /// "LiveEvent" + event key + key, else "LiveEvent" + key, else the key's own text.
    static std::string Get(std::string_view eventLocalizationKey, std::string_view key);
    static std::string LocalizePlayEligibility(std::string_view eventLocalizationKey,
                                               LiveEventPlayEligibility playEligibility);
    static std::string LocalizeWeaponCategory(weapons::Category category);
    static std::string LocalizeGameModes(PointProcessorFilter::LiveEventGameMode gameMode);
    /// The text without the toolkit's colour marks ("[rrggbb]", "[-]") and bold marks ("[b]", "[/b]"); every other
    /// mark, and the marked text itself, stays.
    static std::string WithoutColourAndBold(std::string_view text);
};

}  // namespace karvex::liveevents
