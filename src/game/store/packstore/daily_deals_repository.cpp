#include "game/store/packstore/daily_deals_repository.h"

namespace karvex::store {
namespace {

KARVEX_ENUM(SaveEnumCachedDailyDeals, Current, Next, Fallbacks);

}  // namespace

StoreDealGroup& DailyDealsRepository::GetDeals(DateTime now) {
    return _current.ExpirationDate() < now ? _next : _current;
}

bool DailyDealsRepository::DealsActive(StoreDealGroup& group, DateTime now) {
    return !group.dailyDeals.empty() && !(group.ExpirationDate() < now);
}

void DailyDealsRepository::SetTodayDeals(StoreDealGroup group) {
    _current = std::move(group);
    _current.isLoaded = true;
}

void DailyDealsRepository::SetTomorrowDeals(StoreDealGroup group) {
    _next = std::move(group);
    _next.isLoaded = true;
}

core::SaveValue DailyDealsRepository::Save(const core::SaveDocument&) {
    return core::SaveObject()
        .Set(SaveEnumCachedDailyDeals::Current, StoreDealSaver::Save(_current))
        .Set(SaveEnumCachedDailyDeals::Next, StoreDealSaver::Save(_next))
        .Set(SaveEnumCachedDailyDeals::Fallbacks, StoreDealSaver::Save(_fallbacks));
}

void DailyDealsRepository::Load(const core::SaveValue& value, const core::SaveDocument&) {
    if (!value.IsObject()) return;
    const core::SaveObject& object = value.AsObject();
    _current = {};
    _next = {};
    _fallbacks = {};
    StoreDealSaver::Load(_current, object[SaveEnumCachedDailyDeals::Current]);
    StoreDealSaver::Load(_next, object[SaveEnumCachedDailyDeals::Next]);
    StoreDealSaver::Load(_fallbacks, object[SaveEnumCachedDailyDeals::Fallbacks]);
}

}  // namespace karvex::store
