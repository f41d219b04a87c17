#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/platform/networking/platform_networking.h"
#include "framework/platform/store/store_errors.h"
#include "framework/platform/store/store_records.h"

namespace karvex::platform {
class IPlatformIdentification;
}

namespace karvex::platform::store {

using Failure = std::function<void(const Error&)>;

/// One operation of the store service: a method and the full address.
struct ServiceRoute {
    HTTPMethod Method = HTTPMethod::Unknown;
    std::string Path;
};

class IServiceRouteProvider {
public:
    virtual ~IServiceRouteProvider() = default;

    virtual ServiceRoute GetStoreContentRoute() const = 0;
    virtual ServiceRoute BuyProductRoute() const = 0;
    virtual ServiceRoute GetPendingOrdersRoute() const = 0;
    /// Host, ":" and port.
    virtual std::string GetRoutePrefix() const = 0;
    virtual const std::string& Host() const = 0;
    virtual const std::string& Port() const = 0;
};

/// The store service's routes, each on the host and port of the service.
class ServiceRouteProvider final : public IServiceRouteProvider {
public:
    /// The store address of the platform's settings; its port, or "443" when it names none. The production address
    /// names 443; the port is read from the address too so that a service on another port, as the stand-in on
    /// loopback is, can be reached.
    ServiceRouteProvider();
    /// The host is a scheme and a host name, without a closing "/".
    ServiceRouteProvider(std::string host, std::string port);

    ServiceRoute GetStoreContentRoute() const override;
    ServiceRoute BuyProductRoute() const override;
    ServiceRoute GetPendingOrdersRoute() const override;
    std::string GetRoutePrefix() const override { return _host + ":" + _port; }
    const std::string& Host() const override { return _host; }
    const std::string& Port() const override { return _port; }

private:
    std::string _host;
    std::string _port;
};

struct HandlerUtils {
    /// None when the response carries no error; else a "ResponseError" with the status code, the body and any fault
    /// in reading it.
    template <class T>
    static std::optional<Error> ConvertResponseErrorToStoreError(const IPlatformNetworkResponse<T>& response) {
        if (!response.Error()) return std::nullopt;
        // An empty body cannot be read either, but nothing was there to read, so only a body that failed to read
        // carries the fault.
        return ResponseError(response.Error()->Message, response.StatusCode(), response.RawData(),
                             response.RawData().empty() ? std::nullopt : response.DeserializationException());
    }
    /// A "ResponseError" for an answer that came without error but does not hold the record that was asked for.
    template <class T>
    static Error UnreadableAnswer(const IPlatformNetworkResponse<T>& response, const std::string& fault) {
        return ResponseError("The store service's answer could not be read", response.StatusCode(), response.RawData(),
                             response.DeserializationException().value_or(fault));
    }

private:
    static Error ResponseError(const std::string& message, int statusCode, const std::string& rawData,
                               const std::optional<std::string>& deserializationException);
};

class IStoreHandler {
public:
    virtual ~IStoreHandler() = default;

    virtual void RequestPendingOrders(std::function<void(std::shared_ptr<PendingOrders>)> success, Failure failure) = 0;
    virtual void RequestStoreContent(std::function<void(const api::StoreContent&)> success, Failure failure) = 0;
};

/// Asks the store service for the catalogue and the pending orders.
class StoreHandler final : public IStoreHandler {
public:
    StoreHandler(IPlatformNetworking& networking, std::shared_ptr<const IStoreEncoder> encoder,
                 std::shared_ptr<const IServiceRouteProvider> routes);

    void RequestPendingOrders(std::function<void(std::shared_ptr<PendingOrders>)> success, Failure failure) override;
    void RequestStoreContent(std::function<void(const api::StoreContent&)> success, Failure failure) override;

private:
    IPlatformNetworking& _networking;
    std::shared_ptr<const IStoreEncoder> _encoder;
    std::shared_ptr<const IServiceRouteProvider> _routes;
};

class IPurchaseUsingCurrencyHandler {
public:
    virtual ~IPurchaseUsingCurrencyHandler() = default;

    virtual void BuyProduct(const IReadOnlyProduct& product,
                            std::function<void(std::shared_ptr<const IReadOnlyContent>)> success, Failure failure) = 0;
};

/// Tells the store service of a purchase charged on the device; it answers with the content it granted.
class PurchaseUsingCurrencyHandler final : public IPurchaseUsingCurrencyHandler {
public:
    PurchaseUsingCurrencyHandler(IPlatformNetworking& networking, std::shared_ptr<const IStoreEncoder> encoder);

    void BuyProduct(const IReadOnlyProduct& product,
                    std::function<void(std::shared_ptr<const IReadOnlyContent>)> success, Failure failure) override;

private:
    IPlatformNetworking& _networking;
    std::shared_ptr<const IStoreEncoder> _encoder;
    ServiceRouteProvider _routes;
};

/// What the purchases would tell the service's web hooks; the service offers none yet.
class IWebhookNotifier {
public:
    virtual ~IWebhookNotifier() = default;
};

class WebhookNotifier final : public IWebhookNotifier {
public:
    WebhookNotifier(std::shared_ptr<const IServiceRouteProvider> routes, IPlatformNetworking& networking,
                    const IPlatformIdentification& identification)
        : _routes(std::move(routes)), _networking(networking), _identification(identification) {}

private:
    [[maybe_unused]] std::shared_ptr<const IServiceRouteProvider> _routes;
    [[maybe_unused]] IPlatformNetworking& _networking;
    [[maybe_unused]] const IPlatformIdentification& _identification;
};

}  // namespace karvex::platform::store
