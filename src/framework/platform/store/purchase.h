#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "framework/platform/store/store_adapters.h"
#include "framework/platform/store/store_entities.h"
#include "framework/platform/store/store_handler.h"

namespace karvex::platform {
class IPlatformLogger;
class IPlatformThreading;
}  // namespace karvex::platform

namespace karvex::platform::store {

class IAnalyticsSender;
class IReadOnlyStoreCache;
class IStoreCache;

using ContentSuccess = std::function<void(std::shared_ptr<const IReadOnlyContent>)>;

/// Whether the catalogue's product may be bought: it exists and, when limited, has supply left.
struct PurchaseProductValidator {
    static std::pair<std::shared_ptr<const IReadOnlyProduct>, std::optional<Error>> Validate(
        const IReadOnlyStoreCache& cache, const std::string& productId);
};

class IPurchaseUsingCurrencyProvider {
public:
    virtual ~IPurchaseUsingCurrencyProvider() = default;
    virtual void BuyProduct(const IReadOnlyProduct& product, ContentSuccess success, Failure failure) = 0;
};

class PurchaseUsingCurrencyProvider final : public IPurchaseUsingCurrencyProvider {
public:
    PurchaseUsingCurrencyProvider(IPlatformLogger* logger, std::shared_ptr<IPurchaseUsingCurrencyHandler> handler)
        : _logger(logger), _handler(std::move(handler)) {}

    void BuyProduct(const IReadOnlyProduct& product, ContentSuccess success, Failure failure) override;

private:
    /// Absent in a purchase built without one, so each use checks.
    IPlatformLogger* _logger;
    std::shared_ptr<IPurchaseUsingCurrencyHandler> _handler;
};

class IPurchaseProvider {
public:
    virtual ~IPurchaseProvider() = default;
    virtual void Buy(const std::string& productId, const std::optional<AnalyticsPlacement>& placement,
                     ContentSuccess success, Failure failure) = 0;
};

/// Charges the wallet, gives the content and lowers the supply on the device, then tells the service. Nothing is
/// undone when the service then refuses.
class PurchaseProvider final : public IPurchaseProvider {
public:
    PurchaseProvider(ICharger& charger, IStoreCache& cache, std::shared_ptr<IPurchaseUsingCurrencyProvider> currency,
                     IContentGiver& contentGiver, IPlatformThreading& threading,
                     std::shared_ptr<IWebhookNotifier> webhookNotifier)
        : _charger(charger),
          _cache(cache),
          _currency(std::move(currency)),
          _contentGiver(contentGiver),
          _threading(threading),
          _webhookNotifier(std::move(webhookNotifier)) {}

    /// The placement is the caller's, for the purchase's events; the charge, delivery and service call do not use it.
    void Buy(const std::string& productId, const std::optional<AnalyticsPlacement>& placement, ContentSuccess success,
             Failure failure) override;

private:
    ICharger& _charger;
    IStoreCache& _cache;
    std::shared_ptr<IPurchaseUsingCurrencyProvider> _currency;
    IContentGiver& _contentGiver;
    // Held as the store hands them over; no step of a purchase in currencies uses them.
    [[maybe_unused]] IPlatformThreading& _threading;
    [[maybe_unused]] std::shared_ptr<IWebhookNotifier> _webhookNotifier;
};

class IAttemptPurchaseProvider {
public:
    virtual ~IAttemptPurchaseProvider() = default;
    virtual void BuyProduct(const std::string& productId, const std::optional<AnalyticsPlacement>& placement,
                            ContentSuccess success, Failure failure) = 0;
};

/// One purchase in currencies from start to end: lookup, the check of the wallet, a conversion that the player
/// confirms, the purchase itself and its events. Each purchase answers once.
class AttemptPurchaseProvider final : public IAttemptPurchaseProvider {
public:
    AttemptPurchaseProvider(IAnalyticsSender& analytics, IConversionConfirmationHook& confirmationHook,
                            IStoreCache& cache, ICharger& charger, ICurrencyConverter& converter,
                            std::unique_ptr<IPurchaseProvider> purchaseProvider, IPlatformLogger* logger,
                            IPlatformThreading& threading);
    ~AttemptPurchaseProvider() override;
    AttemptPurchaseProvider(const AttemptPurchaseProvider&) = delete;
    AttemptPurchaseProvider& operator=(const AttemptPurchaseProvider&) = delete;

    void BuyProduct(const std::string& productId, const std::optional<AnalyticsPlacement>& placement,
                    ContentSuccess success, Failure failure) override;
    void Dispose();

private:
    struct Purchase;
    /// Whether a conversion took place, and the error that ended it.
    using ConversionResult = std::function<void(bool converted, std::optional<Error> error)>;

    void AttemptCurrencyConversion(const IReadOnlyProduct& product, ConversionResult done);
    void Continue(const std::shared_ptr<Purchase>& purchase);

    IAnalyticsSender& _analytics;
    IConversionConfirmationHook& _confirmationHook;
    IStoreCache& _cache;
    ICharger& _charger;
    ICurrencyConverter& _converter;
    std::unique_ptr<IPurchaseProvider> _purchaseProvider;
    /// Absent in a purchase service built without one, so each use checks.
    IPlatformLogger* _logger;
    IPlatformThreading& _threading;
    /// Answers that arrive after the store has gone are dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class IAttemptPurchase {
public:
    virtual ~IAttemptPurchase() = default;
    virtual void BuyProduct(const std::string& productId, const std::optional<AnalyticsPlacement>& placement,
                            ContentSuccess success, Failure failure) = 0;
};

class AttemptPurchaseInternal final : public IAttemptPurchase {
public:
    explicit AttemptPurchaseInternal(IAttemptPurchaseProvider& provider) : _provider(provider) {}

    void BuyProduct(const std::string& productId, const std::optional<AnalyticsPlacement>& placement,
                    ContentSuccess success, Failure failure) override {
        _provider.BuyProduct(productId, placement, std::move(success), std::move(failure));
    }

private:
    IAttemptPurchaseProvider& _provider;
};

}  // namespace karvex::platform::store
