#include "game/store/packstore/daily_deals_repository.h"

namespace karvex::store {
namespace {

// The section's tags, kept beside the one place that writes and reads them.
KARVEX_ENUM(SaveEnumCachedDailyDeals, Current, Next, Fallbacks);

}  // namespace

StoreDealGroup& DailyDealsRepository::GetDeals(DateTime now) {
    return _currentDailyDeals.ExpirationDate() < now ? _nextDailyDeals : _currentDailyDeals;
}

bool DailyDealsRepository::DealsActive(StoreDealGroup& group, DateTime now) {
    return !group.dailyDeals.empty() && !(group.ExpirationDate() < now);
}

void DailyDealsRepository::SetTodayDeals(StoreDealGroup group) {
    _currentDailyDeals = std::move(group);
    _currentDailyDeals.isLoaded = true;
}

void DailyDealsRepository::SetTomorrowDeals(StoreDealGroup group) {
    _nextDailyDeals = std::move(group);
    _nextDailyDeals.isLoaded = true;
}

core::SaveValue DailyDealsRepository::Save(const core::SaveDocument&) {
    return core::SaveObject()
        .Set(SaveEnumCachedDailyDeals::Current, StoreDealSaver::Save(_currentDailyDeals))
        .Set(SaveEnumCachedDailyDeals::Next, StoreDealSaver::Save(_nextDailyDeals))
        .Set(SaveEnumCachedDailyDeals::Fallbacks, StoreDealSaver::Save(_fallbackDeals));
}

void DailyDealsRepository::Load(const core::SaveValue& value, const core::SaveDocument&) {
    // A save without the deals' section keeps the groups as they are.
    if (!value.IsObject()) return;
    const core::SaveObject& object = value.AsObject();
    _currentDailyDeals = {};
    _nextDailyDeals = {};
    _fallbackDeals = {};
    StoreDealSaver::Load(_currentDailyDeals, object[SaveEnumCachedDailyDeals::Current]);
    StoreDealSaver::Load(_nextDailyDeals, object[SaveEnumCachedDailyDeals::Next]);
    StoreDealSaver::Load(_fallbackDeals, object[SaveEnumCachedDailyDeals::Fallbacks]);
}

}  // namespace karvex::store
