/*
 * Turns store activity into catalogue messages and passes them to the analytics service on the
 * main thread. The reporting methods fill a fresh message on the calling thread and end in
 * SendEvent, which does the dispatch. Contents, items and currencies go through static encoders
 * that write into a message owned by the caller. PurchaseInfoEvent works one level above: it finds
 * the currency cost through the cache, then reports through whichever sender it is given.
 */
#include "framework/platform/store/store_analytics.h"

#include "framework/analytics/catalog/modules/inventory/item.pb.h"
#include "framework/analytics/catalog/modules/shared/content.pb.h"
#include "framework/analytics/catalog/modules/store/buy_product_attempted.pb.h"
#include "framework/analytics/catalog/modules/store/buy_product_failed.pb.h"
#include "framework/analytics/catalog/modules/store/buy_product_succeeded.pb.h"
#include "framework/analytics/catalog/modules/store/purchase_info.pb.h"
#include "framework/analytics/catalog/modules/store/store_content_updated.pb.h"
#include "framework/analytics/catalog/modules/wallet/wallet_currency.pb.h"
#include "framework/platform/analytics/analytics_service.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/store/store_cache.h"
#include "framework/platform/store/store_errors.h"

namespace karvex::platform::store {
namespace {

// An absent placement becomes empty text, so the message does not tell it from a placement whose
// value is empty.
std::string PlacementText(const std::optional<AnalyticsPlacement>& placement) {
    return placement ? placement->Value : std::string();
}

}  // namespace

AnalyticsSender::AnalyticsSender(IAnalytics& analytics, IPlatformThreading& threading)
    : _analytics(analytics), _threading(threading) {}

// The task captures the analytics reference and shares ownership of the message, but does not
// capture the sender itself. The message therefore lives until the task has run, and it is const
// from here on because another thread may be reading it.
void AnalyticsSender::SendEvent(std::shared_ptr<const analytics::CatalogMessage> message) {
    _threading.Dispatch(
        [&analytics = _analytics, message = std::move(message)] { analytics.SendEvent(*message, false); },
        DispatchOptions{.ThreadType = ThreadType::Main});
}

void AnalyticsSender::BuyProductAttempted(const std::string& productId, const std::string& purchaseId,
                                          const std::optional<AnalyticsPlacement>& placement) {
    auto message = std::make_shared<catalog::modules::store::BuyProductAttempted>();
    message->set_purchase_id(purchaseId);
    message->set_product_id(productId);
    message->set_placement(PlacementText(placement));
    SendEvent(std::move(message));
}

void AnalyticsSender::BuyProductSucceeded(bool converted, const std::string& productId, const std::string& purchaseId,
                                          const std::optional<AnalyticsPlacement>& placement) {
    auto message = std::make_shared<catalog::modules::store::BuyProductSucceeded>();
    message->set_purchase_id(purchaseId);
    message->set_order_id("not_implemented");
    message->set_product_id(productId);
    message->set_placement(PlacementText(placement));
    message->set_converted_currencies(converted);
    SendEvent(std::move(message));
}

void AnalyticsSender::BuyProductFailed(const std::string& productId, const std::string& purchaseId,
                                       const std::optional<AnalyticsPlacement>& placement,
                                       const std::optional<std::string>& reason) {
    auto message = std::make_shared<catalog::modules::store::BuyProductFailed>();
    message->set_purchase_id(purchaseId);
    message->set_product_id(productId);
    message->set_placement(PlacementText(placement));
    // An absent reason and an empty one are both sent as empty text.
    message->set_reason(reason.value_or(""));
    SendEvent(std::move(message));
}

void AnalyticsSender::StoreContentUpdated(const IReadOnlyStoreContent& storeContent) {
    auto message = std::make_shared<catalog::modules::store::StoreContentUpdated>();
    // Ids go out in catalogue order, and a product listed twice is reported twice.
    for (const auto& product : storeContent.Products()) message->add_product_ids(product->Id());
    SendEvent(std::move(message));
}

void AnalyticsSender::PurchaseInfo(const std::string& productId, const std::string& purchaseId,
                                   const std::optional<std::string>& sku, const std::string& transactionId,
                                   const IReadOnlyContent& content, const std::optional<CurrencyMap>& currencyCost,
                                   double skuReferencePrice) {
    auto message = std::make_shared<catalog::modules::store::PurchaseInfo>();
    message->set_product_id(productId);
    message->set_purchase_id(purchaseId);
    message->set_sku(sku.value_or(""));
    message->set_transaction_id(transactionId);
    // Taking the mutable content creates the nested message, so the field is present even when the
    // content turns out to be empty.
    EncodeContent(content, *message->mutable_content());
    // A price in no currency has no first one to report.
    if (currencyCost && !currencyCost->empty()) {
        // The message holds a single cost, so a price in two currencies reports just the first in
        // the map's iteration order. When the price is absent or empty the field stays unset,
        // which differs from a cost of zero.
        const auto& [type, amount] = *currencyCost->begin();
        EncodeCurrency(type, amount, *message->mutable_currency_cost());
    }
    message->set_sku_reference_price(skuReferencePrice);
    SendEvent(std::move(message));
}

// Appends to the message and clears nothing, so encoding twice into the same one would double its
// entries.
void AnalyticsSender::EncodeContent(const IReadOnlyContent& content, catalog::modules::shared::Content& message) {
    if (content.Currencies()) {
        for (const auto& [type, amount] : *content.Currencies())
            EncodeCurrency(type, amount, *message.add_currencies());
    }
    // A null entry of the catalogue's item list (written as null in the answer) has nothing to report.
    for (const auto& item : content.Items()) {
        if (item) EncodeItem(*item, *message.add_items());
    }
}

// An item carries no count here: two equal items in a content become two entries of amount 1, not
// one entry of amount 2.
void AnalyticsSender::EncodeItem(const IReadOnlyItem& item, catalog::modules::inventory::Item& message) {
    message.set_item_id(item.ItemInfoId());
    message.set_amount(1);
    message.set_custom_fields(item.CustomFields().Dump());
}

void AnalyticsSender::EncodeCurrency(const std::string& type, std::int64_t amount,
                                     catalog::modules::wallet::WalletCurrency& message) {
    message.set_currency_type(type);
    message.set_amount(amount);
}

// Looks the cost up by id in the cache and falls back on the given product when that id is gone.
// SKU, content and id are read from the given product in both cases. A failure other than
// ProductNotFound passes through to the caller, and then nothing is sent.
void PurchaseInfoEvent::Send(IAnalyticsSender& sender, const IReadOnlyStoreCache& cache,
                             const IReadOnlyProduct& product, const std::string& purchaseId,
                             const std::string& transactionId) {
    std::optional<CurrencyMap> currencyCost;
    try {
        // The lookup throws before the assignment, so in the handler below the cost is still
        // absent and stays so for a product priced by SKU.
        currencyCost = ConvertReferencePriceToCurrency(cache, product.Id());
    } catch (const ProductNotFound&) {
        // The catalogue was replaced while the purchase ran; the price that was paid is the bought product's.
        if (NamesNoSku(product.Price())) currencyCost = product.Price().Currencies();
    }
    sender.PurchaseInfo(product.Id(), purchaseId, product.Price().Sku(), transactionId, product.Content(), currencyCost,
                        0);
}

std::optional<CurrencyMap> PurchaseInfoEvent::ConvertReferencePriceToCurrency(const IReadOnlyStoreCache& cache,
                                                                              const std::string& productId) {
    // Holding the shared pointer keeps the product alive while its price is read by reference,
    // even if another thread replaces the catalogue meanwhile.
    const auto product = cache.GetProduct(productId);
    const IReadOnlyPrice& price = product->Price();
    // No cost is the answer for a SKU price, and PurchaseInfo then leaves the currency field out.
    if (!NamesNoSku(price)) return std::nullopt;
    return price.Currencies();
}

}  // namespace karvex::platform::store
