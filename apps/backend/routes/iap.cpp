// Crediting real-money purchases. Only the sandbox's receipts are known here.

#include "backend/routes/iap.h"

#include <algorithm>
#include <array>
#include <map>

#include "backend/routes/loot_boxes.h"
#include "backend/routes/wallet.h"
#include "base/fields.h"

namespace karvex::backend {
namespace {

// Credits a purchase once per transaction id and answers a repeated request from the stored
// record. Redeem checks the receipt, then CreditFirst picks the items from a registered grant, a
// recorded offer or the product itself, in that order, pays them out and extends any subscription.
// Offers live as JSON in the player's features, so each change decodes the list, edits it and
// writes it back. Credits live in the world's "transactions" records, which the purchase history
// also reads.
constexpr const char* OffersFeature = "realMoneyOffers";

/// The game sends the feature as the number of its name here.
constexpr std::array<const char*, 11> Processors{
    "Default",      "PiggyBank", "SpecialOffer",    "PostPurchaseDiscount", "DailyDeals", "NotEnoughCurrency",
    "LoginRewards", "Generic",   "NewPlayerBundle", "PopupOffers",          "BattlePass"};

/// An unknown number stays a number, which no feature has offered anything under.
std::string ProcessorOf(const JsonValue& sent) {
    // A name is taken as sent, without a check against the list.
    if (sent.IsString()) return sent.AsString();
    // A missing processor, or one that is neither text nor an integer, counts as "Default".
    if (!sent.IsInteger()) return Processors[0];
    const std::int64_t number = sent.AsInt64();
    // For example, 1 gives "PiggyBank" and 10 gives "BattlePass", while 11 gives the text "11".
    return number >= 0 && number < std::ssize(Processors) ? Processors[number] : std::to_string(number);
}

// The map is built on first use, so the static initializers that register grants from other source
// files may run in any order.
std::map<std::string, RedeemGrant>& Grants() {
    static std::map<std::string, RedeemGrant> grants;
    return grants;
}

// Answers a decoded copy: a change to it is lost unless the caller stores the list again.
std::vector<RealMoneyOffer> OffersOf(Player& player) {
    return FromJson<std::vector<RealMoneyOffer>>(player.features[OffersFeature]);
}

/// What one credited transaction gave, so that asking again answers the same.
struct Credit {
    std::string userId;
    JsonValue items;
    // Unix seconds; 0 when the product had no subscription, and Redeem then leaves the field out
    // of its answer.
    std::int64_t subscriptionExpiresAt = 0;
    /// Unix seconds; 0 for a credit kept before the time was.
    std::int64_t creditedAt = 0;

    void Describe(Fields& fields) {
        fields("userId", userId);
        fields("items", items);
        fields("subscriptionExpiresAt", subscriptionExpiresAt);
        fields("creditedAt", creditedAt);
    }
};

/// The offer's items when the player may buy it now, through this feature, under this product, and uses it up.
JsonValue TakeOffer(const Call& call, Player& player, const RedeemOrder& order) {
    std::vector<RealMoneyOffer> offers = OffersOf(player);
    const auto offer = std::ranges::find_if(offers, [&](const RealMoneyOffer& known) {
        return known.processor == order.processor && known.offerId == order.offerId;
    });
    if (offer == offers.end() || offer->productId != order.productId || offer->purchasesLeft == 0) return {};
    // An offer whose end is exactly now has already run out.
    if (offer->expiresAt != 0 && offer->expiresAt <= call.world.UnixNow()) return {};

    // Copied before the erase below, which ends the life of the offer that the iterator points to.
    const JsonValue items = offer->items;
    // A count of 3 becomes 2 and the offer stays; 1 becomes 0 and the offer goes; -1 is never
    // counted down.
    if (offer->purchasesLeft > 0 && --offer->purchasesLeft == 0) offers.erase(offer);
    player.features[OffersFeature] = ToJson(offers);
    return items;
}

/// Moves the subscription's end on from now, or from its present end if that is later. Answers the new end.
std::int64_t Subscribe(const Call& call, Player& player, const JsonValue& subscription, int quantity) {
    // A reference, so that the assignment below changes the player's own record. A kind other than
    // "premiumPlus" extends the plain premium.
    std::int64_t& expiry =
        subscription["kind"].AsString() == "premiumPlus" ? player.info.premiumPlusExpiry : player.info.premiumExpiry;
    // A quantity below 1 counts as one. With 30 days, a quantity of 2 and 5 days still to run, the
    // new end is 65 days from now.
    const std::int64_t days = subscription["days"].AsInt64() * std::max(quantity, 1);
    std::int64_t end = 0;
    // The sum goes to a separate variable, so a refusal here leaves the present expiry as it was.
    if (__builtin_add_overflow(std::max(expiry, call.world.UnixNow()), days * 24 * 60 * 60, &end)) {
        throw Refusal("KVX-400", "a subscription that would end past the calendar");
    }
    expiry = end;
    return expiry;
}

Credit CreditFirst(const Call& call, Player& player, const RedeemOrder& order, const JsonValue& product) {
    JsonValue items;
    // A grant that answers null falls through to the offers, and a missing offer to the product.
    if (const auto grant = Grants().find(order.processor); grant != Grants().end()) {
        items = grant->second(call, player, order);
    }
    if (items.IsNull()) items = TakeOffer(call, player, order);
    if (items.IsNull()) {
        // The subscription is taken out of the items because it is credited on its own below, from
        // the untouched product.
        items = product;
        items.Remove("subscription");
    }

    // Runs before the items are granted and recorded, so that the doubled amounts are both paid
    // out and repeated in later answers. Redeem stores the transaction only after this method
    // returns, so RealMoneyHistoryOf does not count this purchase yet.
    DoubleFirstPurchase(call, player, order, items);
    NoteFullPricePurchase(call, player, order);
    Grant(player, items);
    OpenLootBoxes(call, player, items);
    Credit credit{player.info.userId, items, 0, call.world.UnixNow()};
    if (product["subscription"].IsObject()) {
        credit.subscriptionExpiresAt = Subscribe(call, player, product["subscription"], order.quantity);
    }
    return credit;
}

JsonValue Redeem(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string transactionId = call.body["transactionId"].AsString();
    const RedeemOrder order{
        .productId = call.body["productId"].AsString(),
        .processor = ProcessorOf(call.body["processor"]),
        .offerId = call.body["offerId"].AsString(),
        .quantity = call.body["quantity"].AsInt(1),
    };
    const JsonValue product = call.world.Content("backend/products.json")[order.productId];
    // For product "gems" and transaction "t7" the receipt has to read "sandbox:gems:t7".
    const bool isGenuine = call.body["receipt"].AsString() == "sandbox:" + order.productId + ":" + transactionId;
    if (transactionId.empty() || product.IsNull() || !isGenuine) throw Refusal("KVX-IAP-001", "invalid receipt");

    OrderedMap<std::string, JsonValue>& credited = call.world.records["transactions"];
    const bool alreadyCredited = credited.contains(transactionId);
    Credit credit;
    if (!alreadyCredited) {
        credit = CreditFirst(call, player, order, product);
        credited[transactionId] = ToJson(credit);
    } else if (credited[transactionId].IsString()) {
        // Credited before what it gave was kept: that was the product's own items.
        credit = {credited[transactionId].AsString(), product, 0};
    } else {
        ReadJson(credited[transactionId], credit);
    }
    // A new credit carries the caller's own id, so this refuses only a transaction that was
    // credited to someone else before.
    if (credit.userId != player.info.userId) throw Refusal("KVX-IAP-001", "another player's receipt");

    JsonValue answer = JsonValue::Object({{"items", credit.items}, {"alreadyCredited", alreadyCredited}});
    if (credit.subscriptionExpiresAt > 0) answer.Set("subscriptionExpiresAt", credit.subscriptionExpiresAt);
    return answer;
}

KARVEX_ROUTE("metagame.iapHandler.redeem", Redeem);

}  // namespace

void RealMoneyOffer::Describe(Fields& fields) {
    fields("processor", processor);
    fields("offerId", offerId);
    fields("productId", productId);
    fields("items", items);
    fields("expiresAt", expiresAt);
    fields("purchasesLeft", purchasesLeft);
}

void OfferForRealMoney(Player& player, const RealMoneyOffer& offer) {
    std::vector<RealMoneyOffer> offers = OffersOf(player);
    // The product is not part of the key: offering the same processor and id again replaces the
    // product, the end and the purchases left together.
    std::erase_if(offers, [&](const RealMoneyOffer& known) {
        return known.processor == offer.processor && known.offerId == offer.offerId;
    });
    offers.push_back(offer);
    player.features[OffersFeature] = ToJson(offers);
}

// The end time is not looked at here, so an offer past its expiresAt is still found; TakeOffer is
// what refuses it.
std::optional<RealMoneyOffer> FindRealMoneyOffer(Player& player, const std::string& processor,
                                                 const std::string& offerId) {
    for (const RealMoneyOffer& offer : OffersOf(player)) {
        if (offer.processor == processor && offer.offerId == offerId) return offer;
    }
    return std::nullopt;
}

// Walks the transactions of all players, so its cost grows with the whole world's purchases.
RealMoneyHistory RealMoneyHistoryOf(World& world, const std::string& userId) {
    RealMoneyHistory history;
    for (const auto& [transactionId, credit] : world.records["transactions"]) {
        // A credit kept before what it gave was is its player's id alone.
        const bool theirs = credit.IsString() ? credit.AsString() == userId : credit["userId"].AsString() == userId;
        if (!theirs) continue;
        history.paid = true;
        // A credit without a time adds 0, so a player with only such credits has paid but shows no
        // last purchase.
        history.lastAt = std::max(history.lastAt, credit["creditedAt"].AsInt64());
    }
    return history;
}

// The first grant registered for a processor stays; a second one is ignored and answers false.
bool AddRedeemGrant(const std::string& processor, RedeemGrant grant) {
    return Grants().emplace(processor, grant).second;
}

}  // namespace karvex::backend
