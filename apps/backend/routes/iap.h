#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/routes.h"

namespace karvex::backend {

/// A real-money purchase as the game redeems it: the product, and which feature sold it under which of its offers.
struct RedeemOrder {
    std::string productId;
    /// The feature by the game's name for it: "Default", "PiggyBank", "SpecialOffer", "PostPurchaseDiscount",
    /// "DailyDeals", "NotEnoughCurrency", "LoginRewards", "Generic", "NewPlayerBundle", "PopupOffers", "BattlePass".
    /// The game sends its number in that list.
    std::string processor;
    /// Empty where the feature has none, as for the piggy bank and the login rewards.
    std::string offerId;
    int quantity = 1;
};

/// What a feature sells for real money to one player in place of a product's own items: a daily deal with its bonus, a
/// special offer, the new-player bundle. The feature's route records it when it shows the offer; the redeem of a
/// purchase of that product, through that feature and offer, grants it.
struct RealMoneyOffer {
    std::string processor;
    std::string offerId;
    std::string productId;
    /// As in `content/backend/products.json`.
    JsonValue items;
    /// Unix seconds; 0 for never.
    std::int64_t expiresAt = 0;
    /// How often it can still be bought; -1 for without end.
    int purchasesLeft = 1;

    void Describe(Fields& fields);
};

/// Replaces the player's offer of the same processor and id.
void OfferForRealMoney(Player& player, const RealMoneyOffer& offer);
/// None when the player has no such offer, or has bought it up.
std::optional<RealMoneyOffer> FindRealMoneyOffer(Player& player, const std::string& processor,
                                                 const std::string& offerId);

/// A feature's own rule for what a purchase that it sold grants, for state that an offer record does not hold (the
/// piggy bank's savings, say). It answers the items, or null to leave the purchase to the offers and the product.
using RedeemGrant = JsonValue (*)(const Call& call, Player& player, const RedeemOrder& order);
bool AddRedeemGrant(const std::string& processor, RedeemGrant grant);

/// What a player has bought for real money: whether anything, and when last (Unix seconds; 0 when not known).
struct RealMoneyHistory {
    bool paid = false;
    std::int64_t lastAt = 0;
};
RealMoneyHistory RealMoneyHistoryOf(World& world, const std::string& userId);

/// Whether the player's next currency pack bought for real money grants twice its currencies.
bool FirstPurchaseDoubles(const Call& call, Player& player);

/// Doubles the currencies of a player's first real-money purchase while the first-purchase double runs, if that
/// purchase is a currency pack; any first purchase ends the offer.
void DoubleFirstPurchase(const Call& call, Player& player, const RedeemOrder& order, JsonValue& items);

/// Keeps the last pack bought at full price, which the discounts that follow a purchase sell again.
void NoteFullPricePurchase(const Call& call, Player& player, const RedeemOrder& order);

}  // namespace karvex::backend

/// In a feature's route file: `KARVEX_REDEEM_GRANT("PiggyBank", BreakPiggyBank);`
#define KARVEX_REDEEM_GRANT(processor, grant) \
    [[maybe_unused]] static const bool isGranted##grant = ::karvex::backend::AddRedeemGrant(processor, grant)
