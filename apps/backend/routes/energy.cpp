/*
 * Keeps the players' energy and its refills up to date on demand: nothing ticks, and CurrentEnergy
 * works out from the clock what has accrued whenever it is called. Both routes go through it, so
 * even the listing route writes to the player. The rules come from the world's content by energy
 * type, with limits and timing under "status" and the price under "config".
 */
#include "backend/routes/energy.h"

#include <algorithm>

#include "backend/routes.h"
#include "backend/routes/wallet.h"
#include "base/fields.h"

namespace karvex::backend {
namespace {

constexpr std::int64_t SecondsPerDay = 86400;

JsonValue AllRules(World& world) {
    return world.Content("backend/energies.json");
}

// Only whole intervals turn into energy, and the remainder stays on the clock: with interval 600,
// startDate 1000 and now 2500, two units are added and startDate becomes 2200, so 300 seconds
// already count towards the next. At the maximum the clock restarts at now, so time spent full is
// not banked.
void Recharge(Energy& energy, const JsonValue& rules, std::int64_t now) {
    const int maximum = rules["maxEnergy"].AsInt();
    const std::int64_t interval = rules["rechargeInterval"].AsInt(1);
    const std::int64_t units = std::max<std::int64_t>(0, now - energy.startDate) / interval;
    energy.energy = static_cast<int>(std::min<std::int64_t>(maximum, energy.energy + units));
    energy.startDate = energy.energy == maximum ? now : energy.startDate + units * interval;
}

// Periods are aligned to the configured offset, not to the player: with offset 0, a one-day period
// and now 200000, the period starts at 172800. A new period sets the count to the maximum, so
// unused refills do not pile up.
void RenewRefills(Energy& energy, const JsonValue& rules, std::int64_t now) {
    const std::int64_t period = rules["refillRenewalInterval"].AsInt(1) * SecondsPerDay;
    const std::int64_t periodStart = now - (now - rules["refillIntervalOffset"].AsInt()) % period;
    if (periodStart <= energy.refillStartDate) return;
    energy.refills = rules["maxRefills"].AsInt();
    energy.refillStartDate = periodStart;
}

JsonValue GetEnergies(const Call& call) {
    JsonValue energies = JsonValue::Object();
    for (auto [type, info] : AllRules(call.world).Members()) {
        JsonValue status = info["status"];
        status.Set("energyType", type).Merge(ToJson(CurrentEnergy(call.world, call.CurrentPlayer(), type)));
        energies.Set(type, info.Set("status", status));
    }
    return JsonValue::Object({{"energies", energies}});
}

JsonValue BuyEnergy(const Call& call) {
    return ChargeOnce(call, call.body["chargeId"].AsString(), [&]() -> JsonValue {
        Player& player = call.CurrentPlayer();
        const std::string type = call.body["energyType"].AsString();
        Energy& energy = CurrentEnergy(call.world, player, type);
        const JsonValue rules = AllRules(call.world)[type];

        const auto currency = static_cast<Currency>(call.body["currencyType"].AsInt());
        // Charge runs before the energy changes, so an exception from it leaves the amount as it
        // was.
        Charge(player, currency, rules["config"]["refillCost"]);
        if (currency == Currency::None) energy.refills = std::max(0, energy.refills - 1);
        energy.energy = rules["status"]["maxEnergy"].AsInt();
        return {};
    });
}

KARVEX_ROUTE("metagame.energyHandler.getEnergies", GetEnergies);
KARVEX_ROUTE("metagame.playerHandler.buyEnergy", BuyEnergy);

}  // namespace

Energy& CurrentEnergy(World& world, Player& player, const std::string& type) {
    const JsonValue rules = AllRules(world)[type]["status"];
    // This check precedes the lookup that creates an entry, so an unknown type leaves nothing in
    // the player's record.
    if (rules.IsNull()) throw Refusal("KVX-400", "unknown energy type");
    Energy& energy = player.energies[type];  // a new one has been recharging since 1970, so it starts full
    Recharge(energy, rules, world.UnixNow());
    RenewRefills(energy, rules, world.UnixNow());
    return energy;
}

}  // namespace karvex::backend
