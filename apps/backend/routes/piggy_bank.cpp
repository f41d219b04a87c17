// The piggy bank: the game tells the server how full its bank is before it sells it, and the purchase grants the gems
// of the bank so told, once.

#include <algorithm>
#include <cmath>

#include "backend/routes.h"
#include "backend/routes/iap.h"

namespace karvex::backend {
namespace {

constexpr double BreakableShare = 0.5;

JsonValue SyncPiggyBank(const Call& call) {
    const float fill = call.body["fillAmount"].AsFloat();
    if (!std::isfinite(fill) || fill < 0 || fill > 1) throw Refusal("KVX-400", "fill out of range");
    JsonValue& bank = call.CurrentPlayer().features["piggyBank"];
    const int opened = bank["timesBroken"].AsInt();
    if (call.body["timesBroken"].AsInt(-1) != opened) throw Refusal("KVX-409", "another bank");
    bank.Set("timesBroken", opened).Set("fillAmount", fill).Set("testGroup", call.body["testGroup"].AsString());
    return {};
}

/// A product of the piggy bank's own; any other sold through it grants its own items.
bool IsPiggyBankProduct(const std::string& productId) {
    const std::size_t dot = productId.rfind('.');
    return productId.compare(dot == std::string::npos ? 0 : dot + 1, 9, "piggybank") == 0;
}

JsonValue BreakPiggyBank(const Call& call, Player& player, const RedeemOrder& order) {
    if (!IsPiggyBankProduct(order.productId)) return {};
    JsonValue& bank = player.features["piggyBank"];
    const double fill = bank["fillAmount"].AsDouble();
    if (fill < BreakableShare) throw Refusal("KVX-409", "the piggy bank cannot be opened");
    const int opened = bank["timesBroken"].AsInt();
    const JsonValue capacities = call.world.Content("backend/piggy_bank.json")["maxAmountToBreak"];
    const int last = static_cast<int>(capacities.Size()) - 1;
    const int capacity = last < 0 ? 0 : capacities.At(static_cast<std::size_t>(std::clamp(opened, 0, last))).AsInt();
    const int gems = static_cast<int>(std::lround(fill * capacity));
    bank.Set("timesBroken", opened + 1).Set("fillAmount", 0.0);
    return JsonValue::Object({{"gems", gems}});
}

KARVEX_REDEEM_GRANT("PiggyBank", BreakPiggyBank);
KARVEX_ROUTE("metagame.piggyBankHandler.syncPiggyBank", SyncPiggyBank);

}  // namespace
}  // namespace karvex::backend
