/*
 * Narrows a price to the currency it was paid in, and ties the members of the price, purchase and
 * requirement records to their field names.
 */
#include "game/metagame/records/cost.h"

#include "base/fields.h"

namespace karvex::metagame {

// Each named case builds a fresh Cost, so the amounts it leaves out are 0: a price of 500 gold and
// 5 gems paid in Gem gives 0 gold and 5 gems. None has no case of its own and takes the default.
Cost CostFilter::FilteredCost() const {
    switch (currency) {
        case Currency::Gold: return {.gold = cost.gold};
        case Currency::Gem: return {.gems = cost.gems};
        case Currency::Token: return {.tokens = cost.tokens};
        case Currency::GenericCurrency: return {.currency = cost.currency};
        default: return cost;
    }
}

void Cost::Describe(Fields& fields) {
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
    fields("currency", currency);
}

void ItemPurchase::Describe(Fields& fields) {
    fields("itemId", itemId);
    fields("offerId", offerId);
    fields("requirementChangerId", requirementChangerId);
    fields("currencyType", currencyType);
    fields("cost", cost);
    fields("playerGold", playerGold);
    fields("playerGems", playerGems);
    fields("playerTokens", playerTokens);
    fields("chargeId", chargeId).OmitNull();
}

void BuyRequirements::Describe(Fields& fields) {
    fields("premium", premium);
    fields("premiumPlus", premiumPlus);
    fields("requiredPatent", requiredPatent);
}

}  // namespace karvex::metagame
