/*
 * Keeps receipts under the player's "claimables" feature and pays each out once. AddClaimable
 * stores a receipt as unclaimed and gives its id; ApplyStoredClaim looks the id up, marks it
 * claimed and splits the payout: GrantedItems builds what the wallet's Grant takes, and
 * GrantReceiptExtras adds mods, boosts and special bullets to the profile. RecordGrant then notes
 * the claim in the world's claims.
 */
#include "backend/routes/claims.h"

#include "backend/routes/mods.h"
#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

/// By id: {"receipt", "claimed"}.
JsonValue& Claimables(Player& player) {
    JsonValue& claimables = player.features["claimables"];
    // A player with no stored claims yet starts from an empty object, so callers can index and set
    // at once.
    if (!claimables.IsObject()) claimables = JsonValue::Object();
    return claimables;
}

/// What the wallet grants for a receipt: the items not already owned, and the compensations of the others.
JsonValue GrantedItems(const JsonValue& receipt) {
    std::int64_t gold = receipt["gold"].AsInt64();
    int gems = receipt["gems"].AsInt();
    int tokens = receipt["tokens"].AsInt();
    JsonValue weapons = JsonValue::Array();
    JsonValue gears = JsonValue::Array();
    const auto take = [&](const JsonValue& entries, JsonValue& ids) {
        // A compensated entry adds to the totals and its id is left out. With gold 100 and two
        // weapons, one of them compensated with 50 gold, the result is gold 150 and one weapon id.
        for (const JsonValue& entry : entries.Items()) {
            const JsonValue& compensation = entry["compensation"];
            if (compensation.IsObject()) {
                gold += compensation["gold"].AsInt64();
                gems += compensation["gems"].AsInt();
                tokens += compensation["tokens"].AsInt();
            } else {
                ids.Append(entry["id"]);
            }
        }
    };
    take(receipt["weapons"], weapons);
    take(receipt["gears"], gears);
    return JsonValue::Object({{"gold", gold},
                              {"gems", gems},
                              {"tokens", tokens},
                              {"weapons", weapons},
                              {"gears", gears},
                              {"genericCurrencies", receipt["currencies"]}});
}

}  // namespace

void GrantReceiptExtras(World& world, Player& player, const JsonValue& receipt) {
    // The profile keeps these too: what a claim gave must be there when the game next reads the profile, which
    // replaces the game's own counts with the server's.
    GrantMods(world, player, receipt["mods"]);
    for (const JsonValue& boost : receipt["temporaryBoosts"].Items()) {
        if (!boost["compensation"].IsObject()) ++player.consumables[boost["id"].AsString()];
    }
    for (const JsonValue& bullets : receipt["specialBullets"].Items()) {
        const int amount = bullets["amount"].AsInt();
        if (amount > 0) player.consumables[bullets["id"].AsString()] += amount;
    }
}

JsonValue ApplyStoredClaim(World& world, Player& player, const std::string& claimableId) {
    JsonValue& claimables = Claimables(player);
    JsonValue claimable = claimables[claimableId];
    if (!claimable.IsObject()) return {};
    // An empty object is not null, so ApplyClaim stops here instead of trying the other sources of
    // claims.
    if (claimable["claimed"].AsBool()) return JsonValue::Object();
    claimable.Set("claimed", true);
    // The mark is stored back before anything is granted, so a repeated claim ends at the check
    // above.
    claimables.Set(claimableId, claimable);
    const JsonValue& receipt = claimable["receipt"];
    Grant(player, GrantedItems(receipt));
    GrantReceiptExtras(world, player, receipt);
    RecordGrant(world, player, "claimables:" + claimableId);
    return claimable["receipt"];
}

void RecordGrant(World& world, const Player& player, const std::string& claimId) {
    world.claims.Claim(player.info.userId, claimId, world.UnixNow());
}

std::string AddClaimable(Player& player, const JsonValue& receipt) {
    JsonValue& claimables = Claimables(player);
    // With two receipts kept, user u7 gets u7-claim-3. Claimed entries stay in the object;
    // removing one would let a later number repeat an id already given.
    const std::string id = player.info.userId + "-claim-" + std::to_string(claimables.Size() + 1);
    claimables.Set(id, JsonValue::Object({{"receipt", receipt}, {"claimed", false}}));
    return id;
}

bool IsStoredClaimClaimed(Player& player, const std::string& claimableId) {
    return Claimables(player)[claimableId]["claimed"].AsBool();
}

}  // namespace karvex::backend
