/*
 * Prices, describes and reports special offers. Product ids are adapted to the running edition as
 * they are set, so later price lookups in the running store use the adapted ids. The displayed
 * strings, the whole-number prices and the saving derived from them read the store when a product
 * id is set and the offer's own numbers otherwise. Nothing is cached, so a price can change
 * between two calls. Expiry is measured against the trusted clock, and the analytics part writes
 * an offer into a purchase's metadata.
 */
#include "game/store/special_offer_data.h"

#include <google/protobuf/struct.pb.h>

#include <cmath>

#include "base/fields.h"
#include "base/strings.h"
#include "engine/scene/engine.h"
#include "framework/analytics/catalog_maps.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/bundles/item_lookups.h"
#include "game/store/store.h"

namespace karvex::store {
namespace {

// A price without a product is written by the number formatter, like every amount that the screens show.
std::string DisplayablePrice(const std::string& productId, int price) {
    return productId.empty() ? localization::Number(price) : App::Store().GetPrice(productId);
}

// The number given with the offer also stands in when no registered item sells the product. The
// cast cuts the fraction off, so an expected 4.99 becomes 4.
int ExpectedPrice(const std::string& productId, int price) {
    const std::optional<double> expected =
        productId.empty() ? std::nullopt : App::Store().GetIapExpectedPrice(productId);
    return expected ? static_cast<int>(*expected) : price;
}

}  // namespace

void SpecialOfferContents::Describe(Fields& fields) {
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
    fields("gears", gears);
    fields("weapons", weapons);
    fields("temporaryBoosts", temporaryBoosts);
    fields("lootBoxes", lootBoxes);
    fields("specialBullets", specialBullets);
    fields("genericCurrencies", genericCurrencies);
}

// Designated initializers must follow the order in which IAPItems declares its members, so weapons
// come before gears here although this struct lists them the other way round.
metagame::IAPItems SpecialOfferContents::ToIapItems() const {
    return {.gold = gold,
            .gems = gems,
            .tokens = tokens,
            .weapons = weapons,
            .gears = gears,
            .temporaryBoosts = temporaryBoosts,
            .genericCurrencies = genericCurrencies,
            .lootBoxes = lootBoxes,
            .specialBullets = specialBullets};
}

// Both id setters pass through here. An id that does not contain the standard package id comes
// back unchanged.
std::string SpecialOfferPricing::ForThisEdition(std::string productId) {
    // Offers read without a running game (the tests of the offers' readers) have no edition to ask: their ids stay.
    if (productId.empty() || !Engine::Exists() || !core::RuntimeInfo::IsKorea()) return productId;
    const std::string& standard = app::ProductSettings::Get().bundleId;
    // An empty package id would match between every letter: without one there is nothing to swap.
    return standard.empty() ? productId : ReplaceAll(productId, standard, bundles::BundleId::KoreaId());
}

std::string SpecialOfferPricing::DisplayableOldPrice() const {
    return DisplayablePrice(_mockProductId, MockPrice);
}

std::string SpecialOfferPricing::DisplayableDiscountedPrice() const {
    return DisplayablePrice(_productId, Price);
}

// Unlike DiscountedPrice, this keeps the fraction and does not fall back to Price.
double SpecialOfferPricing::ExpectedIapPriceWithDiscount() const {
    return _productId.empty() ? 0 : App::Store().GetIapExpectedPrice(_productId).value_or(0);
}

int SpecialOfferPricing::OldPrice() const {
    return ExpectedPrice(_mockProductId, MockPrice);
}

int SpecialOfferPricing::DiscountedPrice() const {
    return ExpectedPrice(_productId, Price);
}

float SpecialOfferPricing::Discount() const {
    const int oldPrice = OldPrice();
    const int price = DiscountedPrice();
    // A zero old price would divide by zero, and a zero price would show as a full discount. A
    // price above the old one is let through and gives a negative result: 100 against 80 is -0.25.
    if (oldPrice == 0 || price == 0) return 0;
    return 1.0F - static_cast<float>(price) / static_cast<float>(oldPrice);
}

int SpecialOfferPricing::Value() const {
    const int oldPrice = OldPrice();
    const int price = DiscountedPrice();
    if (oldPrice == 0 || price == 0) return 1;
    // In single precision, step by step: 40 against 100 comes out just above 2.5, and so 3.
    const float ratio = static_cast<float>(price) / static_cast<float>(oldPrice);
    // Taking 1 away and adding it back does not cancel out in floats: for 40 against 100 the ratio
    // lies just above 0.4, but kept ends just below it. Dividing 1 by the ratio directly would
    // give exactly 2.5, which nearbyint, in its default mode, rounds to the even 2.
    const float discount = ratio - 1.0F;
    const float kept = discount + 1.0F;
    const float value = 1.0F / kept;
    return static_cast<int>(std::nearbyint(value));
}

std::string SpecialOfferStoreLayout::LocalizedTitle() const {
    return localization::Localization::Get(TitleId);
}

store::SpecialOfferLayout SpecialOfferStoreLayout::ParseEnumLayout(std::string_view text) {
    return TryParseEnum<store::SpecialOfferLayout>(text, true).value_or(store::SpecialOfferLayout::GoldCard);
}

SpecialOfferData SpecialOfferData::Clone() const {
    SpecialOfferData clone = *this;
    // Pricing is rebuilt from these four values, so a field added to it must be passed on here
    // too, or the clone gets its default.
    clone.Pricing = SpecialOfferPricing(Pricing.MockProductId(), Pricing.ProductId(), Pricing.MockPrice, Pricing.Price);
    return clone;
}

bool SpecialOfferData::IsExpired() const {
    // With 0.9 seconds left the offer has expired; with exactly one it has not. An end time left
    // at 0 means 1970, so such an offer counts as expired.
    return ExpiresAt() - core::TrustedClock::UtcNow() < TimeSpan::FromSeconds(1);
}

void SpecialOfferAnalyticsExtension::GetPurchaseAnalyticsMetadata(const SpecialOfferData& offer,
                                                                  google::protobuf::Struct& metadata) {
    // Held by reference, so that the writes below land in the caller's metadata and not in a copy.
    google::protobuf::Struct& fields = analytics::StructObjectField(metadata, "offer");
    const auto setFlag = [&](std::string_view key, bool flag) { analytics::SetStructFlag(fields, key, flag); };
    analytics::SetStructField(fields, "title", offer.Layout.TitleId);
    analytics::SetStructField(fields, "offer_id", offer.Id);
    setFlag("layout_percent", offer.Layout.ShowPercent);
    setFlag("layout_crossed", offer.Layout.ShowCrossedPrice);
    setFlag("layout_value", offer.Layout.ShowValueX);
    setFlag("layout_few_left", offer.Layout.ShowHighDemandTag);
    analytics::SetStructField(fields, "layout_recently_bought", offer.Layout.ShowRecentlyBought);
    // The offer's own number, even where OldPrice would take the mock product's price from the
    // store.
    analytics::SetStructField(fields, "layout_mockPrice", offer.Pricing.MockPrice);
    analytics::SetStructField(fields, "layout_mockProductId", offer.Pricing.MockProductId());
    // Numbers in a protobuf Struct are doubles, which hold whole seconds exactly up to 2^53.
    analytics::SetStructField(fields, "expire_date_unix", static_cast<double>(offer.Layout.ExpiresAt));
    setFlag("is_world_offer", offer.Type == SpecialOfferType::WorldOffer);
    analytics::SetStructField(fields, "recommendation_id", offer.RecommendationId);
}

}  // namespace karvex::store
