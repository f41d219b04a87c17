#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/ordered_map.h"
#include "base/ref.h"
#include "framework/core/items/item_data.h"
#include "framework/core/save/saveable.h"
#include "framework/core/save/saveable_repository.h"
#include "framework/core/services/service_list.h"

namespace karvex::analytics {

/// The saved count of days played, and the range of each balance on the current one.
struct DailyStatistics : core::ISaveable {
    /// The lowest and highest balance seen in a day.
    struct CurrencyBalance {
        CurrencyBalance() = default;
        /// Both ends at the amount.
        explicit CurrencyBalance(std::int64_t amount) : Min(amount), Max(amount) {}

        core::SaveValue Save(const core::SaveDocument& document) const;
        void Load(const core::SaveValue& value, const core::SaveDocument& document);

        std::int64_t Min = 0;
        std::int64_t Max = 0;
    };

    void CurrencyChanged(std::string_view currency, std::int64_t amount);

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

    /// Midnight UTC; the minimum until the record is first dated.
    DateTime Date;
    std::int64_t DaysPlayed = 0;
    OrderedMap<std::string, CurrencyBalance> Currencies;
};

/// What the store's purchase history says about days.
struct PurchaseDays {
    /// -1 without a purchase.
    std::int64_t sinceLastPurchase = -1;
    int withPurchases = 0;
};

/// Sets the daily user properties when it notices a new UTC day: at its creation, or as the hard currency changes.
class DailyStatisticsService : public core::IService {
public:
    /// Over the application's save repository, the profile's hard currency and the store's purchase history, as the
    /// services factory makes it.
    DailyStatisticsService();
    /// Over the given record store, hard currency and purchase days.
    DailyStatisticsService(core::SaveableRepository& repository, core::LongItemData& hardCurrency,
                           std::function<PurchaseDays()> readPurchaseDays);
    /// The service's disposal, as every service's is (the services end through their destructors): lets go of the
    /// hard currency, when the profile that holds it is still there.
    ~DailyStatisticsService() override;

private:
    void OnHardCurrencyChanged(std::int64_t oldAmount, std::int64_t newAmount);
    void CheckDayChange();
    void UpdateUserProperties() const;
    void Reset();

    std::shared_ptr<DailyStatistics> _currentStatistics;
    Ref<core::LongItemData> _hardCurrency;
    std::function<PurchaseDays()> _readPurchaseDays;
};

}  // namespace karvex::analytics
