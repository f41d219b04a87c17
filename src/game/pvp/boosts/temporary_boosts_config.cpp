/*
 * Finds seasonal patterns and decals by id in two configured lists, then answers from the entry
 * found whether its season runs and when it ends. The date checks read the time from TrustedClock
 * at each call, so an answer can change without a new configuration. Prices take another path: the
 * sync class pushes them into the gear manager's boosts.
 */
#include "game/pvp/boosts/temporary_boosts_config.h"

#include <algorithm>

#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"

namespace karvex::pvp {

namespace {

// With duplicate ids the first entry wins. The pointer leads into the list itself, so it must not
// outlive a change to that list.
const SeasonalTemporaryBoost* FindIn(const std::vector<SeasonalTemporaryBoost>& list, std::string_view id) {
    const auto found = std::ranges::find(list, id, &SeasonalTemporaryBoost::id);
    return found == list.end() ? nullptr : &*found;
}

bool InDates(const SeasonalTemporaryBoost* entry, TimeSpan extraTime) {
    return entry && entry->IsInDates(core::TrustedClock::UtcNow(), extraTime);
}

}  // namespace

void SeasonalTemporaryBoost::Describe(Fields& fields) {
    fields("id", id);
    fields("cost", cost);
    fields("startDate", startDate);
    fields("endDate", endDate);
}

// With an end of 10:00 and two extra hours, 12:00 exactly still counts and any later moment does
// not. All sides are converted to UTC before they are compared.
bool SeasonalTemporaryBoost::IsInDates(DateTime now, TimeSpan extraTime) const {
    return startDate.ToUniversalTime() <= now.ToUniversalTime() &&
           now.ToUniversalTime() <= endDate.ToUniversalTime() + extraTime;
}

void TemporaryBoostsConfig::Describe(Fields& fields) {
    fields("seasonalPatterns", SeasonalPatterns);
    fields("seasonalDecals", SeasonalDecals);
}

bool TemporaryBoostsConfig::CanTemporaryBoostBeShown(std::string_view temporaryBoostId, TimeSpan extraTime) const {
    return IsPatternInDatesToBeSeasonal(temporaryBoostId, extraTime) ||
           IsDecalInDatesToBeSeasonal(temporaryBoostId, extraTime);
}

bool TemporaryBoostsConfig::IsPatternInDatesToBeSeasonal(std::string_view temporaryBoostId, TimeSpan extraTime) const {
    return InDates(FindIn(SeasonalPatterns, temporaryBoostId), extraTime);
}

bool TemporaryBoostsConfig::IsDecalInDatesToBeSeasonal(std::string_view temporaryBoostId, TimeSpan extraTime) const {
    return InDates(FindIn(SeasonalDecals, temporaryBoostId), extraTime);
}

const SeasonalTemporaryBoost* TemporaryBoostsConfig::FindSeasonal(std::string_view temporaryBoostId) const {
    if (const SeasonalTemporaryBoost* decal = FindIn(SeasonalDecals, temporaryBoostId)) return decal;
    return FindIn(SeasonalPatterns, temporaryBoostId);
}

DateTime TemporaryBoostsConfig::GetTemporaryBoostEndDate(std::string_view temporaryBoostId) const {
    const SeasonalTemporaryBoost* entry = FindSeasonal(temporaryBoostId);
    return entry ? entry->endDate : DateTime::MinValue();
}

void TemporaryBoostsConfigSync::OnBackendRemoteConfigChange() {
    const TemporaryBoostsConfig& config = TemporaryBoostsConfig::Get();
    for (const Ref<gear::TemporaryBoostData>& boost : App::GearManager().AllTemporaryBoosts()) {
        if (!boost || !boost->Seasonal()) continue;
        // Dates are not checked here, so the price is set before and after the season too. An
        // entry without a cost leaves the boost's current price untouched.
        const SeasonalTemporaryBoost* entry = config.FindSeasonal(boost->UniqueId());
        if (entry && entry->cost) boost->OverrideCost(*entry->cost);
    }
}

}  // namespace karvex::pvp
