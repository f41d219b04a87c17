/*
 * Runs the store as the host sees it: builds its parts, loads the catalogue, and then serves
 * content, pending orders and purchases. Initialize wires the parts around one cache and requests
 * the catalogue through StoreProvider, which writes each good answer to the cache before passing
 * it on. Until that first request succeeds, Guard turns the other calls away with NotInitialized
 * or an empty result. Callbacks hold a weak alive token, so answers that arrive after their owner
 * has gone are dropped.
 */
#include "framework/platform/store/store.h"

#include "base/errors.h"
#include "base/format.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/store/store_analytics.h"
#include "framework/platform/store/store_handler.h"
#include "framework/platform/store/store_records.h"

namespace karvex::platform::store {
namespace {

// The host gets a plain list of the metagame orders, in the sequence the record gives them.
std::vector<std::shared_ptr<const IReadOnlyOrder>> Flattened(const IReadOnlyPendingOrders& orders) {
    std::vector<std::shared_ptr<const IReadOnlyOrder>> flat;
    for (auto& order : orders.GetMetagameOrders()) flat.push_back(std::move(order));
    return flat;
}

}  // namespace

StoreProvider::StoreProvider(IAnalyticsSender& analytics, IPlatformLogger* logger, IStoreCache& cache,
                             std::unique_ptr<IStoreHandler> handler,
                             std::unique_ptr<IAttemptPurchaseProvider> attemptPurchase,
                             std::shared_ptr<const IStoreEncoder> encoder)
    : _analytics(analytics),
      _logger(logger),
      _cache(cache),
      _handler(std::move(handler)),
      _attemptPurchase(std::move(attemptPurchase)),
      _encoder(std::move(encoder)) {}

StoreProvider::~StoreProvider() = default;

void StoreProvider::RequestStoreContent(StoreContentSuccess success, Failure failure) {
    _handler->RequestStoreContent(
        [this, alive = std::weak_ptr(_alive), success, failure](const api::StoreContent& record) {
            // Tested before the encoder, cache or analytics are reached, since all of them are
            // found through "this".
            if (alive.expired()) return;
            std::shared_ptr<StoreContent> content;
            // A catalogue that reads as JSON but cannot be made into entities fails like an unreadable answer, and
            // the cache keeps the catalogue it had.
            try {
                content = _encoder->ToEntity(record);
            } catch (const FormatError& fault) {
                if (failure) {
                    failure(Error(ResponseErrorCode, "The store content could not be read",
                                  JsonValue::Object({{"deserializationException", fault.what()}})));
                }
                return;
            }
            // The cache is filled before the event and the callback, so a host that reads the
            // content from its callback finds the new catalogue.
            _cache.SetStoreContent(content);
            _analytics.StoreContentUpdated(*content);
            if (success) success(content);
        },
        [alive = std::weak_ptr(_alive), failure](const Error& error) {
            // A failed request leaves the cache alone, so a catalogue loaded earlier stays
            // readable.
            if (!alive.expired() && failure) failure(error);
        });
}

void StoreProvider::RequestPendingOrders(std::function<void(std::shared_ptr<const IReadOnlyPendingOrders>)> success,
                                         Failure failure) {
    if (_logger) _logger->LogDebug("Requesting PendingOrders from server.");
    _handler->RequestPendingOrders(
        [this, alive = std::weak_ptr(_alive), success](std::shared_ptr<PendingOrders> orders) {
            if (alive.expired()) return;
            // Only a successful answer gets here, so after a failed request the cache keeps the
            // orders it had.
            _cache.SetPendingOrders(orders);
            if (success) success(orders);
        },
        [alive = std::weak_ptr(_alive), failure](const Error& error) {
            if (!alive.expired() && failure) failure(error);
        });
}

Store::Store(IPlatformThreading& threading, IPlatformLogger* logger) : _threading(threading), _logger(logger) {}

Store::~Store() = default;

void Store::Initialize(StoreOptions options, IAnalytics& analytics, const IPlatformIdentification& identification,
                       IPlatformNetworking& networking) {
    // One flag blocks a second call while the catalogue is on its way, the other blocks it after
    // success. An ignored request is only logged: its StoreInitialized callback is not called.
    if (_isInitialized || _initializing) {
        if (_logger) _logger->LogError("Ignoring request to initialize Store because it was already requested before");
        return;
    }
    // Raised before the request, because an answer that comes within the call lowers it again.
    // Raised afterwards, it would stay set and block every later attempt.
    _initializing = true;

    // A new attempt after a failed one builds every part anew; the parts of the failed attempt go first.
    _attemptPurchase.reset();
    // The order matters: _attemptPurchase refers into the provider, and the provider refers to the
    // sender, cache and other parts replaced below. Users therefore go before what they use.
    // Destroying the provider also ends its alive token, which silences answers still due from the
    // failed attempt.
    _provider.reset();
    _analyticsSender = std::make_unique<AnalyticsSender>(analytics, _threading);
    // A part the host leaves out is replaced by a Null one, so the references handed out below
    // have an object behind them.
    _charger = options.Charger ? options.Charger : std::make_shared<NullCharger>(_logger);
    _contentGiver = options.ContentGiver ? options.ContentGiver : std::make_shared<NullContentGiver>(_logger);
    _converter = options.CurrencyConverter ? options.CurrencyConverter : std::make_shared<NullCurrencyConverter>();
    _confirmationHook = options.ConversionConfirmationHook ? options.ConversionConfirmationHook
                                                           : std::make_shared<NullConversionConfirmationHook>();
    _cache = std::make_unique<StoreCache>();
    auto encoder = std::make_shared<StoreEncoder>();
    auto routes = std::make_shared<ServiceRouteProvider>();
    auto webhookNotifier = std::make_shared<WebhookNotifier>(routes, networking, identification);
    auto currencyProvider = std::make_shared<PurchaseUsingCurrencyProvider>(
        _logger, std::make_shared<PurchaseUsingCurrencyHandler>(networking, encoder));
    // The purchase parts keep plain references to the charger, cache and content giver. The
    // members of Store must therefore outlive them and may be replaced only once the old provider
    // is gone.
    auto purchaseProvider = std::make_unique<PurchaseProvider>(*_charger, *_cache, currencyProvider, *_contentGiver,
                                                               _threading, webhookNotifier);
    auto attemptPurchase =
        std::make_unique<AttemptPurchaseProvider>(*_analyticsSender, *_confirmationHook, *_cache, *_charger,
                                                  *_converter, std::move(purchaseProvider), _logger, _threading);
    auto handler = std::make_unique<StoreHandler>(networking, encoder, routes);
    _provider = std::make_unique<StoreProvider>(*_analyticsSender, _logger, *_cache, std::move(handler),
                                                std::move(attemptPurchase), encoder);
    // Holds only a reference to the attempt provider inside _provider, so it has to be rebuilt
    // whenever _provider is.
    _attemptPurchase = std::make_unique<AttemptPurchaseInternal>(_provider->AttemptPurchaseProvider());

    // Taken out of the options because they end with this call, while the catalogue may arrive
    // later. Each of the two callbacks keeps its own copy.
    auto initialized = std::move(options.StoreInitialized);
    _provider->RequestStoreContent(
        [this, alive = std::weak_ptr(_alive), initialized](const std::shared_ptr<const IReadOnlyStoreContent>&) {
            if (alive.expired()) return;
            // The flags change before the host is told, so its callback can already use the store;
            // otherwise Guard would refuse it.
            _isInitialized = true;
            _initializing = false;
            if (_logger) _logger->LogInfo("Store service was successfully initialized");
            if (initialized) initialized(this, std::nullopt);
        },
        [this, alive = std::weak_ptr(_alive), initialized](const Error& error) {
            if (alive.expired()) return;
            // With _isInitialized still false, lowering this flag lets a later Initialize through
            // for a new attempt.
            _initializing = false;
            if (_logger) {
                _logger->LogError(
                    Format("Failed to initialize the Store service because the Store content could not be fetched: {0}",
                           error.ToString()));
            }
            // The host gets either the store and no error, or null and the error.
            if (initialized) initialized(nullptr, error);
        });
}

// Must be passed before _provider, _cache or _attemptPurchase is used, as they are null until
// Initialize has run. After a failed attempt they exist, but the store still counts as not
// initialized.
bool Store::Guard() const {
    if (_isInitialized) return true;
    if (_logger) {
        _logger->LogError(_initializing
                              ? "You're trying to access a Store feature but the Store is initializing"
                              : "You're trying to access a Store feature but the Store is not initialized yet.");
    }
    return false;
}

void Store::RequestStoreContent(StoreContentSuccess success, Failure failure) {
    if (!Guard()) {
        if (failure) failure(Errors::NotInitialized);
        return;
    }
    // A refresh that fails does not lower _isInitialized, so the store goes on serving the
    // catalogue it has.
    _provider->RequestStoreContent(std::move(success), std::move(failure));
}

std::shared_ptr<const IReadOnlyStoreContent> Store::GetStoreContent() const {
    if (!Guard()) return nullptr;
    return _cache->StoreContent();
}

void Store::RequestPendingOrders(OrdersSuccess success, Failure failure) {
    if (!Guard()) {
        if (failure) failure(Errors::NotInitialized);
        return;
    }
    // The orders are fetched and cached even when the host passes no success callback; it then reads them later
    // through GetPendingOrders.
    _provider->RequestPendingOrders(
        [success = std::move(success)](const std::shared_ptr<const IReadOnlyPendingOrders>& orders) {
            // The provider sees this wrapper, which is not empty even when the host's callback is.
            // Hence the test here: calling an empty std::function throws.
            if (success) success(Flattened(*orders));
        },
        std::move(failure));
}

std::optional<std::vector<std::shared_ptr<const IReadOnlyOrder>>> Store::GetPendingOrders() const {
    // No value means the store is not ready; an empty list means it is ready and the cached record
    // holds no metagame orders.
    if (!Guard()) return std::nullopt;
    return Flattened(*_cache->PendingOrders());
}

void Store::Buy(const PurchaseParams& params, ContentSuccess success, Failure failure) {
    // A purchase refused here has sent no event and has not touched the wallet.
    if (!Guard()) {
        if (failure) failure(Errors::NotInitialized);
        return;
    }
    // The purchase needs both callbacks, yet one left out is not called rather than failing part-way: the charge and
    // the delivery must not stop at a missing callback with the wallet already spent.
    _attemptPurchase->BuyProduct(params.ProductId, params.AnalyticsPlacement, std::move(success), std::move(failure));
}

}  // namespace karvex::platform::store
