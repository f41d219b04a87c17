/*
 * Moves currency in and out of a player's balances and keeps the record of charges already
 * handled. Charge spends through Take, which refuses what the balance cannot cover, and Grant adds
 * gems, tokens and generic currencies through Give, which clamps. NoteCharge and ChargeOnce share
 * the player's "charges" feature, keyed by charge id, so a charge noted by either counts as
 * handled for the other.
 */
#include "backend/routes/wallet.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "backend/routes.h"

namespace karvex::backend {
namespace {

// Both checks come before the subtraction, so a refused cost leaves the balance as it was and an
// accepted one never takes it below zero.
void Take(int& balance, int amount) {
    if (amount < 0) throw Refusal("KVX-400", "negative cost");
    if (amount > balance) throw Refusal("KVX-403", "not enough currency");
    balance -= amount;
}

// The sum is made in 64 bits so that it cannot overflow before the clamp: 2147483647 plus 10 stays
// 2147483647, and 5 plus -8 gives 0.
void Give(int& balance, int amount) {
    balance =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{balance} + amount, 0, std::numeric_limits<int>::max()));
}

JsonValue GetPlayerCurrencies(const Call& call) {
    JsonValue currencies = JsonValue::Object();
    for (const auto& [name, amount] : call.CurrentPlayer().genericCurrencies) {
        currencies.Set(name, JsonValue::Object({{"value", amount}}));
    }
    return JsonValue::Object({{"currencies", currencies}});
}

KARVEX_ROUTE("metagame.genericCurrenciesHandler.getPlayerCurrencies", GetPlayerCurrencies);

}  // namespace

bool NoteCharge(Player& player, const std::string& chargeId) {
    if (chargeId.empty()) return true;
    JsonValue& charges = player.features["charges"];
    if (!charges.IsObject()) charges = JsonValue::Object();
    if (!charges[chargeId].IsNull()) return false;
    // A bare true holds no answer: ChargeOnce, given this id later, returns an empty value without
    // running its work.
    charges.Set(chargeId, true);
    return true;
}

JsonValue ChargeOnce(const Call& call, const std::string& chargeId, const std::function<JsonValue()>& work) {
    if (chargeId.empty()) return work();
    Player& player = call.CurrentPlayer();
    const JsonValue handled = player.features["charges"][chargeId];
    if (handled.IsObject()) {
        if (handled.Contains("refused")) {
            throw Refusal(handled["refused"]["code"].AsString(), handled["refused"]["msg"].AsString());
        }
        return handled["answer"];
    }
    // Noted by the settling of charges, or by a stand-in that kept no answers: it was handled, its answer is lost.
    if (!handled.IsNull()) return {};

    // Looks "charges" up again once the work is done, since the work may itself have changed the
    // player's features.
    const auto keep = [&](JsonValue note) {
        JsonValue& charges = player.features["charges"];
        if (!charges.IsObject()) charges = JsonValue::Object();
        charges.Set(chargeId, std::move(note));
    };
    const auto keepRefusal = [&](const std::string& code, const std::string& message) {
        const JsonValue note = JsonValue::Object({{"refused", JsonValue::Object({{"code", code}, {"msg", message}})}});
        // Captures the user id, not the player, and finds the player again in the world it is
        // handed, as the one from the call may no longer be there.
        call.world.KeepIfUndone([userId = player.info.userId, chargeId, note](World& world) {
            Player* kept = world.FindPlayer(userId);
            if (!kept) return;
            JsonValue& charges = kept->features["charges"];
            if (!charges.IsObject()) charges = JsonValue::Object();
            charges.Set(chargeId, note);
        });
    };
    try {
        const JsonValue answer = work();
        // The answer is wrapped in an object, so even a null answer leaves a note that reads as
        // handled.
        keep(JsonValue::Object({{"answer", answer}}));
        return answer;
    } catch (const Refusal& refusal) {
        keepRefusal(refusal.Code(), refusal.what());
        throw;
    } catch (const std::exception& error) {
        // The first caller gets the original exception, while a repeat of the id gets a Refusal
        // with KVX-500 and the same message.
        keepRefusal("KVX-500", error.what());
        throw;
    }
}

void Charge(Player& player, Currency currency, const JsonValue& cost) {
    switch (currency) {
        case Currency::None:
        case Currency::Gold: return;
        case Currency::Gem: return Take(player.info.gems, cost["gems"].AsInt());
        case Currency::Token: return Take(player.info.tokens, cost["tokens"].AsInt());
        case Currency::Generic:
            return Take(player.genericCurrencies[cost["currency"]["name"].AsString()],
                        cost["currency"]["cost"].AsInt());
    }
    // Reached when a number outside the enum was cast to Currency; each named value returns above.
    throw Refusal("KVX-400", "unknown currency");
}

// Both refusals come before the assignment, so a bad purchase leaves the old gold in place. The
// new balance replaces the old one; the cost is checked but not subtracted.
void TakeGoldOfPurchase(Player& player, const JsonValue& purchase) {
    const std::int64_t gold = purchase["playerGold"].AsInt64();
    if (gold < 0) throw Refusal("KVX-400", "a balance below nothing");
    if (purchase["cost"]["gold"].AsInt64() < 0) throw Refusal("KVX-400", "negative cost");
    player.info.gold = gold;
}

void Grant(Player& player, const JsonValue& items) {
    player.info.gold += items["gold"].AsInt64();
    Give(player.info.gems, items["gems"].AsInt());
    Give(player.info.tokens, items["tokens"].AsInt());
    for (const JsonValue& id : items["weapons"].Items()) player.GrantWeapon(id.AsString());
    for (const JsonValue& id : items["gears"].Items()) player.GrantGear(id.AsString());
    for (const auto& [name, amount] : items["genericCurrencies"].Members()) {
        Give(player.genericCurrencies[name], amount.AsInt());
    }
}

}  // namespace karvex::backend
