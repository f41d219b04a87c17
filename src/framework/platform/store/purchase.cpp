/*
 * Carries a purchase in currencies from a product id to at most one answer.
 * AttemptPurchaseProvider looks the product up and checks the wallet; when funds are short it has
 * the missing currencies converted once the player agrees. Continue then hands over to
 * PurchaseProvider, which validates, charges, delivers, lowers the supply and calls the service. A
 * shared Purchase record carries the product, the purchase id and the callbacks across these
 * steps. The callbacks also hold a weak reference to the alive token, which Dispose drops.
 */
#include "framework/platform/store/purchase.h"

#include <atomic>

#include "base/guid.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/store/store_analytics.h"
#include "framework/platform/store/store_cache.h"

namespace karvex::platform::store {
namespace {

/// A product whose price names a SKU is sold for real money, which this flow does not take.
const Error NotSoldForCurrencies{"PurchaseNotSupported", "Product is not sold for currencies"};

// A price that lists no currencies becomes an empty cost, so the charger is still asked, with
// nothing to spend.
CurrencyMap CostOf(const IReadOnlyProduct& product) {
    return product.Price().Currencies().value_or(CurrencyMap{});
}

/// Lets only the first of several answers through.
class Once {
public:
    // The exchange returns the earlier value in one atomic step, so the first caller gets true and
    // later ones false, even when two threads answer together.
    bool First() { return !_answered->exchange(true); }

private:
    // Copies share this flag. The success and failure callbacks each capture their own Once, yet
    // an answer through one closes the other.
    std::shared_ptr<std::atomic<bool>> _answered = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace

std::pair<std::shared_ptr<const IReadOnlyProduct>, std::optional<Error>> PurchaseProductValidator::Validate(
    const IReadOnlyStoreCache& cache, const std::string& productId) {
    std::shared_ptr<const IReadOnlyProduct> product;
    try {
        product = cache.GetProduct(productId);
    } catch (const ProductNotFound&) {
        return {nullptr, Errors::ProductNotFound};
    }
    // Supply matters only for limited products: a limited one with supply 0 is refused, with
    // supply 1 it passes, and an unlimited one passes whatever its supply reads.
    if (product->IsSupplyLimited() && product->Supply() < 1) return {nullptr, Errors::ProductSupplyLimitReached};
    return {product, std::nullopt};
}

void PurchaseUsingCurrencyProvider::BuyProduct(const IReadOnlyProduct& product, ContentSuccess success,
                                               Failure failure) {
    if (_logger) _logger->LogDebug("Buying product " + product.Id() + " using currencies.");
    _handler->BuyProduct(product, std::move(success), std::move(failure));
}

void PurchaseProvider::Buy(const std::string& productId, const std::optional<AnalyticsPlacement>&,
                           ContentSuccess success, Failure failure) {
    // This is the first supply check for a product the wallet can pay for. After a conversion it
    // is a second one, as the supply may have run out while the player was deciding.
    const auto [product, error] = PurchaseProductValidator::Validate(_cache, productId);
    if (error) {
        if (failure) failure(*error);
        return;
    }
    if (!NamesNoSku(product->Price())) {
        if (failure) failure(NotSoldForCurrencies);
        return;
    }
    // The charge comes after the other checks, so an unknown, sold-out or SKU-priced product is
    // refused before the wallet is asked. Content and supply change only after a charge that
    // returned true.
    if (!_charger.SpendCurrencies(CostOf(*product))) {
        if (failure) failure(Errors::InsufficientCurrencies);
        return;
    }
    _contentGiver.Give(product->Content());
    _cache.DecreaseProductSupply(productId);
    _currency->BuyProduct(*product, std::move(success), std::move(failure));
}

// The state of one attempt. The callbacks hold it by shared pointer, so it outlives the call to
// BuyProduct.
struct AttemptPurchaseProvider::Purchase {
    std::shared_ptr<const IReadOnlyProduct> product;
    std::string purchaseId;
    bool converted = false;
    std::optional<AnalyticsPlacement> placement;
    ContentSuccess success;
    Failure failure;

    void Fail(const Error& error) const {
        if (failure) failure(error);
    }
};

AttemptPurchaseProvider::AttemptPurchaseProvider(IAnalyticsSender& analytics,
                                                 IConversionConfirmationHook& confirmationHook, IStoreCache& cache,
                                                 ICharger& charger, ICurrencyConverter& converter,
                                                 std::unique_ptr<IPurchaseProvider> purchaseProvider,
                                                 IPlatformLogger* logger, IPlatformThreading& threading)
    : _analytics(analytics),
      _confirmationHook(confirmationHook),
      _cache(cache),
      _charger(charger),
      _converter(converter),
      _purchaseProvider(std::move(purchaseProvider)),
      _logger(logger),
      _threading(threading) {}

AttemptPurchaseProvider::~AttemptPurchaseProvider() {
    Dispose();
}

// Ending the purchase provider is its disposal: it holds nothing else to let go. The answers still on their way find
// the alive token gone and are dropped.
void AttemptPurchaseProvider::Dispose() {
    // The token goes first, so a callback set off while the provider is being destroyed already
    // finds it expired. A second call changes nothing, as when the destructor follows an explicit
    // Dispose.
    _alive.reset();
    _purchaseProvider.reset();
}

void AttemptPurchaseProvider::BuyProduct(const std::string& productId,
                                         const std::optional<AnalyticsPlacement>& placement, ContentSuccess success,
                                         Failure failure) {
    auto purchase = std::make_shared<Purchase>();
    purchase->placement = placement;
    purchase->success = std::move(success);
    purchase->failure = std::move(failure);
    // Once disposed there is nothing left to charge, deliver or report through; the caller still hears once.
    if (!_purchaseProvider) return purchase->Fail(Errors::NotInitialized);
    try {
        purchase->product = _cache.GetProduct(productId);
    } catch (const ProductNotFound&) {
        return purchase->Fail(Errors::ProductNotFound);
    }
    // The id ties the attempted event to the later succeeded or failed one. It is made after the
    // lookup, so an unknown product sends no event.
    purchase->purchaseId = Guid::New().ToString();
    _analytics.BuyProductAttempted(productId, purchase->purchaseId, placement);

    std::optional<Error> precheck;
    // A price that names a SKU skips the wallet check and goes on to PurchaseProvider, which
    // refuses it.
    if (NamesNoSku(purchase->product->Price()) && !_charger.HasEnoughCurrency(CostOf(*purchase->product))) {
        // Validation puts a supply error ahead of the lack of funds, so nobody is asked to convert
        // for a sold-out product. With a cost of 100, a balance of 40 and a limited supply of 0,
        // the supply error is returned; with a supply of 3 it is InsufficientCurrencies, which
        // leads to the conversion.
        precheck =
            PurchaseProductValidator::Validate(_cache, productId).second.value_or(Errors::InsufficientCurrencies);
    }
    if (!precheck) return Continue(purchase);
    if (*precheck != Errors::InsufficientCurrencies) return purchase->Fail(*precheck);

    AttemptCurrencyConversion(*purchase->product, [this, alive = std::weak_ptr(_alive), purchase](
                                                      bool converted, std::optional<Error> error) {
        if (alive.expired()) return;
        // Set before Continue, because the purchase may answer within that call and the succeeded
        // event reports this flag.
        purchase->converted = converted;
        if (error) return purchase->Fail(*error);
        Continue(purchase);
    });
}

void AttemptPurchaseProvider::Continue(const std::shared_ptr<Purchase>& purchase) {
    const std::string& productId = purchase->product->Id();
    Once once;
    _purchaseProvider->Buy(
        productId, purchase->placement,
        [this, alive = std::weak_ptr(_alive), purchase, once](std::shared_ptr<const IReadOnlyContent> content) mutable {
            // The token is tested before anything reached through "this", which may be gone by
            // now.
            if (alive.expired() || !once.First()) return;
            // The events go out before the caller is told, so a callback that disposes of this
            // provider does not lose them.
            _analytics.BuyProductSucceeded(purchase->converted, purchase->product->Id(), purchase->purchaseId,
                                           purchase->placement);
            PurchaseInfoEvent::Send(_analytics, _cache, *purchase->product, purchase->purchaseId, "");
            if (purchase->success) purchase->success(std::move(content));
        },
        [this, alive = std::weak_ptr(_alive), purchase, once](const Error& error) mutable {
            if (alive.expired() || !once.First()) return;
            _analytics.BuyProductFailed(purchase->product->Id(), purchase->purchaseId, purchase->placement,
                                        error.Message());
            purchase->Fail(error);
        });
}

void AttemptPurchaseProvider::AttemptCurrencyConversion(const IReadOnlyProduct& product, ConversionResult done) {
    const CurrencyMap missing = _converter.MissingCurrencies(CostOf(product));
    std::vector<std::string> types;
    for (const auto& [type, amount] : missing) types.push_back(type);
    // Tested before the dialog, so the player is not asked to confirm a conversion that does not
    // exist.
    if (!_converter.ExistsConversionsTo(types)) return done(false, Errors::CurrencyConversionFailed);

    // Costs and pairs are worked out once, so the pairs shown in the dialog are the ones converted
    // on acceptance.
    const CurrencyMap costs = _converter.GetConversionCosts(missing);
    const std::vector<ConversionPair> pairs = _converter.GetConversionPairs(missing);
    const std::weak_ptr<bool> alive = _alive;
    // Shared by accept and reject: a dialog that answers twice, or both ways, is heard once.
    Once once;
    auto accept = [this, alive, costs, pairs, done, once]() mutable {
        if (alive.expired() || !once.First()) return;
        // Whether the player can pay for the conversion is judged by the balance at the moment of
        // acceptance, not by the one when the dialog was requested.
        if (!_charger.HasEnoughCurrency(costs)) {
            if (_logger) _logger->LogError("Currency conversion has failed");
            return done(false, Errors::CurrencyConversionFailed);
        }
        // A converter that completes twice would run the purchase twice, charging the player twice.
        Once completed;
        _converter.ConvertCurrencies(pairs, [alive, done, completed]() mutable {
            if (!alive.expired() && completed.First()) done(true, std::nullopt);
        });
    };
    auto reject = [this, alive, done, once]() mutable {
        if (alive.expired() || !once.First()) return;
        if (_logger) _logger->LogError("Currency conversion was declined");
        done(false, Errors::CurrencyConversionDeclined);
    };
    // The host's dialog belongs on the main thread, wherever the purchase is.
    _threading.Dispatch(
        [this, alive, pairs, accept = std::move(accept), reject = std::move(reject)] {
            // The task may run after Dispose, so the token is tested again before the hook is
            // reached.
            if (!alive.expired()) _confirmationHook.ConversionConfirmationHook(pairs, accept, reject);
        },
        DispatchOptions{.ThreadType = ThreadType::Main});
}

}  // namespace karvex::platform::store
