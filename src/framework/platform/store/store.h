#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/platform/platform_service.h"
#include "framework/platform/store/purchase.h"
#include "framework/platform/store/store_adapters.h"
#include "framework/platform/store/store_cache.h"
#include "framework/platform/store/store_entities.h"
#include "framework/platform/store/store_errors.h"

namespace karvex::platform {
class IAnalytics;
class IPlatformLogger;
class IPlatformIdentification;
class IPlatformNetworking;
class IPlatformThreading;
}  // namespace karvex::platform

namespace karvex::platform::store {

class IAnalyticsSender;
class IStore;
class IStoreHandler;
class IStoreEncoder;

/// What the host lends the store. Each adapter left out is replaced by its null version.
struct StoreOptions {
    std::shared_ptr<IContentGiver> ContentGiver;
    std::shared_ptr<ICharger> Charger;
    std::shared_ptr<ICurrencyConverter> CurrencyConverter;
    std::shared_ptr<IConversionConfirmationHook> ConversionConfirmationHook;
    /// Called once when an initialization ends: with the store on success, with the error otherwise.
    std::function<void(IStore*, const std::optional<Error>&)> StoreInitialized;
};

using StoreContentSuccess = std::function<void(std::shared_ptr<const IReadOnlyStoreContent>)>;
using OrdersSuccess = std::function<void(std::vector<std::shared_ptr<const IReadOnlyOrder>>)>;

/// The platform's store: its catalogue, the player's pending orders and purchases in game currencies.
class IStore {
public:
    virtual ~IStore() = default;

    virtual void RequestStoreContent(StoreContentSuccess success, Failure failure) = 0;
    /// None before initialization.
    virtual std::shared_ptr<const IReadOnlyStoreContent> GetStoreContent() const = 0;
    virtual void RequestPendingOrders(OrdersSuccess success, Failure failure) = 0;
    /// None before initialization.
    virtual std::optional<std::vector<std::shared_ptr<const IReadOnlyOrder>>> GetPendingOrders() const = 0;
    virtual void Buy(const PurchaseParams& params, ContentSuccess success, Failure failure) = 0;
};

class IStoreInternal {
public:
    virtual ~IStoreInternal() = default;
    /// The services must outlive the store.
    virtual void Initialize(StoreOptions options, IAnalytics& analytics, const IPlatformIdentification& identification,
                            IPlatformNetworking& networking) = 0;
};

class IStoreProvider {
public:
    virtual ~IStoreProvider() = default;

    virtual IAttemptPurchaseProvider& AttemptPurchaseProvider() const = 0;
    virtual void RequestStoreContent(StoreContentSuccess success, Failure failure) = 0;
    virtual void RequestPendingOrders(std::function<void(std::shared_ptr<const IReadOnlyPendingOrders>)> success,
                                      Failure failure) = 0;
};

/// Fetches through the handler and keeps what arrives in the cache.
class StoreProvider final : public IStoreProvider {
public:
    StoreProvider(IAnalyticsSender& analytics, IPlatformLogger* logger, IStoreCache& cache,
                  std::unique_ptr<IStoreHandler> handler, std::unique_ptr<IAttemptPurchaseProvider> attemptPurchase,
                  std::shared_ptr<const IStoreEncoder> encoder);
    ~StoreProvider() override;

    IAttemptPurchaseProvider& AttemptPurchaseProvider() const override { return *_attemptPurchase; }
    void RequestStoreContent(StoreContentSuccess success, Failure failure) override;
    void RequestPendingOrders(std::function<void(std::shared_ptr<const IReadOnlyPendingOrders>)> success,
                              Failure failure) override;

private:
    IAnalyticsSender& _analytics;
    /// Absent in a store built without one, so each use checks.
    IPlatformLogger* _logger;
    IStoreCache& _cache;
    std::unique_ptr<IStoreHandler> _handler;
    std::unique_ptr<IAttemptPurchaseProvider> _attemptPurchase;
    std::shared_ptr<const IStoreEncoder> _encoder;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class Store final : public IStore, public IPlatformService, public IStoreInternal {
public:
    /// Both must outlive the store.
    Store(IPlatformThreading& threading, IPlatformLogger* logger);
    ~Store() override;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void RequestStoreContent(StoreContentSuccess success, Failure failure) override;
    std::shared_ptr<const IReadOnlyStoreContent> GetStoreContent() const override;
    void RequestPendingOrders(OrdersSuccess success, Failure failure) override;
    std::optional<std::vector<std::shared_ptr<const IReadOnlyOrder>>> GetPendingOrders() const override;
    void Buy(const PurchaseParams& params, ContentSuccess success, Failure failure) override;

    bool IsInitialized() const override { return _isInitialized; }
    void Initialize(StoreOptions options, IAnalytics& analytics, const IPlatformIdentification& identification,
                    IPlatformNetworking& networking) override;

    /// Absent until the first initialization starts.
    const IReadOnlyStoreCache* Cache() const { return _cache.get(); }
    IAttemptPurchase* AttemptPurchase() const { return _attemptPurchase.get(); }

private:
    /// Logs why a request cannot be served yet; false then.
    bool Guard() const;

    IPlatformThreading& _threading;
    /// Absent in a store built without one, so each use checks.
    IPlatformLogger* _logger;

    // The parts of the last initialization, in the order they are built. The store keeps them, as the provider and
    // the purchase flow refer to them; the provider and the purchase entry come after the parts they refer to, so
    // that they end first.
    std::unique_ptr<IAnalyticsSender> _analyticsSender;
    std::shared_ptr<ICharger> _charger;
    std::shared_ptr<IContentGiver> _contentGiver;
    std::shared_ptr<ICurrencyConverter> _converter;
    std::shared_ptr<IConversionConfirmationHook> _confirmationHook;
    std::unique_ptr<StoreCache> _cache;
    std::unique_ptr<IStoreProvider> _provider;
    std::unique_ptr<IAttemptPurchase> _attemptPurchase;
    bool _isInitialized = false;
    bool _initializing = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace karvex::platform::store
