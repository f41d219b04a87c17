/*
 * Keeps the live-events configuration in memory and as JSON text in the preferences. A read
 * prefers the value in memory, then the stored text, then fresh defaults; stored text that reads
 * well fills the memory, so later reads skip the preferences. Saving also rewrites the stored
 * text.
 */
#include "game/liveevents/config/live_events_config.h"

#include "base/fields.h"
#include "base/json.h"
#include "engine/device/preferences.h"

namespace karvex::liveevents {
namespace {

Global<LiveEventsConfig> defaults;

}  // namespace

Global<std::optional<LiveEventsConfig>> LiveEventsConfig::config;

void LiveEventsMapPin::Describe(Fields& fields) {
    fields("isEnabled", isEnabled);
    fields("isPinHintEnabled", isPinHintEnabled);
    fields("hoursToShowNextPinHint", hoursToShowNextPinHint);
}

void LiveEventsCampaignRequirements::Describe(Fields& fields) {
    fields("minRegion", minRegion);
    fields("minSpecOps", minSpecOps);
    fields("minPrimary", minPrimary);
}

const LiveEventsConfig& LiveEventsConfig::Get() {
    if (config.Get()) return *config.Get();
    return LoadFallbackFromCache();
}

const LiveEventsConfig& LiveEventsConfig::LoadFallbackFromCache() {
    if (Preferences::HasKey(key)) {
        if (auto cached = TryFromJsonText<LiveEventsConfig>(Preferences::GetString(key))) {
            config.Get() = std::move(*cached);
            return *config.Get();
        }
        // What does not read is of no use to the next start either.
        Preferences::DeleteKey(key);
    }
    // The defaults do not go into config, so a later Get looks in the preferences again instead of
    // settling on them.
    defaults.Get() = LiveEventsConfig();
    return defaults.Get();
}

void LiveEventsConfig::SaveConfig(const std::optional<LiveEventsConfig>& rc) {
    config.Get() = rc;
    // Saving none falls back to the stored text, which becomes current again and is written back.
    // With nothing stored, the defaults are written, so WasEverSet answers true afterwards.
    const LiveEventsConfig& saved = rc ? *config.Get() : LoadFallbackFromCache();
    Preferences::SetString(key, ToJsonText(saved));
}

bool LiveEventsConfig::WasEverSet() {
    return Preferences::HasKey(key);
}

// Requirements that are present win even with their own zeros: minPrimary is then 0, not 10.
LiveEventsCampaignRequirements LiveEventsConfig::GetValidRequirement() const {
    if (requirements) return *requirements;
    return {.minRegion = 1, .minSpecOps = 0, .minPrimary = 10};
}

void LiveEventsConfig::Describe(Fields& fields) {
    fields("isEnabled", isEnabled);
    fields("isUnlocked", isUnlocked);
    fields("isSinglePlayerGameplayDataTrackerEnabled", isSinglePlayerGameplayDataTrackerEnabled);
    fields("mapPin", mapPin).OmitNull();
    fields("requirements", requirements).OmitNull();
}

}  // namespace karvex::liveevents
