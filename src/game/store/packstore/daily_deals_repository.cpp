/*
 * Holds the current, next and fallback deal groups, chooses between the first two by time, and
 * saves and loads all three as one section. Expiry checks go through ExpirationDate, which sets a
 * missing expiry, so even a query can change a group.
 */
#include "game/store/packstore/daily_deals_repository.h"

namespace karvex::store {

StoreDealGroup& DailyDealsRepository::GetDeals(DateTime now) {
    // At the exact moment of expiry the current group still counts; the next one takes over only
    // after it.
    return _currentDailyDeals.ExpirationDate() < now ? _nextDailyDeals : _currentDailyDeals;
}

bool DailyDealsRepository::DealsActive(StoreDealGroup& group, DateTime now) {
    return !group.dailyDeals.empty() && !(group.ExpirationDate() < now);
}

void DailyDealsRepository::SetTodayDeals(StoreDealGroup group) {
    _currentDailyDeals = std::move(group);
    // Save writes an unloaded group as an empty object, so without this flag the deals would not
    // be kept.
    _currentDailyDeals.isLoaded = true;
}

void DailyDealsRepository::SetTomorrowDeals(StoreDealGroup group) {
    _nextDailyDeals = std::move(group);
    _nextDailyDeals.isLoaded = true;
}

core::SaveValue DailyDealsRepository::Save(const core::SaveDocument& document) {
    return core::SaveObject()
        .Set(SaveEnumCachedDailyDeals::Current, _currentDailyDeals.Save(document))
        .Set(SaveEnumCachedDailyDeals::Next, _nextDailyDeals.Save(document))
        .Set(SaveEnumCachedDailyDeals::Fallbacks, _fallbackDeals.Save(document));
}

void DailyDealsRepository::Load(const core::SaveValue& value, const core::SaveDocument& document) {
    // A save without the deals' section keeps the groups as they are.
    if (!value.IsObject()) return;
    const core::SaveObject& object = value.AsObject();
    // A group's Load leaves it unchanged on a bad value, so old deals would survive without this
    // reset.
    _currentDailyDeals = {};
    _nextDailyDeals = {};
    _fallbackDeals = {};
    _currentDailyDeals.Load(object[SaveEnumCachedDailyDeals::Current], document);
    _nextDailyDeals.Load(object[SaveEnumCachedDailyDeals::Next], document);
    _fallbackDeals.Load(object[SaveEnumCachedDailyDeals::Fallbacks], document);
}

}  // namespace karvex::store
