// The discounts that follow a real-money purchase (backend/discounts.json). Each player's state is the pack that opened
// the progressive discount's ladder with the step on offer, and the last pack bought at full price.

#include <algorithm>
#include <string>
#include <vector>

#include "backend/routes.h"
#include "backend/routes/iap.h"
#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

constexpr const char* Feature = "postPurchaseDiscount";
constexpr const char* Processor = "PostPurchaseDiscount";
constexpr const char* MismatchCode = "KVX-PPD-001";

JsonValue& StateOf(Player& player) {
    return player.features[Feature];
}

bool IsDiscountPack(const std::string& productId) {
    const std::size_t dot = productId.rfind('.');
    return productId.compare(dot == std::string::npos ? 0 : dot + 1, 12, "discountpack") == 0;
}

int Steps(const Call& call) {
    return call.world.Content("backend/discounts.json")["steps"].AsInt(5);
}

/// A store pack of the game, as its ladder sees it.
struct StorePack {
    std::string productId;
    int priceTier = 0;
    bool isDiscountPack = false;
};

/// The game's store packs (its profile's list, in that order), read from the same content as the game reads.
std::vector<StorePack> StorePacks(const Call& call) {
    std::vector<StorePack> packs;
    for (const JsonValue& name : call.world.Content("resources/profile/ProfileData.json")["storeItemPacks"].Items()) {
        const JsonValue pack = call.world.Content("resources/" + name.AsString() + ".json");
        const JsonValue iapId = pack["_storeInfo"]["_iapId"];
        packs.push_back({iapId["_defaultId"].AsString(), iapId["_expectedPriceTier"].AsInt(),
                         pack["type"].AsString() == "DiscountItemPackData"});
    }
    return packs;
}

/// Whether the game finds no discount pack for the step of the ladder opened on the product, and so claims the step
/// free. The same choice as the game's: the step's target is the opening pack's price tier less the step's share of
/// it, in single precision, and a discount pack serves it when its tier is at most the target, within a tenth.
bool IsFreeStep(const Call& call, const std::string& original, int level) {
    constexpr float Tolerance = 0.1F;
    const int steps = Steps(call);
    if (level < 1 || level > steps) return false;
    const std::vector<StorePack> packs = StorePacks(call);
    const auto opening = std::ranges::find(packs, original, &StorePack::productId);
    const float tier = opening == packs.end() ? 0.0F : static_cast<float>(opening->priceTier);
    const float discount = static_cast<float>(level) / static_cast<float>(steps);
    const float target = (1 - discount) * tier;
    return std::ranges::none_of(packs, [&](const StorePack& pack) {
        return pack.isDiscountPack && target + Tolerance >= static_cast<float>(pack.priceTier);
    });
}

bool OpensLadder(const Call& call, const std::string& productId) {
    if (!call.world.backendConfig["ProgressiveDiscount"]["NewVersion"].AsBool(true)) return false;
    const JsonValue opening = call.world.Content("backend/discounts.json")["openingProducts"];
    return std::ranges::any_of(opening.Items(), [&](const JsonValue& id) { return id.AsString() == productId; });
}

/// What the product grants at full price, without its subscription.
JsonValue ItemsOf(const Call& call, const std::string& productId) {
    JsonValue items = call.world.Content("backend/products.json")[productId];
    if (items.IsObject()) items.Remove("subscription");
    return items;
}

/// A discount pack grants the contents of the opened ladder's pack and moves it a step on; without a ladder, those of
/// the last pack bought at full price.
JsonValue GrantDiscountPack(const Call& call, Player& player, const RedeemOrder& order) {
    if (!IsDiscountPack(order.productId)) return {};
    JsonValue& state = StateOf(player);
    const int level = state["level"].AsInt();
    const std::string original = state["originalProductID"].AsString();
    if (level >= 1 && level < Steps(call) && !original.empty()) {
        state.Set("level", level + 1);
        return ItemsOf(call, original);
    }
    const std::string last = state["lastProductID"].AsString();
    if (last.empty()) throw Refusal("KVX-PPD-002", "nothing to discount");
    return ItemsOf(call, last);
}

JsonValue ValidateDiscountProgress(const Call& call) {
    const JsonValue& state = StateOf(call.CurrentPlayer());
    const std::string original = state["originalProductID"].AsString();
    const int level = state["level"].AsInt();
    JsonValue answer = JsonValue::Object({{"originalProductID", original}, {"level", level}});
    const bool same = call.body["originalProductID"].AsString() == original && call.body["level"].AsInt() == level;
    if (!same) answer.Set("code", MismatchCode).Set("msg", "the ladder differs");
    return answer;
}

/// A step for which the game finds no discount pack is free: the last one, and any other that no pack is cheap enough
/// for. Claiming it closes the ladder.
JsonValue BuyDiscountReward(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    const std::string original = state["originalProductID"].AsString();
    if (original.empty() || !IsFreeStep(call, original, state["level"].AsInt())) {
        throw Refusal("KVX-PPD-002", "no free step on offer");
    }
    const JsonValue items = ItemsOf(call, original);
    Grant(player, items);
    state.Set("level", 0);
    return JsonValue::Object({{"iapItems", items}});
}

JsonValue CancelDiscountProgress(const Call& call) {
    StateOf(call.CurrentPlayer()).Set("level", 0);
    return {};
}

KARVEX_REDEEM_GRANT(Processor, GrantDiscountPack);
KARVEX_ROUTE("metagame.postPurchaseDiscountHandler.validateDiscountProgress", ValidateDiscountProgress);
KARVEX_ROUTE("metagame.postPurchaseDiscountHandler.buyDiscountReward", BuyDiscountReward);
KARVEX_ROUTE("metagame.postPurchaseDiscountHandler.cancelDiscountProgress", CancelDiscountProgress);

}  // namespace

void NoteFullPricePurchase(const Call& call, Player& player, const RedeemOrder& order) {
    if (IsDiscountPack(order.productId)) return;
    const JsonValue product = call.world.Content("backend/products.json")[order.productId];
    if (!product.IsObject() || product["subscription"].IsObject()) return;
    JsonValue& state = StateOf(player);
    state.Set("lastProductID", order.productId);
    // Another qualifying pack opens a new ladder on itself.
    if (OpensLadder(call, order.productId)) state.Set("originalProductID", order.productId).Set("level", 1);
}

}  // namespace karvex::backend
