#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "framework/platform/store/store_entities.h"

namespace karvex::platform::store {

/// What the store last heard from its service. Readers see an old or a new catalogue whole, never a mix.
class IReadOnlyStoreCache {
public:
    virtual ~IReadOnlyStoreCache() = default;

    virtual std::shared_ptr<const IReadOnlyStoreContent> StoreContent() const = 0;
    virtual std::shared_ptr<const IReadOnlyPendingOrders> PendingOrders() const = 0;
    /// The first product with that id; throws ProductNotFound.
    virtual std::shared_ptr<const IReadOnlyProduct> GetProduct(const std::string& productId) const = 0;
};

class IStoreCache : public IReadOnlyStoreCache {
public:
    virtual void SetStoreContent(std::shared_ptr<store::StoreContent> content) = 0;
    virtual void SetPendingOrders(std::shared_ptr<const store::PendingOrders> orders) = 0;
    /// Lowers the first product with that id by one, limited or not, below zero too; throws ProductNotFound.
    virtual void DecreaseProductSupply(const std::string& productId) = 0;
};

/// In memory only: nothing is written and nothing expires.
class StoreCache final : public IStoreCache {
public:
    StoreCache();

    std::shared_ptr<const IReadOnlyStoreContent> StoreContent() const override { return _content.load(); }
    void SetStoreContent(std::shared_ptr<store::StoreContent> content) override;
    std::shared_ptr<const IReadOnlyPendingOrders> PendingOrders() const override { return _orders.load(); }
    void SetPendingOrders(std::shared_ptr<const store::PendingOrders> orders) override;
    void DecreaseProductSupply(const std::string& productId) override;
    std::shared_ptr<const IReadOnlyProduct> GetProduct(const std::string& productId) const override;

private:
    std::shared_ptr<Product> Find(const std::string& productId) const;

    std::atomic<std::shared_ptr<store::StoreContent>> _content;
    std::atomic<std::shared_ptr<const store::PendingOrders>> _orders;
};

}  // namespace karvex::platform::store
