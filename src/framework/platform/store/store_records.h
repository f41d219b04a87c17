#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "framework/platform/store/store_entities.h"

namespace karvex {
class Fields;
}

// The JSON bodies of the store service, under the names the service uses. Members it adds are ignored; a record that
// lacks a required member cannot be read.
namespace karvex::platform::store::api {

struct ProductSku {
    std::string sku;
    /// Single precision on the wire.
    float referencePrice = 0;
    std::string fallbackPrice;
    bool nonConsumable = false;

    void Describe(Fields& fields);
};

struct Section {
    std::string id;
    JsonValue metadata;

    void Describe(Fields& fields);
};

struct Price {
    std::optional<std::string> sku;
    std::optional<CurrencyMap> currencies;

    void Describe(Fields& fields);
};

struct Item {
    std::string itemInfoId;
    JsonValue customFields;

    void Describe(Fields& fields);
};

struct Content {
    std::optional<CurrencyMap> currencies;
    std::optional<std::vector<Item>> items;

    void Describe(Fields& fields);
};

struct Product {
    std::string id;
    std::string type;
    Price price;
    Content content;
    JsonValue metadata;
    bool isSupplyLimited = false;
    int initialSupply = 0;
    int supply = 0;
    bool isTimeLimited = false;
    std::optional<std::string> availabilityStartTime;
    std::optional<std::string> availabilityEndTime;
    std::optional<std::vector<std::string>> sectionIds;

    void Describe(Fields& fields);
};

struct StoreContent {
    std::vector<ProductSku> productSkus;
    std::vector<Section> sections;
    std::vector<Product> products;

    void Describe(Fields& fields);
};

struct GetStoreContentResponse {
    StoreContent storeContent;

    void Describe(Fields& fields);
};

struct Order {
    std::string id;
    std::string productId;
    bool claimed = false;
    /// Present on an order of the metagame kind; its members are not read.
    JsonValue metagameOrder;

    void Describe(Fields& fields);
};

struct GetPendingOrdersResponse {
    std::vector<Order> orders;

    void Describe(Fields& fields);
};

struct BuyProductRequest {
    std::string productId;

    void Describe(Fields& fields);
};

struct BuyProductResponse {
    Content content;

    void Describe(Fields& fields);
};

}  // namespace karvex::platform::store::api

namespace karvex::platform::store {

/// Turns the service's records into the entities that the store and its host read. It keeps no state.
class IStoreEncoder {
public:
    virtual ~IStoreEncoder() = default;

    /// Throws FormatError when an availability time does not parse.
    virtual std::shared_ptr<StoreContent> ToEntity(const api::StoreContent& record) const = 0;
    virtual std::shared_ptr<store::Content> ToEntity(const api::Content& record) const = 0;
    virtual std::shared_ptr<PendingOrders> ToEntity(const std::vector<api::Order>& records) const = 0;
};

class StoreEncoder final : public IStoreEncoder {
public:
    std::shared_ptr<StoreContent> ToEntity(const api::StoreContent& record) const override;
    std::shared_ptr<store::Content> ToEntity(const api::Content& record) const override;
    std::shared_ptr<PendingOrders> ToEntity(const std::vector<api::Order>& records) const override;
};

}  // namespace karvex::platform::store
