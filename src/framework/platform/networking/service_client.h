#pragma once

#include <functional>
#include <string>

#include "base/json.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/networking/platform_networking.h"

namespace karvex::platform {

/// A collector's answer; nothing in it is read.
struct LoggingResponse {};

/// Why an upload failed: the answer's status as the networking reports it, or 0 when nothing was sent.
struct ErrorResponse : LoggingResponse {
    int Code = 0;
    std::string Message;
};

/// What the remote logger hands each batch to: the send is dispatched to the main thread, and the task answers that
/// dispatch. The callbacks may be empty.
class ILoggingServiceClient {
public:
    using OnFail = std::function<void(const ErrorResponse&)>;
    using OnSuccess = std::function<void()>;

    virtual ~ILoggingServiceClient() = default;
    virtual PlatformTask<bool> SendFlushDispatcher(JsonValue body, OnFail onFail = {}, OnSuccess onSuccess = {}) = 0;
};

/// Posts one body to one of the platform's collectors, always from the main thread. Callbacks may be empty. The body
/// comes as JSON, which each collector's record writes itself with its own keys (snake case for the log collector),
/// so one client serves every kind of body rather than one made per body type.
class ServiceClient {
public:
    using OnFail = ILoggingServiceClient::OnFail;
    using OnSuccess = ILoggingServiceClient::OnSuccess;

    ServiceClient(IPlatformNetworking& networking, IPlatformThreading& threading);
    virtual ~ServiceClient() = default;

    /// Hands the sending to the main thread and answers that dispatch.
    PlatformTask<bool> SendFlushDispatcher(JsonValue body, OnFail onFail = {}, OnSuccess onSuccess = {});
    void SendFlush(const JsonValue& body, const OnFail& onFail, OnSuccess onSuccess);

    /// The text that is sent.
    virtual std::string SerializeBody(const JsonValue& body) const { return body.Dump(); }

protected:
    /// Read anew for every request.
    virtual std::string Url() const = 0;
    virtual NameValueCollection Headers() const { return {}; }

private:
    IPlatformNetworking& _networking;
    IPlatformThreading& _threading;
};

/// The metrics collector's answer; nothing in it is read.
struct TelemetryResponse {};

/// What the telemetry hands each flush's body to: the send is dispatched to the main thread, and the task answers that
/// dispatch. The callbacks may be empty.
template <class Body>
class ITelemetryServiceClient {
public:
    using OnFail = ILoggingServiceClient::OnFail;
    using OnSuccess = ILoggingServiceClient::OnSuccess;

    virtual ~ITelemetryServiceClient() = default;
    virtual PlatformTask<bool> SendFlushDispatcher(Body body, OnFail onFail = {}, OnSuccess onSuccess = {}) = 0;
};

struct TelemetryServiceRequestBody;

/// The metrics collector: "/v1/metrics", JSON.
class TelemetryServiceClient final : public ServiceClient, public ITelemetryServiceClient<TelemetryServiceRequestBody> {
public:
    using ServiceClient::OnFail;
    using ServiceClient::OnSuccess;
    using ServiceClient::ServiceClient;

    /// The body is written as JSON as it is handed over, with the metric records it holds at that moment.
    PlatformTask<bool> SendFlushDispatcher(TelemetryServiceRequestBody body, OnFail onFail = {},
                                           OnSuccess onSuccess = {}) override;
    void SendFlush(const TelemetryServiceRequestBody& body, const OnFail& onFail, OnSuccess onSuccess);

    static constexpr std::string_view MetricsEndpoint = "/v1/metrics";
    /// The collector's base address, the same in every environment. It is a setting rather than a constant, so that
    /// a build can be pointed at a stand-in of the collector.
    static std::string OpenTelemetryUrl();

protected:
    std::string Url() const override;
    NameValueCollection Headers() const override { return {{"Content-Type", {"application/json"}}}; }
};

/// The log collector: "/v1/flush", with every character outside ASCII sent as "?".
class LoggingServiceClient final : public ServiceClient, public ILoggingServiceClient {
public:
    using ServiceClient::OnFail;
    using ServiceClient::OnSuccess;
    using ServiceClient::ServiceClient;

    PlatformTask<bool> SendFlushDispatcher(JsonValue body, OnFail onFail = {}, OnSuccess onSuccess = {}) override {
        return ServiceClient::SendFlushDispatcher(std::move(body), std::move(onFail), std::move(onSuccess));
    }
    std::string SerializeBody(const JsonValue& body) const override;

protected:
    std::string Url() const override;
};

}  // namespace karvex::platform
