// The daily deals: six a UTC day from a fixed pool, the same for every player, each bought once. A deal of a mod box
// opens the box when it is bought; a deal of mods adds them to the player's.

#include <algorithm>
#include <cmath>

#include "backend/routes.h"
#include "backend/routes/iap.h"
#include "backend/routes/mods.h"
#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

constexpr std::int64_t SecondsPerDay = 86400;
constexpr int DealsADay = 6;
constexpr const char* BoughtFeature = "dailyDealsBought";

std::string DealId(std::int64_t day, const JsonValue& deal) {
    return std::to_string(day) + "-" + deal["key"].AsString();
}

/// The price after the discount, as the game works it out too.
int DiscountedGems(const JsonValue& deal) {
    const int gems = deal["gems"].AsInt();
    const float discount = std::clamp(static_cast<float>(deal["discount"].AsDouble()), 0.0F, 1.0F);
    return gems - static_cast<int>(std::floor(discount * static_cast<float>(gems)));
}

/// The product's items, with the deal's bonus on each currency.
JsonValue BonusItems(World& world, const JsonValue& deal) {
    JsonValue items = world.Content("backend/products.json")[deal["iapId"].AsString()];
    const double multiplier = deal["itemMultiplier"].AsDouble(1);
    for (const char* currency : {"gold", "gems", "tokens"}) {
        if (!items[currency].IsNull())
            items.Set(currency, std::llround(static_cast<double>(items[currency].AsInt64()) * multiplier));
    }
    return items;
}

std::vector<JsonValue> DealsOf(World& world, std::int64_t day) {
    const std::vector<JsonValue> pool = world.Content("backend/daily_deals.json").Items();
    std::vector<JsonValue> deals;
    const auto size = static_cast<std::int64_t>(pool.size());
    if (size == 0) return deals;
    for (int i = 0; i < std::min<std::int64_t>(DealsADay, size); ++i) deals.push_back(pool[(day + i) % size]);
    return deals;
}

JsonValue& Bought(Player& player) {
    JsonValue& bought = player.features[BoughtFeature];
    if (!bought.IsObject()) bought = JsonValue::Object();
    return bought;
}

JsonValue Group(World& world, Player& player, std::int64_t day) {
    JsonValue list = JsonValue::Array();
    const JsonValue& bought = Bought(player);
    for (const JsonValue& deal : DealsOf(world, day)) {
        const std::string id = DealId(day, deal);
        const int gems = deal["gems"].AsInt();
        const JsonValue reward = deal["reward"].IsNull() ? JsonValue::Object() : deal["reward"];
        list.Append(JsonValue::Object({
            {"id", id},
            {"packType", deal["packType"]},
            {"alreadyPurchased", bought[id].AsBool()},
            {"purchaseInfo", JsonValue::Object({{"originalCost", JsonValue::Object({{"gems", gems}})},
                                                {"discountedCost", JsonValue::Object({{"gems", DiscountedGems(deal)}})},
                                                {"discount", deal["discount"].AsDouble()}})},
            {"reward", reward},
            {"iapId", deal["iapId"].IsNull() ? JsonValue("") : deal["iapId"]},
            {"itemMultiplier", deal["itemMultiplier"].AsDouble(1)},
        }));
        if (!deal["iapId"].IsNull()) {
            RealMoneyOffer offer;
            offer.processor = "DailyDeals";
            offer.offerId = id;
            offer.productId = deal["iapId"].AsString();
            offer.items = BonusItems(world, deal);
            offer.expiresAt = (day + 1) * SecondsPerDay;
            offer.purchasesLeft = bought[id].AsBool() ? 0 : 1;
            OfferForRealMoney(player, offer);
        }
    }
    return JsonValue::Object(
        {{"dailyDeals", list}, {"utcExpiresAt", DateTime::FromUnixSeconds((day + 1) * SecondsPerDay).ToIsoString()}});
}

JsonValue FetchDailyDeals(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::int64_t today = call.world.UnixNow() / SecondsPerDay;
    return JsonValue::Object(
        {{"activeDeals", Group(call.world, player, today)}, {"nextDeals", Group(call.world, player, today + 1)}});
}

/// Today's deal, at the server's own price, once.
JsonValue PurchaseDailyDeal(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string id = call.body["Id"].AsString();
    const std::int64_t today = call.world.UnixNow() / SecondsPerDay;
    const std::vector<JsonValue> deals = DealsOf(call.world, today);
    const auto deal = std::ranges::find_if(deals, [&](const JsonValue& known) { return DealId(today, known) == id; });
    if (deal == deals.end()) throw Refusal("KVX-404", "no such deal today");
    if (!(*deal)["iapId"].IsNull()) throw Refusal("KVX-400", "sold for real money only");
    if (Bought(player)[id].AsBool()) throw Refusal("KVX-409", "already bought");
    Charge(player, Currency::Gem, JsonValue::Object({{"gems", DiscountedGems(*deal)}}));

    // A mod box on sale is opened here, and the deal's reward is what it gave.
    if (const std::string box = (*deal)["modBox"].AsString(); !box.empty()) {
        const JsonValue opened = OpenModBox(call.world, player, box);
        JsonValue reward = JsonValue::Object();
        if (!opened["weapon"].IsNull()) {
            reward.Set("weaponIds", JsonValue::Array({opened["weapon"]["weaponId"]}));
        } else {
            JsonValue mods = JsonValue::Array();
            for (const JsonValue& mod : opened["mods"].Items()) {
                mods.Append(JsonValue::Object({{"id", mod["modId"]}, {"level", mod["level"]}}));
            }
            reward.Set("modIds", mods);
        }
        Bought(player).Set(id, true);
        return JsonValue::Object({{"reward", reward}});
    }

    const JsonValue reward = (*deal)["reward"].IsNull() ? JsonValue::Object() : (*deal)["reward"];
    const JsonValue currency = reward["currency"];
    Grant(player, JsonValue::Object({{"gold", currency["gold"]},
                                     {"gems", currency["gems"]},
                                     {"tokens", currency["tokens"]},
                                     {"weapons", reward["weaponIds"]},
                                     {"gears", reward["gearIds"]},
                                     {"genericCurrencies", reward["genericCurrencies"]}}));
    // A pattern or decal comes as one unit, to be applied from the gear store.
    for (const JsonValue& boost : reward["temporaryBoostIds"].Items()) ++player.consumables[boost.AsString()];
    // Mods join the player's, as a box's do.
    if (!reward["modIds"].IsNull()) GrantMods(call.world, player, reward["modIds"]);
    Bought(player).Set(id, true);
    return JsonValue::Object({{"reward", reward}});
}

/// The game draws its fallback deals, when the server's are too few, from these products, each with this bonus.
constexpr const char* FallbackProducts[] = {"pvpcurrencypack2",  "hardcurrencypack2", "pvpcurrencypack3",
                                            "hardcurrencypack3", "pvpcurrencypack4",  "hardcurrencypack4",
                                            "softcurrencypack2", "softcurrencypack3", "softcurrencypack4"};
constexpr double FallbackBonus = 1.2;

/// A daily deal without an id is one of the game's fallback deals: its product with the fallbacks' bonus. Deals with an
/// id are left to the offers that the fetch recorded.
JsonValue GrantFallbackDeal(const Call& call, Player&, const RedeemOrder& order) {
    if (!order.offerId.empty()) return {};
    const bool isFallback = std::ranges::any_of(
        FallbackProducts, [&](const char* suffix) { return order.productId.ends_with(std::string(".") + suffix); });
    if (!isFallback) return {};
    const JsonValue deal = JsonValue::Object({{"iapId", order.productId}, {"itemMultiplier", FallbackBonus}});
    return BonusItems(call.world, deal);
}

KARVEX_REDEEM_GRANT("DailyDeals", GrantFallbackDeal);
KARVEX_ROUTE("metagame.packStoreHandler.fetchDailyDeals", FetchDailyDeals);
KARVEX_ROUTE("metagame.packStoreHandler.purchaseDailyDeal", PurchaseDailyDeal);

}  // namespace
}  // namespace karvex::backend
