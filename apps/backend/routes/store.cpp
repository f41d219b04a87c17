// The store's catalogue of currency packs, and the packs that it sells for gems or gives.

#include <algorithm>

#include "backend/routes.h"
#include "backend/routes/iap.h"
#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

constexpr const char* BoughtFeature = "storeUniquePurchases";

JsonValue& BoughtOnce(Player& player) {
    JsonValue& bought = player.features[BoughtFeature];
    if (!bought.IsObject()) bought = JsonValue::Object();
    return bought;
}

/// The sale that multiplies what a group's packs hold, from the game server's section "progressiveSales": a list of
/// `{"storeSaleId", "sections": {GROUP: {"saleMultiplier"}}, "startDate", "endDate"}`, the dates in Unix seconds and
/// each optional. The first sale that is on and names the group counts; null for none.
JsonValue SaleOf(const Call& call, const std::string& group) {
    const std::int64_t now = call.world.UnixNow();
    for (const JsonValue& sale : call.world.backendConfig["progressiveSales"].Items()) {
        const bool started = sale["startDate"].IsNull() || sale["startDate"].AsInt64() <= now;
        const bool ended = !sale["endDate"].IsNull() && sale["endDate"].AsInt64() <= now;
        if (started && !ended && sale["sections"][group]["saleMultiplier"].AsInt() > 1) return sale;
    }
    return {};
}

/// What a pack holds during a sale: its currencies that many times over, and what it held before.
JsonValue OnSale(JsonValue item, const JsonValue& sale, const std::string& group) {
    const int multiplier = sale["sections"][group]["saleMultiplier"].AsInt();
    JsonValue items = item["items"];
    item.Set("originalItems", items);
    for (const char* currency : {"gold", "gems", "tokens"}) {
        if (!items[currency].IsNull()) items.Set(currency, items[currency].AsInt64() * multiplier);
    }
    if (items["genericCurrencies"].IsObject()) {
        JsonValue generic = items["genericCurrencies"];
        for (auto [name, amount] : generic.Members()) generic.Set(name, amount.AsInt64() * multiplier);
        items.Set("genericCurrencies", generic);
    }
    item.Set("items", items);
    return item.Set(
        "itemModifier",
        JsonValue::Object({{"id", sale["storeSaleId"]}, {"type", "progressiveSales"}, {"qty", multiplier}}));
}

/// The catalogue as this player sees it: a pack that can be bought once, and was, says so; a pack of a group on
/// sale holds what the sale makes of it.
JsonValue Catalogue(const Call& call, Player& player) {
    JsonValue catalogue = call.world.Content("backend/store_catalogue.json");
    const JsonValue& bought = BoughtOnce(player);
    for (auto [groupKey, group] : catalogue.Members()) {
        const JsonValue sale = SaleOf(call, groupKey);
        for (auto [itemKey, item] : group.Members()) {
            if (bought[item["id"].AsString()].AsBool()) item.Set("uniquePurchaseDone", true);
            if (!sale.IsNull()) item = OnSale(item, sale, groupKey);
            group.Set(itemKey, item);
        }
        catalogue.Set(groupKey, group);
    }
    return catalogue;
}

JsonValue FindItem(const JsonValue& catalogue, const std::string& id) {
    for (const auto& [groupKey, group] : catalogue.Members()) {
        for (const auto& [itemKey, item] : group.Members()) {
            if (item["id"].AsString() == id) return item;
        }
    }
    return {};
}

JsonValue GetItems(const Call& call) {
    return JsonValue::Object({{"items", Catalogue(call, call.CurrentPlayer())}});
}

/// Only a pack that the catalogue prices in gems, or gives, can be had here: the rest are sold for real money.
JsonValue PurchaseCurrencyIapWithGems(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string id = call.body["Id"].AsString();
    const JsonValue item = FindItem(Catalogue(call, player), id);
    if (item.IsNull()) throw Refusal("KVX-404", "no such pack");
    const int gems = item["price"]["gems"].AsInt();
    const bool free = item["price"]["free"].AsDouble() > 0;
    if (gems <= 0 && !free) throw Refusal("KVX-400", "sold for real money only");
    if (free && item["uniquePurchaseDone"].AsBool()) throw Refusal("KVX-409", "already taken");
    Charge(player, Currency::Gem, JsonValue::Object({{"gems", gems}}));
    const JsonValue items = item["items"];
    Grant(player, items);
    if (free) BoughtOnce(player).Set(id, true);
    JsonValue reward = JsonValue::Object(
        {{"currency",
          JsonValue::Object({{"gold", items["gold"]}, {"gems", items["gems"]}, {"tokens", items["tokens"]}})},
         {"genericCurrencies",
          items["genericCurrencies"].IsNull() ? JsonValue::Object() : items["genericCurrencies"]}});
    return JsonValue::Object({{"reward", reward}});
}

/// The player's spending profile as the store's analytics read it, from what the stand-in knows of the player.
JsonValue GetMonetizationConfigs(const Call& call) {
    const Player& player = call.CurrentPlayer();
    const bool paid = RealMoneyHistoryOf(call.world, player.info.userId).paid;
    const JsonValue properties = JsonValue::Object({
        {"country_locale", player.info.countryCode},
        {"world", player.info.topRegion},
        {"rank", player.info.rank},
        {"patent", player.info.currentPatent},
        {"pu", paid},
        {"pu_iap", paid},
    });
    return JsonValue::Object({{"monetizationConfigs", JsonValue::Object({{"playerProperties", properties},
                                                                         {"segments", JsonValue::Array()}})}});
}

/// A pack of the catalogue sold for real money under a product of its own, such as the shards' and tickets': its
/// items, when the order names the catalogue's pack and that pack's product. Anything else is left to the product.
JsonValue GrantCataloguePack(const Call& call, Player& player, const RedeemOrder& order) {
    if (order.offerId.empty()) return {};
    const JsonValue item = FindItem(Catalogue(call, player), order.offerId);
    const std::string sku = item["sku"].AsString();
    if (item.IsNull() || sku.empty() || item["price"]["iap"].AsDouble() <= 0) return {};
    if (!order.productId.ends_with("." + sku)) return {};
    return item["items"];
}

/// A currency pack of the catalogue bought for real money while its group is on sale: what the sale makes of it. Any
/// other purchase is left to its product.
JsonValue GrantPackOnSale(const Call& call, Player& player, const RedeemOrder& order) {
    if (order.offerId.empty()) return {};
    const JsonValue item = FindItem(Catalogue(call, player), order.offerId);
    const std::string sku = item["sku"].AsString();
    if (item.IsNull() || item["itemModifier"].IsNull() || sku.empty() || !order.productId.ends_with("." + sku))
        return {};
    return item["items"];
}

KARVEX_REDEEM_GRANT("Generic", GrantCataloguePack);
KARVEX_REDEEM_GRANT("Default", GrantPackOnSale);
KARVEX_ROUTE("metagame.storeHandler.getItems", GetItems);
KARVEX_ROUTE("metagame.monetizationConfigsHandler.getMonetizationConfigs", GetMonetizationConfigs);
KARVEX_ROUTE("metagame.storeHandler.purchaseCurrencyIapWithGems", PurchaseCurrencyIapWithGems);

}  // namespace
}  // namespace karvex::backend
