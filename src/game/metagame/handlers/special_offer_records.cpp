/*
 * Maps the server's special offer records to their payload keys and flattens an offer's contents
 * into the store's form. Each Describe pairs a key with a member, nested records being described
 * by their own Describe. The quoted keys are the contract with the server: a member can be renamed
 * freely, a key cannot.
 */
#include "game/metagame/handlers/special_offer_records.h"

#include "base/fields.h"

namespace karvex::metagame {

void OfferCurrencies::Describe(Fields& fields) {
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
    fields("genericCurrencies", genericCurrencies);
}

void OfferItems::Describe(Fields& fields) {
    fields("gears", gears);
    fields("weapons", weapons);
    fields("temporaryBoosts", temporaryBoosts);
    fields("lootBoxes", lootBoxes);
    fields("specialBullets", specialBullets);
}

// Merges the two groups, currencies and items, into one flat record by copying, so the response
// stays unchanged. A new kind of content needs a line here as well as in Describe, or it is read
// and then silently lost.
store::SpecialOfferContents ResponseOfferContents::ToSpecialOfferContents() const {
    store::SpecialOfferContents contents;
    contents.gold = currencies.gold;
    contents.gems = currencies.gems;
    contents.tokens = currencies.tokens;
    contents.genericCurrencies = currencies.genericCurrencies;
    contents.gears = items.gears;
    contents.weapons = items.weapons;
    contents.temporaryBoosts = items.temporaryBoosts;
    contents.specialBullets = items.specialBullets;
    contents.lootBoxes = items.lootBoxes;
    return contents;
}

void ResponseOfferContents::Describe(Fields& fields) {
    fields("currencies", currencies);
    fields("items", items);
}

void MainOffer::Describe(Fields& fields) {
    fields("itemId", itemId);
    fields("offerType", offerType);
}

void SpecialOfferResponseLayout::Describe(Fields& fields) {
    fields("titleId", titleId);
    fields("title", title);
    fields("mockPrice", mockPrice);
    fields("mockProductId", mockProductId);
    fields("showValueX", showValueX);
    fields("showPercent", showPercent);
    fields("showCrossedPrice", showCrossedPrice);
    fields("showRecentlyBought", showRecentlyBought);
    fields("showFewLeft", showFewLeft);
    fields("specialOfferLayout", specialOfferLayout);
    // Optional, so a missing main offer stays distinguishable from one with empty strings.
    fields("mainOffer", mainOffer);
    fields("showOfferPopup", showOfferPopup);
}

void HardCurrencyCost::Describe(Fields& fields) {
    fields("gems", gems);
}

}  // namespace karvex::metagame
