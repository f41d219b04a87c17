#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/enum.h"
#include "base/fields.h"
#include "base/json.h"
#include "engine/http/http.h"
#include "framework/platform/core/platform_options.h"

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

/// The error of a failed request.
struct NetworkResponseError {
    std::string Message;
};

/// The answer to one request, its body read as `T`.
template <class T>
class IPlatformNetworkResponse {
public:
    virtual ~IPlatformNetworkResponse() = default;

    /// Empty (a fresh `T`) when the body could not be read.
    virtual const T& Data() const = 0;
    virtual const std::string& RawData() const = 0;
    /// The HTTP status, or a `NetworkError`.
    virtual int StatusCode() const = 0;
    virtual const std::optional<NetworkResponseError>& Error() const = 0;
    /// Why the body could not be read, if it could not.
    virtual const std::optional<std::string>& DeserializationException() const = 0;
};

template <class T>
class PlatformNetworkResponse final : public IPlatformNetworkResponse<T> {
public:
    PlatformNetworkResponse(T data, std::string rawData, int statusCode, std::optional<NetworkResponseError> error,
                            std::optional<std::string> deserializationException)
        : _data(std::move(data)),
          _rawData(std::move(rawData)),
          _statusCode(statusCode),
          _error(std::move(error)),
          _deserializationException(std::move(deserializationException)) {}

    const T& Data() const override { return _data; }
    const std::string& RawData() const override { return _rawData; }
    int StatusCode() const override { return _statusCode; }
    const std::optional<NetworkResponseError>& Error() const override { return _error; }
    const std::optional<std::string>& DeserializationException() const override { return _deserializationException; }

private:
    T _data;
    std::string _rawData;
    int _statusCode;
    std::optional<NetworkResponseError> _error;
    std::optional<std::string> _deserializationException;
};

/// What came back for one request before its body is read: the bytes (none when the request was refused before it
/// was sent), the status and the error.
struct NetworkAnswer {
    std::optional<std::string> RawData;
    int StatusCode = 0;
    std::optional<NetworkResponseError> Error;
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

/// Hands an engine request to the engine's HTTP client; tests replace it to see what leaves.
using PlatformTransport = std::function<void(HttpRequest, std::function<void(const HttpResponse&)>)>;

/// The answer to one web request.
class IPlatformWebRequestResponse {
public:
    virtual ~IPlatformWebRequestResponse() = default;

    virtual const std::string& Data() const = 0;
    virtual int StatusCode() const = 0;
    virtual const std::string& ErrorMessage() const = 0;
    virtual bool IsError() const = 0;
    virtual bool IsTimeout() const = 0;
};

/// The engine's answer as the platform reads it: the error message is the name of the failure's category
/// ("ConnectionError", "ProtocolError") or else the engine's error text, and "Request timeout" for a time-out.
class PlatformWebRequestResponse final : public IPlatformWebRequestResponse {
public:
    explicit PlatformWebRequestResponse(const HttpResponse& answer);

    const std::string& Data() const override { return _data; }
    int StatusCode() const override { return _statusCode; }
    const std::string& ErrorMessage() const override { return _errorMessage; }
    bool IsError() const override { return _isError; }
    bool IsTimeout() const override { return _isTimeout; }

private:
    std::string _data;
    int _statusCode = 0;
    std::string _errorMessage;
    bool _isError = false;
    bool _isTimeout = false;
};

/// One web request, built up and sent once. The engine's requests always keep the whole answer in memory and take
/// their upload as bytes, so there is no download handler to choose and the upload handler is the bytes themselves.
class IPlatformWebRequest {
public:
    using ResponseCallback = std::function<void(const IPlatformWebRequestResponse&)>;

    virtual ~IPlatformWebRequest() = default;

    virtual const std::string& Uri() const = 0;
    virtual void SetUri(std::string uri) = 0;
    virtual const std::string& Method() const = 0;
    virtual void SetMethod(std::string method) = 0;
    /// Seconds; 0 leaves the engine's own behaviour, with no time-out of the request's own.
    virtual int Timeout() const = 0;
    virtual void SetTimeout(int seconds) = 0;
    virtual const std::optional<std::string>& UploadHandler() const = 0;
    virtual void SetUploadHandler(std::optional<std::string> bytes) = 0;
    virtual void SetRequestHeader(const std::string& name, const std::string& value) = 0;
    /// The answer comes on the main thread.
    virtual void SendWebRequest(ResponseCallback responseCallback) = 0;
    /// What was set goes; the request can then be built up anew.
    virtual void Dispose() = 0;
};

/// One engine web request, made new with the request.
class PlatformWebRequest final : public IPlatformWebRequest {
public:
    /// Without a transport, the engine's HTTP client sends.
    explicit PlatformWebRequest(PlatformTransport transport = {});

    const std::string& Uri() const override { return _request.url; }
    void SetUri(std::string uri) override { _request.url = std::move(uri); }
    const std::string& Method() const override { return _request.method; }
    void SetMethod(std::string method) override { _request.method = std::move(method); }
    int Timeout() const override { return static_cast<int>(_request.timeoutSeconds); }
    void SetTimeout(int seconds) override { _request.timeoutSeconds = seconds; }
    const std::optional<std::string>& UploadHandler() const override { return _upload; }
    void SetUploadHandler(std::optional<std::string> bytes) override { _upload = std::move(bytes); }
    void SetRequestHeader(const std::string& name, const std::string& value) override;
    void SendWebRequest(ResponseCallback responseCallback) override;
    void Dispose() override;

private:
    PlatformTransport _transport;
    HttpRequest _request;
    std::optional<std::string> _upload;
};

/// The HTTP client of the platform layer, as the platform's services send through it.
class IPlatformNetworking {
public:
    template <class T>
    using Callback = std::function<void(const IPlatformNetworkResponse<T>&)>;
    using AnswerCallback = std::function<void(const NetworkAnswer&)>;

    virtual ~IPlatformNetworking() = default;

    /// The body is a record or JSON, written as JSON text, or the bytes to send as they are (a `std::string`), or
    /// none. It is written here, on the caller's thread; the answer comes only through the callback, on the main
    /// thread, with the body read as `T` (also for a failed request).
    /// Everything after the address may be left out: the default options, no body, query or headers of its own, and
    /// no one to hear the answer.
    template <class T = JsonValue, class Body = std::optional<std::string>>
    void SendRequest(HTTPMethod method, const std::string& url, std::optional<PlatformNetworkingOptions> options = {},
                     const Body& body = {}, const NameValueCollection& queryParams = {},
                     const NameValueCollection& headers = {}, std::type_identity_t<Callback<T>> callback = {}) {
        SendBytes(method, url, options, BytesOf(body), queryParams, headers,
                  [callback = std::move(callback)](const NetworkAnswer& answer) {
                      if (callback) callback(Read<T>(answer));
                  });
    }

    // A virtual function cannot be a template, so each client sends untyped bytes below the typed send above.

    /// Sends the body's bytes and hands on the answer unread.
    virtual void SendBytes(HTTPMethod method, const std::string& url, std::optional<PlatformNetworkingOptions> options,
                           std::optional<std::string> body, const NameValueCollection& queryParams,
                           const NameValueCollection& headers, AnswerCallback callback) = 0;

    /// The answer's body read as `T`: what cannot be read leaves `Data` empty and says why.
    template <class T>
    static PlatformNetworkResponse<T> Read(const NetworkAnswer& answer) {
        T data{};
        std::optional<std::string> failure;
        if (answer.RawData) {
            try {
                data = FromJsonText<T>(*answer.RawData);
            } catch (const std::exception& error) {
                data = T{};
                failure = error.what();
            }
        }
        return {std::move(data), answer.RawData.value_or(""), answer.StatusCode, answer.Error, std::move(failure)};
    }

private:
    template <class Body>
    static std::optional<std::string> BytesOf(const Body& body) {
        if constexpr (std::is_same_v<Body, std::nullopt_t>) {
            return std::nullopt;
        } else if constexpr (std::is_same_v<Body, std::optional<std::string>>) {
            return body;
        } else if constexpr (std::is_convertible_v<const Body&, std::string_view>) {
            return std::string(std::string_view(body));
        } else if constexpr (std::is_same_v<Body, JsonValue>) {
            return body.Dump();
        } else {
            return ToJsonText(body);
        }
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
    /// Each request is a new web request over the transport (the engine's HTTP client when none is given); without a
    /// binding, the native one passes the headers on.
    PlatformNetworking(IPlatformThreading& threading, std::optional<PlatformNetworkingOptions> options = {},
                       PlatformTransport transport = {}, std::unique_ptr<IPlatformNetworkingBinding> binding = {});

    void SendBytes(HTTPMethod method, const std::string& url, std::optional<PlatformNetworkingOptions> options,
                   std::optional<std::string> body, const NameValueCollection& queryParams,
                   const NameValueCollection& headers, AnswerCallback callback) override;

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

    /// Every request from now on is built up and sent on this one request object rather than a new one.
    void UseSharedIWebRequest(std::shared_ptr<IPlatformWebRequest> request) { _sharedWebRequest = std::move(request); }

    /// The address that a request goes to, with names and values of the query percent-encoded.
    static std::string AddressOf(const std::string& url, const NameValueCollection& queryParams);

private:
    void Send(std::shared_ptr<RequestInfo> request, PlatformNetworkingOptions options, int attempt,
              AnswerCallback callback);
    std::shared_ptr<IPlatformWebRequest> Build(const RequestInfo& request) const;

    PlatformNetworkingOptions _defaultOptions;
    std::map<std::string, std::pair<std::string, std::string>> _persistentHeaders;
    std::unique_ptr<IPlatformNetworkingBinding> _binding;
    IPlatformLogger* _logger = nullptr;
    IPlatformThreading& _threading;
    PlatformTransport _transport;
    std::shared_ptr<IPlatformWebRequest> _sharedWebRequest;
};

}  // namespace karvex::platform
