/*
 * Converts the server's special offers into the store's own offer records, prepares the payload of
 * an offer request as JSON and as a hash, and reports offers that were seen. A list of offers is
 * first filtered, and each one that passes goes through the single conversion, which fills missing
 * parts with empty ones. Source numbers and main offer types that are not recognised become None,
 * so the store gets no unnamed value from them.
 */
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

// The cast alone would accept any number and yield a value that no enumerator names. The switch
// lets only the three listed sources through. A source added to the enum has to be added here as
// well, or it turns into None.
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
    // Unsigned arithmetic makes the overflow wrap. The order of the arguments counts: Combine(2,
    // 3) is 794 ^ 3 = 793, while Combine(3, 2) is 1191 ^ 2 = 1189.
    return (hash * 397U) ^ next;
}

std::uint32_t HashOf(const std::string& text) {
    // Keeps the low 32 bits where size_t is wider. The standard promises equal std::hash results
    // only within one run of the program, so a hash built on this should not be stored or compared
    // across runs.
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

// Covers the same eight fields as ToJson. A field added there but not here would give payloads
// that differ only in it the same hash. Changing the order of the steps changes the result.
std::size_t GetSpecialOfferPayload::Hash() const {
    std::uint32_t hash = static_cast<std::uint32_t>(avgTkt);
    hash = Combine(hash, static_cast<std::uint32_t>(dslp));
    hash = Combine(hash, static_cast<std::uint32_t>(gems));
    hash = Combine(hash, static_cast<std::uint32_t>(topRegion));
    const auto date = static_cast<std::uint64_t>(installDate);
    // Folds the 64-bit date into 32 bits by mixing its halves, so that the upper one counts too:
    // 4294967301 is 1 above and 5 below, which gives 5 ^ 1 = 4.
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
    // The empty callback means that nobody learns whether the report arrived. It is sent in
    // parallel and so does not wait its turn among the queued requests.
    _socketHandler->SendRequestParallel(_routesBuilder.RouteForAction(seeOfferAction), request.ToJson(),
                                        SuccessAnswer({}));
}

store::SpecialOfferData SpecialOfferHandler::SpecialOfferDataFromSpecialOfferRequestResponse(
    const GetSpecialOfferResponse& response) {
    // An offer without its layout, main offer or contents converts with empty ones here; the list conversion below
    // leaves such an offer out, as it could not be shown.
    const SpecialOfferResponseLayout layout = response.storeLayout.value_or(SpecialOfferResponseLayout());
    // The layout is already a full value here, so its main offer can be read without another test,
    // even if the response had no layout at all.
    const MainOffer main = layout.mainOffer.value_or(MainOffer());

    // The offer model's records are plain aggregates: each is built whole, from its parts in their order.
    const store::SpecialMainOffer mainOffer{main.itemId,
                                            ParseIgnoringCase(main.offerType, store::MainSpecialOfferType::None)};
    // Expiry and remaining purchases come from the response itself, the rest from its layout. The
    // layout's showFewLeft feeds ShowHighDemandTag, despite the different name.
    store::SpecialOfferStoreLayout storeLayout{
        .TitleId = layout.titleId,
        .ShowValueX = layout.showValueX,
        .ShowPercent = layout.showPercent,
        .ShowCrossedPrice = layout.showCrossedPrice,
        .ShowRecentlyBought = layout.showRecentlyBought,
        .ShowHighDemandTag = layout.showFewLeft,
        .ExpiresAt = response.expireAt,
        .AvailablePurchases = response.availablePurchases,
        .SpecialOfferLayout = store::SpecialOfferStoreLayout::ParseEnumLayout(layout.specialOfferLayout),
        .MainOffer = mainOffer,
        .ShowOfferPopup = layout.showOfferPopup,
    };
    // The layout's mock product comes before the real one. Both are product ids, so swapping them
    // could go unnoticed.
    store::SpecialOfferPricing pricing(layout.mockProductId, response.productId, layout.mockPrice, 0);
    store::SpecialOfferContents contents =
        response.contents ? response.contents->ToSpecialOfferContents() : store::SpecialOfferContents();
    // The locals are moved in, as they are not used again. Triggers and both names stay empty
    // because the response is not asked for them.
    return {
        .Id = response.offerId,
        .IsEnabled = response.isEnabled,
        .EligibilityToolTag = response.eligibilityToolTag,
        .RecommendationId = response.recommendationId,
        .Source = SourceOf(response.source),
        .Type = response.isWorldOffer ? store::SpecialOfferType::WorldOffer : store::SpecialOfferType::SpecialOffer,
        .Contents = std::move(contents),
        .Pricing = std::move(pricing),
        .Layout = std::move(storeLayout),
        .Triggers = {},
        .Name = "",
        .AudienceName = "",
    };
}

std::vector<store::SpecialOfferData> SpecialOfferHandler::GetSpecialOfferDataFromAllSpecialOffersRequestResponse(
    const GetAllSpecialOffersResponse& response) {
    std::vector<store::SpecialOfferData> offers;
    for (const GetSpecialOfferResponse& offer : response.offers) {
        // The order of the tests matters: storeLayout must be known to hold a value before its
        // mainOffer is looked at.
        const bool isComplete = offer.storeLayout && offer.storeLayout->mainOffer && offer.contents;
        // Offers that are invalid or incomplete are skipped without a notice, and the rest keep
        // the server's order. Of three offers whose second lacks contents, the first and third are
        // returned.
        if (offer.isValid && isComplete) offers.push_back(SpecialOfferDataFromSpecialOfferRequestResponse(offer));
    }
    return offers;
}

}  // namespace karvex::metagame
