#include "game/metagame/handlers/special_offer_handler.h"

#include <cstdint>

#include "base/fields.h"

namespace karvex::metagame {
namespace {

/// By name in any case; the fallback for a name that is none of them.
template <class E>
E ParseIgnoringCase(std::string_view text, E fallback) {
    return TryParseEnum<E>(text, true).value_or(fallback);
}

store::OfferSource SourceOf(int value) {
    switch (const auto source = static_cast<store::OfferSource>(value)) {
        case store::OfferSource::StoreOffer:
        case store::OfferSource::LoginRewards:
        case store::OfferSource::PersonalOffer: return source;
        default: return store::OfferSource::None;
    }
}

/// Hashes combine as `hash * 397 ^ next`, in 32 bits that wrap.
std::uint32_t Combine(std::uint32_t hash, std::uint32_t next) {
    return (hash * 397U) ^ next;
}

std::uint32_t HashOf(const std::string& text) {
    return text.empty() ? 0U : static_cast<std::uint32_t>(std::hash<std::string>()(text));
}

}  // namespace

void GetSpecialOfferResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("isValid", isValid);
    fields("utcTimeNow", utcTimeNow);
    fields("eligibilityToolTag", eligibilityToolTag);
    fields("recommendationId", recommendationId);
    fields("offerId", offerId);
    fields("productId", productId);
    fields("contents", contents);
    fields("storeLayout", storeLayout);
    fields("cost", cost);
    fields("expireAt", expireAt);
    fields("isWorldOffer", isWorldOffer);
    fields("isEnabled", isEnabled);
    fields("availablePurchases", availablePurchases);
    fields("source", source);
}

void GetAllSpecialOffersResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("offers", offers);
}

std::size_t GetSpecialOfferPayload::Hash() const {
    std::uint32_t hash = static_cast<std::uint32_t>(avgTkt);
    hash = Combine(hash, static_cast<std::uint32_t>(dslp));
    hash = Combine(hash, static_cast<std::uint32_t>(gems));
    hash = Combine(hash, static_cast<std::uint32_t>(topRegion));
    const auto date = static_cast<std::uint64_t>(installDate);
    hash = Combine(hash, static_cast<std::uint32_t>(date) ^ static_cast<std::uint32_t>(date >> 32));
    hash = Combine(hash, static_cast<std::uint32_t>(playingTime));
    hash = Combine(hash, HashOf(eligibilityToolTag));
    hash = Combine(hash, HashOf(modelName));
    return hash;
}

JsonValue GetSpecialOfferPayload::ToJson() const {
    return JsonValue::Object({
        {"eligibilityToolTag", eligibilityToolTag},
        {"modelName", modelName},
        {"avgTkt", avgTkt},
        {"dslp", dslp},
        {"playingTime", playingTime},
        {"installDate", installDate},
        {"gems", gems},
        {"topRegion", topRegion},
    });
}

void SpecialOfferHandler::SeeOfferRequest::Describe(Fields& fields) {
    fields("offerId", offerId);
    fields("eligibilityToolTag", eligibilityToolTag);
    fields("location", location);
}

void SpecialOfferHandler::SeeOffer(const store::SpecialOfferData& offer, const std::string& location) const {
    const SeeOfferRequest request{
        .offerId = offer.Id, .eligibilityToolTag = offer.EligibilityToolTag, .location = location};
    SendCommandParallel(seeOfferAction, request.ToJson(), {});
}

store::SpecialOfferData SpecialOfferHandler::SpecialOfferDataFromSpecialOfferRequestResponse(
    const GetSpecialOfferResponse& response) {
    const SpecialOfferResponseLayout layout = response.storeLayout.value_or(SpecialOfferResponseLayout());
    const MainOffer main = layout.mainOffer.value_or(MainOffer());

    store::SpecialOfferData offer;
    offer.Id = response.offerId;
    offer.IsEnabled = response.isEnabled;
    offer.EligibilityToolTag = response.eligibilityToolTag;
    offer.RecommendationId = response.recommendationId;
    offer.Source = SourceOf(response.source);
    offer.Type = response.isWorldOffer ? store::SpecialOfferType::WorldOffer : store::SpecialOfferType::SpecialOffer;
    if (response.contents) offer.Contents = response.contents->ToSpecialOfferContents();
    offer.Pricing = store::SpecialOfferPricing(layout.mockProductId, response.productId, layout.mockPrice, 0);
    offer.Layout.TitleId = layout.titleId;
    offer.Layout.ShowValueX = layout.showValueX;
    offer.Layout.ShowPercent = layout.showPercent;
    offer.Layout.ShowCrossedPrice = layout.showCrossedPrice;
    offer.Layout.ShowRecentlyBought = layout.showRecentlyBought;
    offer.Layout.ShowHighDemandTag = layout.showFewLeft;
    offer.Layout.ExpiresAt = response.expireAt;
    offer.Layout.AvailablePurchases = response.availablePurchases;
    offer.Layout.SpecialOfferLayout = store::SpecialOfferStoreLayout::ParseEnumLayout(layout.specialOfferLayout);
    offer.Layout.MainOffer = {main.itemId, ParseIgnoringCase(main.offerType, store::MainSpecialOfferType::None)};
    offer.Layout.ShowOfferPopup = layout.showOfferPopup;
    return offer;
}

std::vector<store::SpecialOfferData> SpecialOfferHandler::GetSpecialOfferDataFromAllSpecialOffersRequestResponse(
    const GetAllSpecialOffersResponse& response) {
    std::vector<store::SpecialOfferData> offers;
    for (const GetSpecialOfferResponse& offer : response.offers) {
        const bool isComplete = offer.storeLayout && offer.storeLayout->mainOffer && offer.contents;
        if (offer.isValid && isComplete) offers.push_back(SpecialOfferDataFromSpecialOfferRequestResponse(offer));
    }
    return offers;
}

}  // namespace karvex::metagame
