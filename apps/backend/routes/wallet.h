#pragma once

#include "backend/player.h"
#include "backend/routes.h"

namespace karvex::backend {

/// The numbers by which the game names what it paid with.
enum class Currency { None, Gold, Gem, Token, Generic };

/// Takes one currency's share of a cost ({"gems": 15, ...}), or refuses the request. Gold is the game's to count.
void Charge(Player& player, Currency currency, const JsonValue& cost);

/// Takes the gold that the game says the player holds after a purchase ("playerGold"): gold is the game's to count, but
/// a balance below nothing, or a gold price below nothing, cannot be, and is refused.
void TakeGoldOfPurchase(Player& player, const JsonValue& purchase);

/// Notes that the game's unconfirmed charge has been taken; false when it was noted before, or true without an id.
bool NoteCharge(Player& player, const std::string& chargeId);

/// Handles a charged request once. The first time the game sends the charge's id, the work runs, and its answer, or
/// its refusal, is kept with the note of the charge (a refusal's note survives the refusal); the same id again answers
/// what the first did and changes nothing. Without an id the work just runs.
JsonValue ChargeOnce(const Call& call, const std::string& chargeId, const std::function<JsonValue()>& work);

/// Gives what a pack holds: {"gold", "gems", "tokens", "weapons", "gears", "genericCurrencies"}.
void Grant(Player& player, const JsonValue& items);

}  // namespace karvex::backend
