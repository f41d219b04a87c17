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

/// Reads the answer into the record, or says why it cannot. The networking's typed send always writes a body, and the
/// store's GET requests have none, so the handlers send plain requests and read the answer here.
template <class Record>
std::optional<Record> ReadAnswer(const PlatformNetworkResponse& response, const Failure& failure) {
    if (auto error = HandlerUtils::ConvertResponseErrorToStoreError(response)) {
        if (failure) failure(*error);
        return std::nullopt;
    }
    auto record = TryFromJsonText<Record>(response.RawData);
    if (!record && failure) failure(HandlerUtils::UnreadableAnswer(response, "The answer lacks a required member."));
    return record;
}

}  // namespace

ServiceRouteProvider::ServiceRouteProvider() {
    std::tie(_host, _port) = HostAndPort(PlatformServices::StoreHost());
}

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

std::optional<Error> HandlerUtils::ConvertResponseErrorToStoreError(const PlatformNetworkResponse& response) {
    if (!response.HasError()) return std::nullopt;
    JsonValue metadata = JsonValue::Object({{"statusCode", response.StatusCode}});
    metadata.Set("response", response.RawData.empty() ? JsonValue() : JsonValue(response.RawData));
    // The networking marks an empty body as not JSON too, but nothing was there to read, so only a body that failed to
    // read carries the fault.
    if (response.DeserializationException && !response.RawData.empty())
        metadata.Set("deserializationException", *response.DeserializationException);
    return Error(ResponseErrorCode, *response.Error, std::move(metadata));
}

Error HandlerUtils::UnreadableAnswer(const PlatformNetworkResponse& response, const std::string& fault) {
    JsonValue metadata = JsonValue::Object({{"statusCode", response.StatusCode}});
    metadata.Set("response", response.RawData.empty() ? JsonValue() : JsonValue(response.RawData));
    metadata.Set("deserializationException", response.DeserializationException.value_or(fault));
    return Error(ResponseErrorCode, "The store service's answer could not be read", std::move(metadata));
}

StoreHandler::StoreHandler(IPlatformNetworking& networking, std::shared_ptr<const IStoreEncoder> encoder,
                           std::shared_ptr<const IServiceRouteProvider> routes)
    : _networking(networking), _encoder(std::move(encoder)), _routes(std::move(routes)) {}

void StoreHandler::RequestStoreContent(std::function<void(const api::StoreContent&)> success, Failure failure) {
    const ServiceRoute route = _routes->GetStoreContentRoute();
    _networking.SendRequest(
        route.Method, route.Path, {}, std::nullopt, {}, {},
        [success = std::move(success), failure = std::move(failure)](const PlatformNetworkResponse& response) {
            const auto record = ReadAnswer<api::GetStoreContentResponse>(response, failure);
            if (record && success) success(record->storeContent);
        });
}

void StoreHandler::RequestPendingOrders(std::function<void(std::shared_ptr<PendingOrders>)> success, Failure failure) {
    const ServiceRoute route = _routes->GetPendingOrdersRoute();
    _networking.SendRequest(route.Method, route.Path, {}, std::nullopt, {}, {},
                            [encoder = _encoder, success = std::move(success),
                             failure = std::move(failure)](const PlatformNetworkResponse& response) {
                                const auto record = ReadAnswer<api::GetPendingOrdersResponse>(response, failure);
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
    _networking.SendRequest(route.Method, route.Path, {}, ToJsonText(api::BuyProductRequest{product.Id()}), {}, {},
                            [encoder = _encoder, success = std::move(success),
                             failure = std::move(failure)](const PlatformNetworkResponse& response) {
                                const auto record = ReadAnswer<api::BuyProductResponse>(response, failure);
                                if (record && success) success(encoder->ToEntity(record->content));
                            });
}

}  // namespace karvex::platform::store
