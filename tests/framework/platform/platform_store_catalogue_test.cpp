/*
 * Follows a store catalogue from the service's JSON to the places that use it, without a server.
 * Encoded() reads JSON into the wire records and has StoreEncoder turn them into a StoreContent,
 * so most tests start from the same three products and differ in what they do with them.
 * StoreCache then looks products up by id and lowers their supply, and AnalyticsSender writes a
 * product's content into protobuf messages. Further tests cover answers that cannot be read,
 * pending orders, the equality and printing of errors, and the service's routes. The second and
 * third products share the id "crate" on purpose: they show which one a lookup finds.
 */
#include <gtest/gtest.h>

#include "base/culture.h"
#include "base/errors.h"
#include "base/fields.h"
#include "framework/analytics/catalog/modules/inventory/item.pb.h"
#include "framework/analytics/catalog/modules/shared/content.pb.h"
#include "framework/platform/networking/platform_services.h"
#include "framework/platform/store/store_analytics.h"
#include "framework/platform/store/store_cache.h"
#include "framework/platform/store/store_errors.h"
#include "framework/platform/store/store_handler.h"
#include "framework/platform/store/store_records.h"
#include "support/engine/engine_test.h"

namespace karvex::platform::store {
namespace {

/// A catalogue as the service sends it: one SKU, and products that name it, name an unknown one or none.
constexpr const char* Catalogue = R"({
  "productSkus": [{"sku": "gems", "referencePrice": 4.99, "fallbackPrice": "$4.99", "nonConsumable": true}],
  "sections": [{"id": "featured", "metadata": {"title": "Featured"}}],
  "products": [
    {"id": "gem_pack", "type": "currency", "price": {"sku": "gems", "currencies": {}},
     "content": {"currencies": {"hard": 100, "soft": 5}}, "sectionIds": ["featured", "other"],
     "availabilityStartTime": "2027-01-31T23:59:59+02:00", "unknownMember": 1},
    {"id": "crate", "price": {"sku": "nowhere", "currencies": {"hard": 5}}, "content": {"items": [
       {"itemInfoId": "rifle", "customFields": {"tier": 2}}, {"itemInfoId": "scope", "customFields": {}}]},
     "isSupplyLimited": true, "initialSupply": 2, "supply": 2, "sectionIds": []},
    {"id": "crate", "price": {"currencies": {"soft": 1}}, "content": {}, "supply": 9}
  ]
})";

// Runs both reading steps, JSON text to wire records and wire records to entities, so a failure in
// either comes out of this call. The tests rely on getting a catalogue with the service's original
// numbers from every call.
std::shared_ptr<StoreContent> Encoded(std::string_view json = Catalogue) {
    return StoreEncoder().ToEntity(FromJsonText<api::StoreContent>(json));
}

TEST(PlatformStoreCatalogue, TheEncoderKeepsTheServicesOrderAndFillsWhatTheWireLeavesOut) {
    const auto content = Encoded();
    ASSERT_EQ(content->Products().size(), 3U);
    const auto gems = content->products[0];
    const auto crate = content->products[1];
    const auto other = content->products[2];

    // Only a price whose SKU the catalogue lists gets a fallback text.
    EXPECT_EQ(gems->FallbackPrice(), "$4.99");
    // The crate does name a SKU, "nowhere", but productSkus lists only "gems", so the text stays
    // empty instead of the encoding failing.
    EXPECT_EQ(crate->FallbackPrice(), "");
    EXPECT_EQ(other->FallbackPrice(), "");
    EXPECT_FALSE(other->Price().Sku());

    // The pack names two sections, "featured" and "other", and the first is taken. The crate's
    // empty list and the other product's absent one both give no section.
    EXPECT_EQ(gems->SectionId(), "featured");
    EXPECT_EQ(crate->SectionId(), std::nullopt);
    EXPECT_EQ(other->SectionId(), std::nullopt);

    // A time with an offset keeps it; an absent one is the earliest time with no offset.
    EXPECT_EQ(gems->AvailabilityStart().Offset, TimeSpan(2, 0, 0));
    // 23:59:59 at two hours ahead of UTC is 21:59:59 in UTC, still on the 31st.
    EXPECT_EQ(gems->AvailabilityStart().UtcTime(), DateTime(2027, 1, 31, 21, 59, 59, DateTimeKind::Utc));
    EXPECT_EQ(gems->AvailabilityEnd(), DateTimeOffset::MinValue());
    EXPECT_EQ(crate->AvailabilityStart(), DateTimeOffset::MinValue());

    // Currencies in the service's order; a content without items has none, one without currencies no map at all.
    ASSERT_TRUE(gems->Content().Currencies());
    EXPECT_EQ(gems->Content().Currencies()->begin()->first, "hard");
    EXPECT_TRUE(gems->Content().Items().empty());
    EXPECT_FALSE(crate->Content().Currencies());
    ASSERT_EQ(crate->Content().Items().size(), 2U);
    EXPECT_EQ(crate->Content().Items()[0]->CustomFields()["tier"].AsInt(), 2);
    EXPECT_FALSE(other->Content().Currencies());

    EXPECT_EQ(content->Sections()[0]->Metadata()["title"].AsString(), "Featured");
    const auto& sku = *content->ProductSkus().at("gems");
    EXPECT_TRUE(sku.IsNonConsumable());
    // The price passes through single precision. 4.99 as a float, widened again, is not the double
    // 4.99, so a comparison with the plain literal would fail.
    EXPECT_DOUBLE_EQ(sku.ReferencePrice(), static_cast<double>(4.99F));
}

TEST(PlatformStoreCatalogue, TheSkuDisplayPriceFollowsThePlayersCulture) {
    // The current culture outlives this test, so it is remembered here and put back at the end.
    // EXPECT_EQ lets the loop go on after a mismatch, which keeps the restoring line within reach.
    const Culture& before = Culture::Current();
    for (const auto& [culture, text] : {std::pair{"en-US", "4.99"}, std::pair{"de-DE", "4,99"}}) {
        Culture::SetCurrent(Culture::Get(culture));
        // The catalogue is encoded anew under each culture, so the check holds whether the text is
        // made while encoding or when Price() is read.
        EXPECT_EQ(Encoded()->ProductSkus().at("gems")->Price(), text) << culture;
    }
    Culture::SetCurrent(before);
}

TEST(PlatformStoreCatalogue, AnswersThatLackWhatTheyNeedCannotBeRead) {
    // In turn these lack the list of SKUs, a product's price and a product's content. Empty lists
    // are given for the rest, so that the one absent member decides.
    for (const char* unreadable : {
             R"({"sections": [], "products": []})",
             R"({"productSkus": [], "sections": [], "products": [{"id": "a", "content": {}}]})",
             R"({"productSkus": [], "sections": [], "products": [{"id": "a", "price": {}}]})",
         }) {
        EXPECT_FALSE(TryFromJsonText<api::StoreContent>(unreadable)) << unreadable;
    }
    // An empty object lacks the member that each of these answers is about, and that makes it
    // unreadable rather than an empty answer.
    EXPECT_FALSE(TryFromJsonText<api::GetStoreContentResponse>("{}"));
    EXPECT_FALSE(TryFromJsonText<api::GetPendingOrdersResponse>("{}"));
    EXPECT_FALSE(TryFromJsonText<api::BuyProductResponse>("{}"));
    // A text that is no time ends the encoding with an exception. It is not treated like an absent
    // time, which becomes the earliest one.
    EXPECT_THROW(Encoded(R"({"productSkus": [], "sections": [], "products": [
        {"id": "a", "price": {}, "content": {}, "availabilityEndTime": "next week"}]})"),
                 FormatError);
    EXPECT_FALSE(DateTimeOffset::TryParse("2027-01-31T10:00:00+25:00"));
    // A negative offset lies behind UTC, so it is added to get there: 10:00 plus 5:30 is 15:30.
    EXPECT_EQ(DateTimeOffset::TryParse("2027-01-31T10:00:00-05:30")->UtcTime(),
              DateTime(2027, 1, 31, 15, 30, 0, DateTimeKind::Utc));
    // Without an offset the time counts as UTC, not as the machine's local time, so the result
    // does not depend on where the test runs.
    EXPECT_EQ(DateTimeOffset::TryParse("2027-01-31T10:00:00")->Offset, TimeSpan::Zero());
}

TEST(PlatformStoreCatalogue, PendingOrdersAreTheMetagameOrdersClaimedOrNot) {
    // Order 2 has no metagameOrder and is dropped. The empty object of order 3 is enough to keep
    // it, so what counts is that the member is there, not what it holds.
    const auto records = FromJsonText<api::GetPendingOrdersResponse>(R"({"orders": [
        {"id": "1", "productId": "crate", "claimed": true, "metagameOrder": {"anything": 1}},
        {"id": "2", "productId": "crate", "claimed": false},
        {"id": "3", "productId": "gem_pack", "claimed": false, "metagameOrder": {}}]})");
    const auto orders = StoreEncoder().ToEntity(records.orders)->GetMetagameOrders();
    ASSERT_EQ(orders.size(), 2U);
    EXPECT_EQ(orders[0]->Id(), "1");
    EXPECT_TRUE(orders[0]->IsClaimed());
    EXPECT_EQ(orders[1]->ProductId(), "gem_pack");
}

TEST(PlatformStoreCatalogue, TheCacheFindsAndLowersTheFirstProductOfAnId) {
    StoreCache cache;
    // A new cache already holds a catalogue without products, so its content can be read before
    // anything was set.
    EXPECT_TRUE(cache.StoreContent()->Products().empty());
    cache.SetStoreContent(Encoded());
    // Two products are called "crate", with supplies of 2 and 9; the lookup stops at the first.
    EXPECT_EQ(cache.GetProduct("crate")->Supply(), 2);
    // Three purchases take the supply from 2 over 1 and 0 to -1. The cache does not stop at zero,
    // so a caller that cares about the limit has to check it before lowering.
    for (int purchase = 0; purchase < 3; ++purchase) cache.DecreaseProductSupply("crate");
    EXPECT_EQ(cache.GetProduct("crate")->Supply(), -1);
    EXPECT_EQ(cache.StoreContent()->Products()[2]->Supply(), 9);

    // Not limited, and lowered all the same.
    cache.DecreaseProductSupply("gem_pack");
    // The pack's JSON names no supply, which reads as 0, and one purchase makes that -1. A
    // negative supply therefore doesn't mean that a limited product was oversold.
    EXPECT_EQ(cache.GetProduct("gem_pack")->Supply(), -1);

    // Caught by hand because the message, with the product id in it, is checked as well as the
    // type.
    try {
        cache.GetProduct("missing");
        ADD_FAILURE() << "no exception";
    } catch (const ProductNotFound& notFound) {
        EXPECT_STREQ(notFound.what(), "Store doesn't contain productId missing");
    }
    EXPECT_THROW(cache.DecreaseProductSupply("missing"), KeyNotFoundError);

    // A new catalogue starts again from the service's numbers.
    cache.SetStoreContent(Encoded());
    EXPECT_EQ(cache.GetProduct("crate")->Supply(), 2);
}

TEST(PlatformStoreCatalogue, ErrorsAreEqualByCodeAndMessageAndPrintTheirMetadata) {
    // Same code and message as the predefined error, but with metadata. Equality and hash both
    // leave the metadata out, as they must agree for errors to work as keys in a hashed container.
    const Error withMetadata = Error("InsufficientCurrencies", Errors::InsufficientCurrencies.Message(),
                                     JsonValue::Object({{"statusCode", 500}, {"response", "busy"}}));
    EXPECT_EQ(withMetadata, Errors::InsufficientCurrencies);
    EXPECT_EQ(withMetadata.Hash(), Errors::InsufficientCurrencies.Hash());
    EXPECT_NE(Errors::CurrencyConversionFailed, Errors::CurrencyConversionDeclined);
    EXPECT_EQ(withMetadata.ToString(),
              "Store error: [InsufficientCurrencies] Player has insufficient currencies to complete the purchase\n"
              "- statusCode: 500\n- response: busy");
    // An error made without metadata still has an object there, so callers can look up a member
    // without first checking for null.
    EXPECT_TRUE(Errors::NotInitialized.Metadata().IsObject());
    EXPECT_EQ(Errors::NotInitialized.WithMetadata(JsonValue::Object({{"a", 1}})).Metadata()["a"].AsInt(), 1);

    const ConversionPair pair{Currency("soft", 100), Currency("hard", 5)};
    EXPECT_EQ(pair.ToString(), "100(soft) -> 5(hard)");
    EXPECT_EQ(pair.Source.ToString(), "Currency { Type: soft, Amount: 100 }");
    EXPECT_EQ(pair, (ConversionPair{Currency("soft", 100), Currency("hard", 5)}));
    // Differs from the pair above only in the target's amount, 6 instead of 5, so both sides take
    // part in the comparison.
    EXPECT_NE(pair, (ConversionPair{Currency("soft", 100), Currency("hard", 6)}));
}

TEST(PlatformStoreCatalogue, AContentIsSentWithItsCurrenciesAndItemsOfAmountOne) {
    const auto content = Encoded();
    catalog::modules::shared::Content message;
    // The crate has two items and no currency map, and the absent map simply adds nothing to the
    // message.
    AnalyticsSender::EncodeContent(content->products[1]->Content(), message);
    ASSERT_EQ(message.items_size(), 2);
    EXPECT_EQ(message.currencies_size(), 0);
    EXPECT_EQ(message.items(0).item_id(), "rifle");
    EXPECT_EQ(message.items(0).amount(), 1);
    EXPECT_EQ(message.items(0).custom_fields(), R"({"tier":2})");
    EXPECT_EQ(message.items(1).custom_fields(), "{}");

    // Custom fields that were never set are written as "null", while the scope's empty object
    // above is written as "{}". The two stay distinguishable in the event.
    Item bare;
    bare.itemInfoId = "bare";
    catalog::modules::inventory::Item item;
    AnalyticsSender::EncodeItem(bare, item);
    EXPECT_EQ(item.custom_fields(), "null");

    // The message is used again, so it is emptied first; the counts below then come from the gem
    // pack alone.
    message.Clear();
    AnalyticsSender::EncodeContent(content->products[0]->Content(), message);
    ASSERT_EQ(message.currencies_size(), 2);
    EXPECT_EQ(message.currencies(1).currency_type(), "soft");
    EXPECT_EQ(message.currencies(1).amount(), 5);
}

using PlatformStoreRoutes = EngineTest;

TEST_F(PlatformStoreRoutes, JoinTheServicesHostAndPortWithThePath) {
    // The host already carries its scheme. The prefix is host, colon and port, and each route
    // appends its own path to that, starting with a slash.
    const ServiceRouteProvider routes("https://store.example", "443");
    EXPECT_EQ(routes.GetRoutePrefix(), "https://store.example:443");
    EXPECT_EQ(routes.GetStoreContentRoute().Path, "https://store.example:443/v1/store-content");
    EXPECT_EQ(routes.GetStoreContentRoute().Method, HTTPMethod::Get);
    EXPECT_EQ(routes.BuyProductRoute().Path, "https://store.example:443/v1/products/buy");
    EXPECT_EQ(routes.BuyProductRoute().Method, HTTPMethod::Post);
    EXPECT_EQ(routes.GetPendingOrdersRoute().Path, "https://store.example:443/v1/orders/pending");

    // From the settings, host and port give back the configured address, so that the platform headers go with it.
    EXPECT_EQ(ServiceRouteProvider().GetRoutePrefix(), PlatformServices::Addresses().store);
}

}  // namespace
}  // namespace karvex::platform::store
