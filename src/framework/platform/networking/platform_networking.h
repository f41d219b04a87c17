#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/enum.h"
#include "base/fields.h"
#include "base/json.h"
#include "framework/platform/core/platform_options.h"

namespace karvex {
struct HttpRequest;
struct HttpResponse;
}  // namespace karvex

namespace karvex::platform {

class IPlatformLogger;
class IPlatformThreading;

KARVEX_ENUM(HTTPMethod, Unknown, Get, Post, Patch, Put);
/// "GET", "POST", "PATCH", "PUT", or empty.
std::string ParseHTTPMethodEnum(HTTPMethod method);

/// Status codes that the client makes itself.
KARVEX_ENUM(NetworkError, InternalError = -1, Timeout = -2);

/// Names in order, each with one or more values.
using NameValueCollection = std::vector<std::pair<std::string, std::vector<std::string>>>;

/// The answer to one request. It carries the body as JSON, which each caller reads into its own record (see
/// `SendRecord`), rather than being a response type per record; the error is its message alone, as that is all the
/// error record holds.
struct PlatformNetworkResponse {
    JsonValue Data;
    std::string RawData;
    int StatusCode = 0;
    std::optional<std::string> Error;
    std::optional<std::string> DeserializationException;

    bool HasError() const { return Error.has_value(); }
};

/// What a request looks like once built, before it is sent.
struct RequestInfo {
    std::string Url;
    std::string Method;
    NameValueCollection QueryParameters;
    NameValueCollection Headers;
    std::optional<std::string> Body;
};

/// Passes the platform headers on to the native layers, so that requests made there carry them too.
class IPlatformNetworkingBinding {
public:
    virtual ~IPlatformNetworkingBinding() = default;

    virtual IPlatformLogger* Logger() const = 0;
    virtual void SetLogger(IPlatformLogger* logger) = 0;
    /// May throw; the caller logs it.
    virtual void SetPlatformHeader(const NameValueCollection& headers) = 0;
};

/// Hands the native layer each header's first value as one JSON object: the desktop counterpart of the Android
/// binding. This build has no native library that sends requests of its own, and so no bridge class to call, so the
/// object is kept for whoever asks.
class PlatformNetworkingNativeBinding final : public IPlatformNetworkingBinding {
public:
    IPlatformLogger* Logger() const override { return _logger; }
    void SetLogger(IPlatformLogger* logger) override { _logger = logger; }
    void SetPlatformHeader(const NameValueCollection& headers) override;

    /// What the native layer was handed last: the argument of its "setPlatformHeaderFromJSON".
    const std::string& NativeHeaders() const { return _nativeHeaders; }

private:
    IPlatformLogger* _logger = nullptr;
    std::string _nativeHeaders = "{}";
};

/// Hands requests to the transport; tests replace it to see what leaves. Each request is one engine HTTP request made
/// from its record when it is sent, so there is no request object to wrap, share or dispose.
using PlatformTransport = std::function<void(HttpRequest, std::function<void(const HttpResponse&)>)>;

/// The HTTP client of the platform layer, as the platform's services send through it.
class IPlatformNetworking {
public:
    using Callback = std::function<void(const PlatformNetworkResponse&)>;

    virtual ~IPlatformNetworking() = default;

    /// The body is JSON text, or the bytes to send as they are. The answer comes only through the callback, on the
    /// main thread.
    /// Everything after the address may be left out: the default options, no body, query or headers of its own, and
    /// no one to hear the answer.
    virtual void SendRequest(HTTPMethod method, const std::string& url,
                             std::optional<PlatformNetworkingOptions> options = {},
                             std::optional<std::string> body = {}, const NameValueCollection& queryParams = {},
                             const NameValueCollection& headers = {}, Callback callback = {}) = 0;

    /// As above, with the body written from a record and the answer read into `T`.
    template <class T, class Body>
    void SendRecord(HTTPMethod method, const std::string& url, std::optional<PlatformNetworkingOptions> options,
                    const Body& body, std::function<void(const PlatformNetworkResponse&, std::optional<T>)> callback) {
        SendRequest(method, url, options, ToJsonText(body), {}, {},
                    [callback = std::move(callback)](const PlatformNetworkResponse& response) {
                        if (callback) callback(response, TryFromJsonText<T>(response.RawData));
                    });
    }
};

/// The platform headers, which the account manager keeps, and the logger, which the builder hands in.
class IPlatformNetworkingInternal : public IPlatformNetworking {
public:
    /// Stored under the lower-cased name; native layers are not told.
    virtual void SetPlatformHeader(const std::string& key, const std::string& value) = 0;
    virtual void SetPlatformHeader(const NameValueCollection& headers, bool isEnabledOnNative) = 0;
    /// From the lower-cased name to the name as spelled and the value.
    virtual const std::map<std::string, std::pair<std::string, std::string>>& GetPlatformHeaders() const = 0;
    virtual void RemovePlatformHeader(const std::string& key) = 0;
    virtual IPlatformLogger* Logger() const = 0;
    /// The binding logs through it too.
    virtual void SetLogger(IPlatformLogger* logger) = 0;
};

/// JSON bodies, platform headers for platform hosts, time-outs and back-off.
class PlatformNetworking final : public IPlatformNetworkingInternal {
public:
    /// Without a transport, the engine's HTTP client sends; without a binding, the native one passes the headers on.
    PlatformNetworking(IPlatformThreading& threading, std::optional<PlatformNetworkingOptions> options = {},
                       PlatformTransport transport = {}, std::unique_ptr<IPlatformNetworkingBinding> binding = {});

    void SendRequest(HTTPMethod method, const std::string& url, std::optional<PlatformNetworkingOptions> options = {},
                     std::optional<std::string> body = {}, const NameValueCollection& queryParams = {},
                     const NameValueCollection& headers = {}, Callback callback = {}) override;

    void SetPlatformHeader(const std::string& key, const std::string& value) override;
    void SetPlatformHeader(const NameValueCollection& headers, bool isEnabledOnNative) override;
    const std::map<std::string, std::pair<std::string, std::string>>& GetPlatformHeaders() const override {
        return _persistentHeaders;
    }
    void RemovePlatformHeader(const std::string& key) override;
    IPlatformLogger* Logger() const override { return _logger; }
    void SetLogger(IPlatformLogger* logger) override;
    /// The binding that the headers enabled on native go to, as the tests read it.
    IPlatformNetworkingBinding& Binding() const { return *_binding; }

    /// The address that a request goes to, with names and values of the query percent-encoded.
    static std::string AddressOf(const std::string& url, const NameValueCollection& queryParams);

private:
    void Send(std::shared_ptr<RequestInfo> request, PlatformNetworkingOptions options, int attempt, Callback callback);
    HttpRequest Build(const RequestInfo& request) const;

    PlatformNetworkingOptions _defaultOptions;
    std::map<std::string, std::pair<std::string, std::string>> _persistentHeaders;
    std::unique_ptr<IPlatformNetworkingBinding> _binding;
    IPlatformLogger* _logger = nullptr;
    IPlatformThreading& _threading;
    // Where a shared web request would be: every request is made anew from its record (see PlatformTransport).
    PlatformTransport _transport;
};

}  // namespace karvex::platform
