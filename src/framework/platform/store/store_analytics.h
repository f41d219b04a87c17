#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/analytics/catalog_message.h"
#include "framework/platform/store/store_entities.h"

namespace catalog::modules::shared {
class Content;
}
namespace catalog::modules::inventory {
class Item;
}
namespace catalog::modules::wallet {
class WalletCurrency;
}

namespace karvex::platform {
class IAnalytics;
class IPlatformThreading;
}  // namespace karvex::platform

namespace karvex::platform::store {

class IReadOnlyStoreCache;

/// Reports the catalogue and the purchases as events of the catalogue schema.
class IAnalyticsSender {
public:
    virtual ~IAnalyticsSender() = default;

    virtual void BuyProductAttempted(const std::string& productId, const std::string& purchaseId,
                                     const std::optional<AnalyticsPlacement>& placement) = 0;
    virtual void BuyProductSucceeded(bool converted, const std::string& productId, const std::string& purchaseId,
                                     const std::optional<AnalyticsPlacement>& placement) = 0;
    virtual void BuyProductFailed(const std::string& productId, const std::string& purchaseId,
                                  const std::optional<AnalyticsPlacement>& placement,
                                  const std::optional<std::string>& reason) = 0;
    virtual void StoreContentUpdated(const IReadOnlyStoreContent& storeContent) = 0;
    virtual void PurchaseInfo(const std::string& productId, const std::string& purchaseId,
                              const std::optional<std::string>& sku, const std::string& transactionId,
                              const IReadOnlyContent& content, const std::optional<CurrencyMap>& currencyCost,
                              double skuReferencePrice) = 0;
};

/// Builds each message on the caller's thread and hands it to the analytics service on the main thread.
class AnalyticsSender final : public IAnalyticsSender {
public:
    /// Both must outlive the sender and every event it has dispatched.
    AnalyticsSender(IAnalytics& analytics, IPlatformThreading& threading);

    void BuyProductAttempted(const std::string& productId, const std::string& purchaseId,
                             const std::optional<AnalyticsPlacement>& placement) override;
    void BuyProductSucceeded(bool converted, const std::string& productId, const std::string& purchaseId,
                             const std::optional<AnalyticsPlacement>& placement) override;
    void BuyProductFailed(const std::string& productId, const std::string& purchaseId,
                          const std::optional<AnalyticsPlacement>& placement,
                          const std::optional<std::string>& reason) override;
    void StoreContentUpdated(const IReadOnlyStoreContent& storeContent) override;
    void PurchaseInfo(const std::string& productId, const std::string& purchaseId,
                      const std::optional<std::string>& sku, const std::string& transactionId,
                      const IReadOnlyContent& content, const std::optional<CurrencyMap>& currencyCost,
                      double skuReferencePrice) override;

    /// Currencies in map order (none for an absent map), then items in order, each of amount 1.
    static void EncodeContent(const IReadOnlyContent& content, catalog::modules::shared::Content& message);
    /// The custom fields as one JSON text: "null" when there are none.
    static void EncodeItem(const IReadOnlyItem& item, catalog::modules::inventory::Item& message);
    static void EncodeCurrency(const std::string& type, std::int64_t amount,
                               catalog::modules::wallet::WalletCurrency& message);

private:
    void SendEvent(std::shared_ptr<const analytics::CatalogMessage> message);

    IAnalytics& _analytics;
    IPlatformThreading& _threading;
};

/// The purchase information that follows a successful purchase in currencies.
struct PurchaseInfoEvent {
    static void Send(IAnalyticsSender& sender, const IReadOnlyStoreCache& cache, const IReadOnlyProduct& product,
                     const std::string& purchaseId, const std::string& transactionId);
    /// The price in currencies of the catalogue's product with that id; none for a product priced by SKU.
    static std::optional<CurrencyMap> ConvertReferencePriceToCurrency(const IReadOnlyStoreCache& cache,
                                                                      const std::string& productId);
};

}  // namespace karvex::platform::store
