#include "game/analytics/economy_variation.h"

#include "game/analytics/vocabulary.h"

namespace karvex::analytics {

EconomyVariation EconomyVariation::FromClaimableReceipt(const economy::ClaimableReceipt& receipt) {
    // TODO(analytics): collect the receipt's currencies, weapons, gear and compensations.
    return {};
}

void EconomyVariation::AddCurrencyVariation(std::string_view currencyType, std::int64_t delta) {
    Currencies.push_back({std::string(currencyType), delta});
}

void EconomyVariation::AddCurrencyVariations(std::int64_t soft, std::int64_t hard, std::int64_t pvp) {
    AddCurrencyVariation(Currencies::Soft, soft);
    AddCurrencyVariation(Currencies::Hard, hard);
    AddCurrencyVariation(Currencies::Pvp, pvp);
}

void EconomyVariation::AddCompensationReceipt(const economy::CompensationReceipt* compensation) {
    // TODO(analytics): add its soft, hard and PvP amounts.
}

}  // namespace karvex::analytics
