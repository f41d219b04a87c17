#include "framework/platform/networking/service_client.h"

#include "framework/platform/networking/platform_services.h"
#include "framework/platform/telemetry/platform_telemetry.h"

namespace karvex::platform {

ServiceClient::ServiceClient(IPlatformNetworking& networking, IPlatformThreading& threading)
    : _networking(networking), _threading(threading) {}

PlatformTask<bool> ServiceClient::SendFlushDispatcher(JsonValue body, OnFail onFail, OnSuccess onSuccess) {
    return _threading.Dispatch(
        [this, body = std::move(body), onFail = std::move(onFail), onSuccess = std::move(onSuccess)]() mutable {
            SendFlush(body, onFail, std::move(onSuccess));
        });
}

// A body that cannot be written, or a request that cannot be started, fails the upload with code 0: the log
// collector's rule, which the metrics collector shares as it sends through the same client. Telemetry gives no failure
// callback, so its flush then simply sends nothing.
void ServiceClient::SendFlush(const JsonValue& body, const OnFail& onFail, OnSuccess onSuccess) {
    try {
        _networking.SendRequest(
            HTTPMethod::Post, Url(), {}, SerializeBody(body), {}, Headers(),
            [onFail, onSuccess = std::move(onSuccess)](const IPlatformNetworkResponse<JsonValue>& response) {
                if (const auto& error = response.Error()) {
                    if (onFail) onFail({{}, response.StatusCode(), error->Message});
                } else if (onSuccess) {
                    onSuccess();
                }
            });
    } catch (const std::exception& error) {
        if (onFail) onFail({{}, 0, error.what()});
    }
}

PlatformTask<bool> TelemetryServiceClient::SendFlushDispatcher(TelemetryServiceRequestBody body, OnFail onFail,
                                                               OnSuccess onSuccess) {
    return ServiceClient::SendFlushDispatcher(body.ToJson(), std::move(onFail), std::move(onSuccess));
}

void TelemetryServiceClient::SendFlush(const TelemetryServiceRequestBody& body, const OnFail& onFail,
                                       OnSuccess onSuccess) {
    ServiceClient::SendFlush(body.ToJson(), onFail, std::move(onSuccess));
}

std::string TelemetryServiceClient::OpenTelemetryUrl() {
    return PlatformServices::Addresses().metrics;
}

std::string TelemetryServiceClient::Url() const {
    return OpenTelemetryUrl() + std::string(MetricsEndpoint);
}

std::string LoggingServiceClient::SerializeBody(const JsonValue& body) const {
    // Each character outside ASCII, however many bytes it takes, becomes one "?".
    const std::string text = body.Dump();
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            result += c;
        } else if ((byte & 0xC0) != 0x80) {
            result += '?';
        }
    }
    return result;
}

std::string LoggingServiceClient::Url() const {
    return PlatformServices::RemoteLoggingHost() + "/v1/flush";
}

}  // namespace karvex::platform
