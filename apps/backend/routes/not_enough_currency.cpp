// The currency packs offered to a player who lacks currency for a purchase: from the game's own table of the currency,
// the smallest pack that covers the shortfall, the next one that does, and the biggest as the best offer, each at the
// value that the player's next real-money purchase would grant.

#include <algorithm>

#include "backend/routes.h"
#include "backend/routes/iap.h"
#include "base/files.h"

namespace karvex::backend {
namespace {

struct Pack {
    std::string uniqueId;
    std::int64_t amount = 0;
};

/// The packs of the currency's table, from the smallest; none for a currency that has no table.
std::vector<Pack> PacksOf(World& world, const std::string& currencyType) {
    const std::string table = currencyType == "Soft"   ? "SoftCurrencyPackTable"
                              : currencyType == "Hard" ? "HardCurrencyPackTable"
                              : currencyType == "Pvp"  ? "PvpCurrencyPackTable"
                                                       : "";
    if (table.empty()) throw Refusal("KVX-400", "no currency packs for the currency type " + currencyType);
    std::vector<Pack> packs;
    for (const JsonValue& entry :
         world.Content("resources/packs/" + table + ".json")["storeItemPackInfoList"].Items()) {
        // "packs/HardCurrencyPack1": a pack of the same folder.
        const std::string path = entry["StoreItemPackData"].AsString();
        const std::string name = path.substr(path.find('/') + 1);
        if (!path.starts_with("packs/") || !IsSafeFileName(name)) continue;
        const JsonValue pack = world.Content("resources/packs/" + name + ".json");
        const std::int64_t amount = pack["_items"].At(0)["_amount"].AsInt64();
        if (!pack["_uniqueId"].AsString().empty() && amount > 0)
            packs.push_back({pack["_uniqueId"].AsString(), amount});
    }
    std::ranges::stable_sort(packs, {}, &Pack::amount);
    return packs;
}

JsonValue GetOptions(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::vector<Pack> packs = PacksOf(call.world, call.body["CurrencyType"].AsString());
    if (packs.empty()) return JsonValue::Object({{"options", JsonValue::Array()}, {"useFallback", true}});
    const double multiplier = FirstPurchaseDoubles(call, player) ? 2 : 1;
    const std::int64_t needed = call.body["CurrencyAmountNeeded"].AsInt64();

    std::vector<const Pack*> offered;
    for (const Pack& pack : packs) {
        if (static_cast<double>(pack.amount) * multiplier >= static_cast<double>(needed) && offered.size() < 2) {
            offered.push_back(&pack);
        }
    }
    if (offered.size() < 2) {
        // Only the biggest pack comes near enough.
        offered = {&packs.back()};
    } else if (offered.back() != &packs.back()) {
        offered.push_back(&packs.back());
    }
    JsonValue options = JsonValue::Array();
    for (const Pack* pack : offered) {
        options.Append(
            JsonValue::Object({{"uniqueId", pack->uniqueId}, {"valueMultiplier", multiplier}, {"amount", 0}}));
    }
    return JsonValue::Object({{"options", options}, {"useFallback", false}, {"bestOfferOption", offered.size() == 3}});
}

KARVEX_ROUTE("metagame.notEnoughCurrencyHandler.getOptions", GetOptions);

}  // namespace
}  // namespace karvex::backend
