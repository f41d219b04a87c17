#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/enum.h"
#include "game/economy/currency_cost.h"
#include "game/pvp/arena_rank.h"

namespace karvex::metagame {

/// The server's names for the soft, hard, PvP and generic currencies.
KARVEX_ENUM(Currency, None, Gold, Gem, Token, GenericCurrency);

/// A price in every currency at once. Made by naming the amounts wanted (`{.gems = 5}`): what is left out is 0, and the
/// generic part an empty name and 0.
struct Cost {
    std::int64_t gold = 0;
    int gems = 0;
    int tokens = 0;
    economy::CurrencyCost currency;

    void Describe(Fields& fields);
    bool operator==(const Cost&) const = default;
};

/// A price and the currency in which it was paid. Its two members are named in lower case, as the other records'
/// are, since a member named Cost would hide the type of the same name.
struct CostFilter {
    Cost cost;
    Currency currency = Currency::None;

    /// Only what was paid; the whole price when no currency was. A cost is a value here, so the whole price comes back
    /// as an equal copy rather than as the same object.
    Cost FilteredCost() const;
};

/// What the server is told about a purchase. The balances are those after paying.
struct ItemPurchase {
    std::string itemId;
    std::string offerId;               // of the discount that priced the item
    std::string requirementChangerId;  // of the event that changed what the item requires
    Currency currencyType = Currency::None;
    Cost cost;
    std::int64_t playerGold = 0;
    int playerGems = 0;
    int playerTokens = 0;
    std::optional<std::string> chargeId;  // see UnconfirmedCharges

    void Describe(Fields& fields);
};

/// What a remotely configured acquisition asks of the player.
struct BuyRequirements {
    bool premium = false;
    bool premiumPlus = false;
    int requiredPatent = 0;

    /// No caller yet: the store applies only the two subscription requirements, and no screen asks for a patent.
    pvp::Patent RequiredPatentEnum() const { return static_cast<pvp::Patent>(requiredPatent); }
    void Describe(Fields& fields);
    bool operator==(const BuyRequirements&) const = default;
};

}  // namespace karvex::metagame
