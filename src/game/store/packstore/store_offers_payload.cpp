/*
 * Names the keys of the server's offer record and converts that record into the store's own
 * `SpecialOfferData`. The conversion makes no test of completeness: a missing layout or main offer
 * is replaced by a default record, and missing contents leave those of a new offer. `IsComplete`
 * is what tells such an offer from a full one.
 */
#include "game/store/packstore/store_offers_payload.h"

#include "base/fields.h"

namespace karvex::store {
namespace {

/// By name in any case; the fallback for a name that is none of them.
template <class E>
E ParseIgnoringCase(std::string_view text, E fallback) {
    return TryParseEnum<E>(text, true).value_or(fallback);
}

}  // namespace

void StoreOffersPayload::Trigger::Describe(Fields& fields) {
    fields("name", name);
    fields("Value", Value);
}

void StoreOffersPayload::Describe(Fields& fields) {
    fields("offerId", offerId);
    fields("productId", productId);
    fields("contents", contents);
    fields("storeLayout", storeLayout);
    fields("cost", cost);
    fields("expireAt", expireAt);
    fields("isEnabled", isEnabled);
    fields("availablePurchases", availablePurchases);
    fields("source", source);
    fields("triggers", triggers);
    fields("name", name);
    fields("audienceName", audienceName);
}

SpecialOfferData StoreOffersPayload::ToSpecialOfferData() const {
    SpecialOfferData offer;
    // Default records stand in for missing ones, so the reads below need no test of their own.
    const metagame::SpecialOfferResponseLayout layout = storeLayout.value_or(metagame::SpecialOfferResponseLayout());
    const metagame::MainOffer main = layout.mainOffer.value_or(metagame::MainOffer());
    offer.Layout.MainOffer =
        SpecialMainOffer{main.itemId, ParseIgnoringCase(main.offerType, MainSpecialOfferType::None)};
    offer.Layout.TitleId = layout.titleId;
    offer.Layout.ShowValueX = layout.showValueX;
    offer.Layout.ShowPercent = layout.showPercent;
    offer.Layout.ShowCrossedPrice = layout.showCrossedPrice;
    offer.Layout.ShowRecentlyBought = layout.showRecentlyBought;
    // The one flag that changes its name on the way: the server's `showFewLeft` becomes the
    // high-demand tag.
    offer.Layout.ShowHighDemandTag = layout.showFewLeft;
    // The end time and the purchase count come from the offer itself, though the result keeps them
    // in its layout.
    offer.Layout.ExpiresAt = expireAt;
    offer.Layout.AvailablePurchases = availablePurchases;
    offer.Layout.SpecialOfferLayout = SpecialOfferStoreLayout::ParseEnumLayout(layout.specialOfferLayout);
    offer.Layout.ShowOfferPopup = layout.showOfferPopup;
    offer.Pricing = SpecialOfferPricing(layout.mockProductId, productId, layout.mockPrice, 0);
    if (contents) offer.Contents = contents->ToSpecialOfferContents();
    const auto sourceValue = static_cast<OfferSource>(source);
    // The cast accepts a number that names no source, so the test comes after it and turns such a
    // number into `StoreOffer`.
    offer.Source = IsDefined(sourceValue) ? sourceValue : OfferSource::StoreOffer;
    offer.Id = offerId;
    offer.IsEnabled = isEnabled;
    offer.Type = SpecialOfferType::SpecialOffer;
    // Triggers keep their order, and repeated names stay separate entries.
    for (const Trigger& trigger : triggers) offer.Triggers.emplace_back(trigger.name, trigger.Value);
    offer.Name = name;
    offer.AudienceName = audienceName;
    return offer;
}

}  // namespace karvex::store
