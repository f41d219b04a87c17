// The offer cards that the game chooses on the device: the server keeps those it accepts, by offer type, and answers
// them as it keeps them.

#include "backend/routes.h"

namespace karvex::backend {
namespace {

// Filters the cards that a request brings, keeps the accepted ones in features["oneTimeOffers"]
// under the request's offer type, and answers them without the time of acceptance. Each request
// replaces the list of its type, even with an empty one. This is the limit for one such list.
constexpr int MostCards = 10;

/// The unique ids of the game's weapons.
std::vector<std::string> WeaponIds(World& world) {
    std::vector<std::string> found;
    for (const JsonValue& data : world.WeaponData()) found.push_back(data["_uniqueId"].AsString());
    return found;
}

bool Accepts(const std::vector<std::string>& known, Player& player, const JsonValue& card) {
    const std::string weaponId = card["productId"].AsString();
    // A missing discount reads as -1 and so fails the range check, while 0 and 100 both pass.
    const int discount = card["discountPercent"].AsInt(-1);
    return !card["offerId"].AsString().empty() && discount >= 0 && discount <= 100 &&
           std::ranges::find(known, weaponId) != known.end() && !player.FindWeapon(weaponId);
}

JsonValue RetrieveOffers(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string type = call.body["offerType"].AsString();
    if (type.empty()) throw Refusal("KVX-400", "no offer type");
    const std::vector<std::string> known = WeaponIds(call.world);
    JsonValue accepted = JsonValue::Array();
    for (const JsonValue& card : call.body["offers"].Items()) {
        // Only accepted cards count towards the limit: of 12 cards with 3 refused, the other 9 are
        // kept.
        if (accepted.Size() >= MostCards || !Accepts(known, player, card)) continue;
        // Only these fields are carried over, and the type is the request's, whatever the card
        // says.
        JsonValue kept = JsonValue::Object({{"offerId", card["offerId"]},
                                            {"productId", card["productId"]},
                                            {"offerType", type},
                                            {"discountPercent", card["discountPercent"]}});
        if (card.Contains("relativeCurrencyDelta")) kept.Set("relativeCurrencyDelta", card["relativeCurrencyDelta"]);
        kept.Set("acceptedAt", call.world.UnixNow());
        accepted.Append(kept);
    }
    JsonValue& offers = player.features["oneTimeOffers"];
    if (!offers.IsObject()) offers = JsonValue::Object();
    offers.Set(type, accepted);

    JsonValue answer = JsonValue::Array();
    // Each card is taken by value because Remove changes it.
    for (JsonValue card : accepted.Items()) {
        card.Remove("acceptedAt");
        answer.Append(card);
    }
    return JsonValue::Object({{"offers", answer}});
}

KARVEX_ROUTE("metagame.oneTimeOfferHandler.retrieveOffers", RetrieveOffers);

}  // namespace
}  // namespace karvex::backend
