#include "framework/platform/store/store_cache.h"

#include "framework/platform/store/store_errors.h"

namespace karvex::platform::store {

StoreCache::StoreCache()
    : _content(std::make_shared<store::StoreContent>()), _orders(std::make_shared<store::PendingOrders>()) {}

// An absent catalogue or order list is no answer: readers would find nothing where the cache promises an entity, so
// the cache keeps the last good one.
void StoreCache::SetStoreContent(std::shared_ptr<store::StoreContent> content) {
    if (content) _content.store(std::move(content));
}

void StoreCache::SetPendingOrders(std::shared_ptr<const store::PendingOrders> orders) {
    if (orders) _orders.store(std::move(orders));
}

std::shared_ptr<Product> StoreCache::Find(const std::string& productId) const {
    const std::shared_ptr<store::StoreContent> content = _content.load();
    for (const auto& product : content->products) {
        if (product->id == productId) return product;
    }
    throw ProductNotFound(productId);
}

std::shared_ptr<const IReadOnlyProduct> StoreCache::GetProduct(const std::string& productId) const {
    return Find(productId);
}

void StoreCache::DecreaseProductSupply(const std::string& productId) {
    --Find(productId)->supply;
}

}  // namespace karvex::platform::store
