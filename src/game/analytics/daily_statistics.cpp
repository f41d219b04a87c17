/*
 * Tracks the range of the hard currency balance over a UTC day and reports it once a later day is
 * noticed. The service loads the saved record, dates it if it has no date, and then checks the day
 * at creation and before each balance change. When the day has moved on, it counts the day, sends
 * the user properties and starts the record afresh, in that order, because the reset clears the
 * balances being sent. No timer runs, so a day that ends while nothing changes is reported at the
 * next change or start.
 */
#include "game/analytics/daily_statistics.h"

#include <algorithm>
#include <utility>

#include "base/enum.h"
#include "base/errors.h"
#include "base/numbers.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/history/purchase_history_repository.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/store.h"

namespace karvex::analytics {
namespace {

using core::SaveExtensions::LoadLong;
using core::SaveExtensions::SaveLong;

KARVEX_ENUM(StatisticsTag, Date, DaysPlayed, Currencies);
KARVEX_ENUM(BalanceTag, Min, Max);

// Both the stored date and the comparison with it use this truncated value, so two times on the
// same day compare equal.
DateTime CurrentDay() {
    return core::KarvexUtils::DateTimeTruncateDay(core::TrustedClock::UtcNow(), DateTimeKind::Utc);
}

}  // namespace

core::SaveValue DailyStatistics::CurrencyBalance::Save(const core::SaveDocument&) const {
    return core::SaveObject().Set(BalanceTag::Min, SaveLong(Min)).Set(BalanceTag::Max, SaveLong(Max));
}

void DailyStatistics::CurrencyBalance::Load(const core::SaveValue& value, const core::SaveDocument&) {
    Min = LoadLong(value.AsObject()[BalanceTag::Min]);
    Max = LoadLong(value.AsObject()[BalanceTag::Max]);
}

// The first amount of a currency sets both ends and later ones can only widen the range: 100, then
// 40, then 120 leaves Min at 40 and Max at 120.
void DailyStatistics::CurrencyChanged(std::string_view currency, std::int64_t amount) {
    // An existing entry is kept by emplace, and the amount given here is then ignored.
    CurrencyBalance& balance = Currencies.emplace(currency, CurrencyBalance(amount)).first->second;
    balance.Min = std::min(balance.Min, amount);
    balance.Max = std::max(balance.Max, amount);
}

core::SaveValue DailyStatistics::Save(const core::SaveDocument& document) {
    core::SaveObject saved;
    // A date of another kind is left out, and Load then falls back to the minimum, which marks the
    // record as undated.
    if (Date.Kind() == DateTimeKind::Utc) saved.Set(StatisticsTag::Date, core::SaveUtils::SaveDateTime(Date));
    saved.Set(StatisticsTag::DaysPlayed, SaveLong(DaysPlayed));
    saved.Set(StatisticsTag::Currencies, core::SaveExtensions::SaveDictionary(Currencies, document));
    return saved;
}

void DailyStatistics::Load(const core::SaveValue& value, const core::SaveDocument& document) {
    const core::SaveObject& saved = value.AsObject();
    // A date that cannot be read leaves the record undated, so that it is dated today and keeps its count of days,
    // rather than losing the whole record with it.
    try {
        Date = core::SaveUtils::LoadDateTime(saved[StatisticsTag::Date], DateTime::MinValue());
    } catch (const OutOfRangeError&) {
        Date = DateTime::MinValue();
    }
    DaysPlayed = LoadLong(saved[StatisticsTag::DaysPlayed]);
    Currencies = core::SaveExtensions::LoadDictionary<CurrencyBalance>(saved[StatisticsTag::Currencies], document);
}

namespace {

PurchaseDays ReadPurchaseDays() {
    const store::IPurchaseHistoryReader& history = app::App::Store().PurchaseHistoryReader();
    return {history.DaysSinceLastPurchase(), history.DaysWithPurchases()};
}

}  // namespace

DailyStatisticsService::DailyStatisticsService()
    : DailyStatisticsService(app::App::SaveRepository(), app::App::User().HardCurrencyData(), ReadPurchaseDays) {}

DailyStatisticsService::DailyStatisticsService(core::SaveableRepository& repository, core::LongItemData& hardCurrency,
                                               std::function<PurchaseDays()> readPurchaseDays)
    : _currentStatistics(repository.LoadAndRegister<DailyStatistics>("DailyStatisticsValue")),
      _hardCurrency(&hardCurrency),
      _readPurchaseDays(std::move(readPurchaseDays)) {
    // Dating a new record first makes the check below find today, so a first start neither counts
    // a day nor reports an empty one.
    if (_currentStatistics->Date == DateTime::MinValue()) Reset();
    CheckDayChange();
    hardCurrency.LongAmountChanged.Subscribe(this, &DailyStatisticsService::OnHardCurrencyChanged);
}

// The subscription was made with a pointer to this object, so it has to end before the object
// does.
DailyStatisticsService::~DailyStatisticsService() {
    if (_hardCurrency)
        _hardCurrency->LongAmountChanged.Unsubscribe(this, &DailyStatisticsService::OnHardCurrencyChanged);
}

void DailyStatisticsService::OnHardCurrencyChanged(std::int64_t, std::int64_t newAmount) {
    // The check comes first so that the new amount falls into the range of the new day and not
    // into the one about to be reported.
    CheckDayChange();
    _currentStatistics->CurrencyChanged(Currencies::Hard, newAmount);
}

void DailyStatisticsService::CheckDayChange() {
    // A clock that has gone back also stops here, leaving the record as it is. A record of Monday
    // opened on Thursday goes on, but adds one day, not three.
    if (_currentStatistics->Date >= CurrentDay()) return;
    // A saved count at the top of its range wraps rather than overflowing, which the language leaves undefined.
    _currentStatistics->DaysPlayed = WrappingAdd(_currentStatistics->DaysPlayed, 1);
    // Sent after the increment, so that the count includes the day that has just ended.
    UpdateUserProperties();
    Reset();
}

void DailyStatisticsService::UpdateUserProperties() const {
    // The purchase history is read at the time of sending, so these figures are of now, while the
    // balances below are of the recorded day.
    const PurchaseDays purchaseDays = _readPurchaseDays();
    Parameters properties{{AnalyticsUserProperties::DaysSinceLastPurchase, purchaseDays.sinceLastPurchase},
                          {AnalyticsUserProperties::DaysSpent, purchaseDays.withPurchases},
                          {AnalyticsUserProperties::DaysPlayed, _currentStatistics->DaysPlayed}};
    for (const auto& [currency, balance] : _currentStatistics->Currencies) {
        properties[AnalyticsUserProperties::CurrencyBalanceDailyMax(currency)] = balance.Max;
        properties[AnalyticsUserProperties::CurrencyBalanceDailyMin(currency)] = balance.Min;
    }
    Analytics::ToolsAnalytics().SetUserProperties(properties);
}

// DaysPlayed is left alone, since it runs on across days.
void DailyStatisticsService::Reset() {
    _currentStatistics->Date = CurrentDay();
    _currentStatistics->Currencies.clear();
    // The new day opens with the balance held now, so a day without changes still has a range,
    // with both ends equal.
    _currentStatistics->CurrencyChanged(Currencies::Hard, _hardCurrency->LongAmount());
}

}  // namespace karvex::analytics
