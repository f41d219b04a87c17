/*
 * Maps the service's JSON bodies to records, and those records to the entities that the store and
 * its host read. The Describe methods bind each member to its wire name and mark the ones without
 * which a record cannot be read. The encoder then builds new entities from a record that was read,
 * leaving the record unchanged. It holds no state, so its conversions may run in any order; the
 * catalogue conversion uses the one for content on every product.
 */
#include "framework/platform/store/store_records.h"

#include "base/culture.h"
#include "base/errors.h"
#include "base/fields.h"
#include "base/format.h"

namespace karvex::platform::store {
namespace api {

void ProductSku::Describe(Fields& fields) {
    fields("sku", sku);
    fields("referencePrice", referencePrice);
    fields("fallbackPrice", fallbackPrice);
    fields("nonConsumable", nonConsumable);
}

void Section::Describe(Fields& fields) {
    fields("id", id);
    fields("metadata", metadata);
}

void Price::Describe(Fields& fields) {
    fields("sku", sku);
    fields("currencies", currencies);
}

void Item::Describe(Fields& fields) {
    fields("itemInfoId", itemInfoId);
    fields("customFields", customFields);
}

void Content::Describe(Fields& fields) {
    fields("currencies", currencies);
    fields("items", items);
}

// Price and content must be present, yet none of their own members is required, so an empty object
// is enough for either. A product without supply or time members keeps the defaults of the record:
// zero and false for the supply and the flags, absent for the times.
void Product::Describe(Fields& fields) {
    fields("id", id);
    fields("type", type);
    fields.Required("price", price);
    fields.Required("content", content);
    fields("metadata", metadata);
    fields("isSupplyLimited", isSupplyLimited);
    fields("initialSupply", initialSupply);
    fields("supply", supply);
    fields("isTimeLimited", isTimeLimited);
    fields("availabilityStartTime", availabilityStartTime);
    fields("availabilityEndTime", availabilityEndTime);
    fields("sectionIds", sectionIds);
}

void StoreContent::Describe(Fields& fields) {
    fields.Required("productSkus", productSkus);
    fields.Required("sections", sections);
    fields.Required("products", products);
}

void GetStoreContentResponse::Describe(Fields& fields) {
    // An answer without a catalogue is as unreadable as a catalogue without its arrays: the request fails rather than
    // handing the store a catalogue that is not there.
    fields.Required("storeContent", storeContent);
}

void Order::Describe(Fields& fields) {
    fields("id", id);
    fields("productId", productId);
    fields("claimed", claimed);
    // Taken as a raw value, since the encoder asks only whether it is an object.
    fields("metagameOrder", metagameOrder);
}

void GetPendingOrdersResponse::Describe(Fields& fields) {
    fields.Required("orders", orders);
}

void BuyProductRequest::Describe(Fields& fields) {
    fields("productId", productId);
}

void BuyProductResponse::Describe(Fields& fields) {
    fields.Required("content", content);
}

}  // namespace api

namespace {

// Absent and unreadable are kept apart: no text gives the earliest time, but text that does not
// parse throws. "2025-01-31T13:45:30+02:00" keeps 13:45:30 as its clock time with an offset of two
// hours, so its UtcTime is 11:45:30. The name serves only the error message.
DateTimeOffset AvailabilityOf(const std::optional<std::string>& text, std::string_view name) {
    if (!text) return DateTimeOffset::MinValue();
    if (const auto time = DateTimeOffset::TryParse(*text)) return *time;
    // An unreadable time makes the whole answer unreadable; the request reports it as its failure.
    throw FormatError(Format("The {0} \"{1}\" is not a date and time with an offset.", name, *text));
}

}  // namespace

// Builds the whole catalogue or none of it: an exception from one product's times leaves through
// here, and the entities made so far are released with their shared pointers.
std::shared_ptr<StoreContent> StoreEncoder::ToEntity(const api::StoreContent& record) const {
    auto content = std::make_shared<StoreContent>();
    for (const api::ProductSku& wire : record.productSkus) {
        // The price text is fixed now, in the culture current at this moment; a later change of
        // culture does not alter it until the catalogue is encoded again.
        auto sku = std::make_shared<ProductSku>();
        // The general format of the single-precision value, so that 4.99 reads "4.99" and not its widened digits.
        sku->price = Format(Culture::Current(), "{0}", wire.referencePrice);
        sku->fallback = wire.fallbackPrice;
        // Widening to double keeps the single-precision value exactly, so 4.99 on the wire becomes
        // about 4.98999977 here. Comparisons with a double literal of 4.99 will fail.
        sku->referencePrice = wire.referencePrice;
        sku->isNonConsumable = wire.nonConsumable;
        // A SKU listed twice keeps its last entry, so that the catalogue still reads.
        content->productSkus.insert_or_assign(wire.sku, std::move(sku));
    }
    for (const api::Section& wire : record.sections) {
        auto section = std::make_shared<Section>();
        section->id = wire.id;
        section->metadata = wire.metadata;
        content->sections.push_back(std::move(section));
    }
    for (const api::Product& wire : record.products) {
        auto product = std::make_shared<Product>();
        product->id = wire.id;
        // Stays optional, so a product sent without section ids can be told from one sent with an
        // empty list.
        product->sectionIds = wire.sectionIds;
        product->type = wire.type;
        product->metadata = wire.metadata;
        product->isSupplyLimited = wire.isSupplyLimited;
        product->supply = wire.supply;
        product->initialSupply = wire.initialSupply;
        product->isTimeLimited = wire.isTimeLimited;
        product->price.sku = wire.price.sku;
        product->price.currencies = wire.price.currencies;
        // The product holds its content by value, so the encoded object is copied and the
        // temporary dropped; the items themselves stay shared through their pointers.
        product->content = *ToEntity(wire.content);
        product->availabilityStart = AvailabilityOf(wire.availabilityStartTime, "availabilityStartTime");
        product->availabilityEnd = AvailabilityOf(wire.availabilityEndTime, "availabilityEndTime");
        // Searches the wire list, not the entities built above. A price that names no SKU, or one
        // the list lacks, leaves fallbackPrice empty and the product is still added.
        for (const api::ProductSku& sku : record.productSkus) {
            if (wire.price.sku && sku.sku == *wire.price.sku) {
                product->fallbackPrice = sku.fallbackPrice;
                break;
            }
        }
        content->products.push_back(std::move(product));
    }
    return content;
}

std::shared_ptr<store::Content> StoreEncoder::ToEntity(const api::Content& record) const {
    auto content = std::make_shared<store::Content>();
    content->currencies = record.currencies;
    // A missing list and an empty one both end as an empty items vector, which is how the view can
    // promise that items are never absent.
    if (record.items) {
        for (const api::Item& wire : *record.items) {
            auto item = std::make_shared<Item>();
            item->itemInfoId = wire.itemInfoId;
            item->customFields = wire.customFields;
            content->items.push_back(std::move(item));
        }
    }
    return content;
}

std::shared_ptr<PendingOrders> StoreEncoder::ToEntity(const std::vector<api::Order>& records) const {
    auto orders = std::make_shared<PendingOrders>();
    // The kind is told by metagameOrder being an object, even an empty one; null or a missing
    // member skips the order. Claimed orders are kept and carry their flag, so a reader that wants
    // only unclaimed ones has to test it.
    for (const api::Order& wire : records) {
        // Only the metagame kind is known; an order of no kind is left out.
        if (!wire.metagameOrder.IsObject()) continue;
        auto order = std::make_shared<MetagameOrder>();
        order->id = wire.id;
        order->productId = wire.productId;
        order->isClaimed = wire.claimed;
        orders->metagameOrders.push_back(std::move(order));
    }
    return orders;
}

}  // namespace karvex::platform::store
