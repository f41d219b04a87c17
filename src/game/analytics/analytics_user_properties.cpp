/*
 * Builds the property keys that end in a slot or currency, by putting the given text unchanged
 * after a fixed prefix.
 */
#include "game/analytics/analytics_user_properties.h"

#include <fmt/core.h>

namespace karvex::analytics {

std::string AnalyticsUserProperties::EquippedGearSlotName(std::string_view slot) {
    return fmt::format("equipped_gear.slot.{0}", slot);
}

std::string AnalyticsUserProperties::CurrencyBalance(std::string_view currency) {
    return fmt::format("currency_balance.{0}", currency);
}

// The prefix differs from that of CurrencyBalance, so a daily maximum never overwrites the current
// balance of the same currency.
std::string AnalyticsUserProperties::CurrencyBalanceDailyMax(std::string_view currency) {
    return fmt::format("currency_balance_daily_max.{0}", currency);
}

std::string AnalyticsUserProperties::CurrencyBalanceDailyMin(std::string_view currency) {
    return fmt::format("currency_balance_daily_min.{0}", currency);
}

}  // namespace karvex::analytics
