#pragma once

#include "base/tracked.h"
#include "framework/core/save/saveable.h"
#include "game/store/packstore/daily_deal_records.h"

namespace karvex::store {

/// The one holder of the daily deals: today's, the next day's, and the fallbacks made on the device.
class DailyDealsRepository : public Tracked, public core::ISaveable {
public:
    /// The keys of the section's three groups.
    KARVEX_ENUM(SaveEnumCachedDailyDeals, Current, Next, Fallbacks);

    /// Today's group until it has expired, then the next one, loaded or not.
    StoreDealGroup& GetDeals(DateTime now);
    bool CurrentDealsActive(DateTime now) { return DealsActive(_currentDailyDeals, now); }
    /// At least one deal, and not expired.
    static bool DealsActive(StoreDealGroup& group, DateTime now);

    StoreDealGroup& GetFallbackDeals() { return _fallbackDeals; }
    void SetFallbackDeals(StoreDealGroup group) { _fallbackDeals = std::move(group); }
    /// Each marks the group loaded.
    void SetTodayDeals(StoreDealGroup group);
    void SetTomorrowDeals(StoreDealGroup group);

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    StoreDealGroup _currentDailyDeals;
    StoreDealGroup _nextDailyDeals;
    StoreDealGroup _fallbackDeals;
};

}  // namespace karvex::store
