/*
 * Sends the store service's three requests and turns each response into one outcome. A route gives
 * the method and full address, the networking object carries the request, and the callback passes
 * the response to one shared reader. That reader either returns the record or reports an Error, so
 * a response never leads to both success and failure. Pending orders and bought content go through
 * the encoder before success receives them, while the catalogue is handed on as the wire record.
 */
#include "framework/platform/store/store_handler.h"

#include "base/fields.h"
#include "base/strings.h"
#include "framework/platform/networking/platform_services.h"

namespace karvex::platform::store {
namespace {

constexpr const char* DefaultPort = "443";

/// Splits "https://host[:port][/]" into the scheme with the host, and the port. The service listens on 443; a port
/// written in the setting wins, so that a service on another port (a stand-in on the loopback) can be reached.
std::pair<std::string, std::string> HostAndPort(std::string address) {
    while (address.ends_with('/')) address.pop_back();
    const auto scheme = address.find("://");
    const auto authority = scheme == std::string::npos ? 0 : scheme + 3;
    const auto colon = address.find(':', authority);
    if (colon == std::string::npos) return {address, DefaultPort};
    return {address.substr(0, colon), address.substr(colon + 1)};
}

/// The answer's record, or none, with the failure told why.
template <class Record>
std::optional<Record> ReadAnswer(const IPlatformNetworkResponse<Record>& response, const Failure& failure) {
    // The response's own error is tested before the reading fault, because a failed request may
    // also carry a body that cannot be read, and its own message should then be the one reported.
    if (auto error = HandlerUtils::ConvertResponseErrorToStoreError(response)) {
        if (failure) failure(*error);
        return std::nullopt;
    }
    if (response.DeserializationException()) {
        if (failure) failure(HandlerUtils::UnreadableAnswer(response, "The answer lacks a required member."));
        return std::nullopt;
    }
    return response.Data();
}

}  // namespace

ServiceRouteProvider::ServiceRouteProvider() {
    // Both members are assigned from one split, so host and port come from the same setting. It is
    // read once, when the provider is constructed.
    std::tie(_host, _port) = HostAndPort(PlatformServices::StoreHost());
}

// Takes both parts as they are, with no splitting or trimming: a host ending in "/" would put that
// slash before the colon of every route.
ServiceRouteProvider::ServiceRouteProvider(std::string host, std::string port)
    : _host(std::move(host)), _port(std::move(port)) {}

ServiceRoute ServiceRouteProvider::GetStoreContentRoute() const {
    return {HTTPMethod::Get, GetRoutePrefix() + "/v1/store-content"};
}

ServiceRoute ServiceRouteProvider::BuyProductRoute() const {
    return {HTTPMethod::Post, GetRoutePrefix() + "/v1/products/buy"};
}

ServiceRoute ServiceRouteProvider::GetPendingOrdersRoute() const {
    return {HTTPMethod::Get, GetRoutePrefix() + "/v1/orders/pending"};
}

Error HandlerUtils::ResponseError(const std::string& message, int statusCode, const std::string& rawData,
                                  const std::optional<std::string>& deserializationException) {
    JsonValue metadata = JsonValue::Object({{"statusCode", statusCode}});
    // An empty body is recorded as null, so the "response" key is present in either case, whereas
    // "deserializationException" appears only when there is a fault to tell.
    metadata.Set("response", rawData.empty() ? JsonValue() : JsonValue(rawData));
    if (deserializationException) metadata.Set("deserializationException", *deserializationException);
    return Error(ResponseErrorCode, message, std::move(metadata));
}

// The networking object is held by reference and must outlive the handler; encoder and routes are
// shared.
StoreHandler::StoreHandler(IPlatformNetworking& networking, std::shared_ptr<const IStoreEncoder> encoder,
                           std::shared_ptr<const IServiceRouteProvider> routes)
    : _networking(networking), _encoder(std::move(encoder)), _routes(std::move(routes)) {}

void StoreHandler::RequestStoreContent(std::function<void(const api::StoreContent&)> success, Failure failure) {
    const ServiceRoute route = _routes->GetStoreContentRoute();
    // The callback owns success and failure and does not capture this, so it does not depend on
    // the handler still existing when the response arrives.
    _networking.SendRequest<api::GetStoreContentResponse>(
        route.Method, route.Path, {}, {}, {}, {},
        [success = std::move(success),
         failure = std::move(failure)](const IPlatformNetworkResponse<api::GetStoreContentResponse>& response) {
            const auto record = ReadAnswer(response, failure);
            if (record && success) success(record->storeContent);
        });
}

void StoreHandler::RequestPendingOrders(std::function<void(std::shared_ptr<PendingOrders>)> success, Failure failure) {
    const ServiceRoute route = _routes->GetPendingOrdersRoute();
    // The callback takes its own share of the encoder, which keeps it alive until the response has
    // been handled.
    _networking.SendRequest<api::GetPendingOrdersResponse>(
        route.Method, route.Path, {}, {}, {}, {},
        [encoder = _encoder, success = std::move(success),
         failure = std::move(failure)](const IPlatformNetworkResponse<api::GetPendingOrdersResponse>& response) {
            const auto record = ReadAnswer(response, failure);
            if (record && success) success(encoder->ToEntity(record->orders));
        });
}

PurchaseUsingCurrencyHandler::PurchaseUsingCurrencyHandler(IPlatformNetworking& networking,
                                                           std::shared_ptr<const IStoreEncoder> encoder)
    : _networking(networking), _encoder(std::move(encoder)) {}

void PurchaseUsingCurrencyHandler::BuyProduct(const IReadOnlyProduct& product,
                                              std::function<void(std::shared_ptr<const IReadOnlyContent>)> success,
                                              Failure failure) {
    const ServiceRoute route = _routes.BuyProductRoute();
    // Only the product's id enters the request, copied into the record, and the callback does not
    // refer to the product again.
    _networking.SendRequest<api::BuyProductResponse>(
        route.Method, route.Path, {}, api::BuyProductRequest{product.Id()}, {}, {},
        [encoder = _encoder, success = std::move(success),
         failure = std::move(failure)](const IPlatformNetworkResponse<api::BuyProductResponse>& response) {
            const auto record = ReadAnswer(response, failure);
            if (record && success) success(encoder->ToEntity(record->content));
        });
}

}  // namespace karvex::platform::store
