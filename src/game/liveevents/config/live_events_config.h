#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/global.h"

namespace karvex {
class Fields;
}

namespace karvex::liveevents {

struct LiveEventsMapPin {
    bool isEnabled = false;
    bool isPinHintEnabled = true;
    int hoursToShowNextPinHint = 24;

    void Describe(Fields& fields);
};

/// The campaign progress that the feature asks for.
struct LiveEventsCampaignRequirements {
    int minRegion = 0;
    int minSpecOps = 0;
    int minPrimary = 0;

    void Describe(Fields& fields);
};

/// The live-events configuration of the game server. The last one received is kept in the preferences, so that it
/// governs the next start until the server answers.
struct LiveEventsConfig {
    static constexpr std::string_view key = "RC::LiveEventsConfig::CacheFallback";
    /// The current configuration: none until the cache is read or the server answers.
    static Global<std::optional<LiveEventsConfig>> config;

    bool isEnabled = false;
    bool isUnlocked = false;
    bool isSinglePlayerGameplayDataTrackerEnabled = false;
    std::optional<LiveEventsMapPin> mapPin;
    std::optional<LiveEventsCampaignRequirements> requirements;

    /// The current configuration, else the cached one, else the defaults.
    static const LiveEventsConfig& Get();
    /// A cache that does not read is deleted, and the defaults are answered.
    static const LiveEventsConfig& LoadFallbackFromCache();
    static void SaveConfig(const std::optional<LiveEventsConfig>& rc);
    static bool WasEverSet();

    bool IsFeatureUnlocked() const { return isEnabled && isUnlocked; }
    /// Region 1, special operations 0 and primary missions 10 without requirements.
    LiveEventsCampaignRequirements GetValidRequirement() const;
    bool IsMapPinEnabled() const { return mapPin && mapPin->isEnabled; }
    bool IsMapPinHintEnabled() const { return IsMapPinEnabled() && mapPin->isPinHintEnabled; }
    /// Without a map pin, a pin's own default of 24 hours.
    int GetHoursToShowNextPinHint() const { return mapPin ? mapPin->hoursToShowNextPinHint : 24; }

    void Describe(Fields& fields);
};

}  // namespace karvex::liveevents
