/*
 * Serves the loot boxes on offer and turns each box a player gets into a receipt of rewards. Both
 * ways of getting a box, buying one with gems or having one among a purchase's items, look it up
 * by id and roll it through NextReceipt, which advances a counter kept in the player's features.
 * They differ in when the claim is made: a box bought with gems leaves a stored claim whose id is
 * answered, while OpenLootBoxes applies its claims at once and writes the receipts into the
 * purchase's items.
 */
#include <cstdint>
#include <random>
#include <string>

#include "backend/routes/loot_boxes.h"

#include "backend/routes/claims.h"
#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

// Only noted on the weapon's receipt entry as its compensation; Roll does not add it to the
// receipt's own gold.
constexpr std::int64_t DuplicateWeaponGold = 1000;

/// The boxes on offer, without the stand-in's own "draws"; their hash names this text.
JsonValue Definitions(const Call& call) {
    JsonValue info = JsonValue::Object();
    for (const auto& [key, value] : call.world.Content("backend/loot_boxes.json").Members()) {
        if (key != "draws" && key != "hash") info.Set(key, value);
    }
    // FNV-1a over the dumped text, in unsigned arithmetic that wraps. The hash is set only
    // afterwards, so it never covers itself, and a change to "draws" alone leaves it the same.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : info.Dump()) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    info.Set("hash", fmt::format("{:016x}", hash));
    return info;
}

JsonValue GetLootBoxInfoHash(const Call& call) {
    call.CurrentPlayer();
    return JsonValue::Object({{"hash", Definitions(call)["hash"]}});
}

JsonValue GetLootBoxInfo(const Call& call) {
    call.CurrentPlayer();
    return JsonValue::Object({{"lootBoxInfo", Definitions(call)}});
}

/// Null for a box that is not on offer.
JsonValue BoxOnOffer(const Call& call, const std::string& id) {
    for (const JsonValue& box : Definitions(call)["lootBoxes"].Items()) {
        if (box["lootBoxID"].AsString() == id && box["isEnable"].AsBool()) return box;
    }
    return {};
}

// For a request that must stop at an unknown or disabled box; OpenLootBoxes calls BoxOnOffer
// instead, so that one such box does not abort the rest.
JsonValue FindBox(const Call& call, const std::string& id) {
    JsonValue box = BoxOnOffer(call, id);
    if (box.IsNull()) throw Refusal("KVX-404", "unknown loot box");
    return box;
}

/// `draws` rewards of the box, each picked by its chance, the same for the same player and purchase.
JsonValue Roll(Player& player, const JsonValue& box, int draws, std::uint32_t seed) {
    std::mt19937 random(seed);
    const std::vector<JsonValue> table = box["rewardTableInstances"].Items();
    std::vector<double> weights;
    for (const JsonValue& entry : table) weights.push_back(entry["truePercentage"].AsDouble());
    // Weights are relative and need not add up to 100: 1 and 3 give chances of 25% and 75%. The
    // picked index is used on the table, so both must keep the same order.
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    std::int64_t gold = 0;
    int gems = 0;
    int tokens = 0;
    JsonValue weapons = JsonValue::Array();
    JsonValue currencies = JsonValue::Object();
    for (int i = 0; i < draws && !table.empty(); ++i) {
        const JsonValue& entry = table[pick(random)];
        const std::int64_t low = entry["minMax"]["min"].AsInt64();
        // The distribution needs low <= high; a min of 50 with a max of 20 gives exactly 50.
        const std::int64_t high = std::max(low, entry["minMax"]["max"].AsInt64());
        // Drawn for weapons too, where it goes unused; skipping it there could shift the later
        // picks of the same seed.
        const std::int64_t amount = std::uniform_int_distribution<std::int64_t>(low, high)(random);
        const std::string type = entry["itemType"]["type"].AsString();
        if (type == "gold") gold += amount;
        if (type == "gems") gems += static_cast<int>(amount);
        if (type == "token") tokens += static_cast<int>(amount);
        if (type == "generic-currency") {
            const std::string name = entry["itemType"]["subType"].AsString();
            currencies.Set(name, currencies[name].AsInt() + static_cast<int>(amount));
        }
        if (type == "weapon") {
            const std::string id = entry["itemID"].AsString();
            bool owned = player.FindWeapon(id) != nullptr;
            // A weapon drawn twice in one roll is not the player's yet, so the second copy is
            // found among the earlier draws.
            for (const JsonValue& earlier : weapons.Items()) owned = owned || earlier["id"].AsString() == id;
            JsonValue weapon = JsonValue::Object({{"id", id}});
            if (owned) weapon.Set("compensation", JsonValue::Object({{"gold", DuplicateWeaponGold}}));
            weapons.Append(weapon);
        }
    }
    JsonValue receipt = JsonValue::Object({{"gold", gold}, {"gems", gems}, {"tokens", tokens}});
    if (weapons.Size() > 0) receipt.Set("weapons", weapons);
    if (currencies.Size() > 0) receipt.Set("currencies", currencies);
    return receipt;
}

/// What one more box of the player's gives, drawn afresh for each box he gets.
JsonValue NextReceipt(const Call& call, Player& player, const JsonValue& box) {
    JsonValue& bought = player.features["lootBoxesBought"];
    // Counted before the seed is made, and across all kinds of box: with a player seed of 100, the
    // third box rolls with 103.
    bought = JsonValue(bought.AsInt() + 1);
    const int draws = std::max(1, call.world.Content("backend/loot_boxes.json")["draws"].AsInt(1));
    const std::uint32_t seed =
        static_cast<std::uint32_t>(call.world.SeedOf(player)) + static_cast<std::uint32_t>(bought.AsInt());
    return Roll(player, box, draws, seed);
}

/// Takes the price and keeps what the box gave, to be granted when it is claimed.
JsonValue BuyLootBox(const Call& call) {
    Player& player = call.CurrentPlayer();
    const JsonValue box = FindBox(call, call.body["lootBoxID"].AsString());
    // Follows the lookup, so an unknown box costs nothing, and precedes the roll, so a charge that
    // throws neither advances the counter nor stores a claim.
    Charge(player, Currency::Gem, JsonValue::Object({{"gems", box["price"].AsInt()}}));
    const std::string claimableID = AddClaimable(player, NextReceipt(call, player, box));
    return JsonValue::Object(
        {{"claimableID", claimableID}, {"lootBoxID", box["lootBoxID"]}, {"lootBoxVisualID", box["visualID"]}});
}

KARVEX_ROUTE("metagame.lootBoxHandler.getLootBoxInfoHash", GetLootBoxInfoHash);
KARVEX_ROUTE("metagame.lootBoxHandler.getLootBoxInfo", GetLootBoxInfo);
KARVEX_ROUTE("metagame.lootBoxHandler.buyLootBox", BuyLootBox);

}  // namespace

void OpenLootBoxes(const Call& call, Player& player, JsonValue& items) {
    if (!items["lootBoxes"].IsArray()) return;
    JsonValue opened = JsonValue::Array();
    for (JsonValue entry : items["lootBoxes"].Items()) {
        const JsonValue box = BoxOnOffer(call, entry["lootBoxID"].AsString());
        JsonValue receipts = JsonValue::Array();
        // Each box is claimed before the next is rolled. A box not on offer, or an amount of 0,
        // keeps its entry with empty receipts.
        for (int i = 0; !box.IsNull() && i < entry["amount"].AsInt(1); ++i) {
            // Kept as a claim of its own, claimed at once: the purchase grants it.
            receipts.Append(ApplyStoredClaim(call.world, player, AddClaimable(player, NextReceipt(call, player, box))));
        }
        if (!box.IsNull() && entry["lootBoxVisualID"].AsString().empty()) entry.Set("lootBoxVisualID", box["visualID"]);
        entry.Set("receipts", receipts);
        opened.Append(entry);
    }
    items.Set("lootBoxes", opened);
}

}  // namespace karvex::backend
