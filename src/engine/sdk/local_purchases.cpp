#include "base/fields.h"
#include "base/guid.h"
#include "engine/device/settings.h"
#include "engine/sdk/commerce.h"
#include "engine/sdk/local_services.h"

namespace karvex::sdk {
namespace {

/// Sells nothing, unless the "purchases" settings switch on the sandbox. That takes no money and names no prices, and
/// its receipts are good only with a server that knows them.
class LocalPurchases : public Purchases {
    bool IsAvailable() const override { return Settings::Topic("purchases")["sandbox"].AsBool(); }

    std::optional<Product> FindProduct(std::string_view productId) const override {
        if (!IsAvailable()) return std::nullopt;
        return Product{.id = std::string(productId), .currencyCode = "USD"};
    }

    void Buy(std::string_view productId, std::function<void(const PurchaseResult&)> onDone) override {
        if (!onDone) return;
        if (!IsAvailable()) return onDone({.status = PurchaseStatus::NotAvailable});
        const std::string transactionId = Guid::New().ToString();
        onDone({PurchaseStatus::Purchased, transactionId, "sandbox:" + std::string(productId) + ":" + transactionId});
    }
};

}  // namespace

template <>
std::unique_ptr<Purchases> MakeLocal() {
    return std::make_unique<LocalPurchases>();
}

}  // namespace karvex::sdk
