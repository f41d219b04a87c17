/*
 * Measures how far the server's clock is from the device's with a single request. The device's
 * time is taken as the request leaves and again when the answer is read, and the server's two
 * times lie between them; FromTimestamps turns the four into an offset and a delay. The handler
 * also passes the socket's connection event on through Connected.
 */
#include "game/metagame/clock/pelorn_time_handler.h"

#include "framework/core/time/trusted_clock.h"
#include "framework/net/socket/json_adapter.h"
#include "framework/net/socket/routes.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/core/payloads.h"

namespace karvex::metagame {

namespace {

// Both t0 and t3 come from this clock, the one to which PelornClock adds the resulting offset.
std::int64_t DeviceMilliseconds() {
    return core::DeviceUtcNow().ToUnixMilliseconds();
}

/// An answer without real dates would set the trusted clock to nonsense.
bool IsDate(std::int64_t unixMilliseconds) {
    return unixMilliseconds > 0 && unixMilliseconds < DateTime::MaxValue().AddYears(-1).ToUnixMilliseconds();
}

}  // namespace

void TimeRequestData::Describe(Fields& fields) {
    fields("t0", t0);
}

void TimeResponseData::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("t0", t0);
    fields("t1", t1);
    fields("t2", t2);
}

// Theta averages the offsets seen on the way out and back, which is exact when both ways take
// equally long. With t0 = 1000, t1 = 6040, t2 = 6050 and t3 = 1110, Theta is (5040 + 4940) / 2 =
// 4990 and Delta is 110 - 10 = 100: the server's own 10 ms are not counted as network time.
PelornTimeDeltaResponse PelornTimeDeltaResponse::FromTimestamps(std::int64_t t0, std::int64_t t1, std::int64_t t2,
                                                                std::int64_t t3) {
    return {((t1 - t0) + (t2 - t3)) / 2, (t3 - t0) - (t2 - t1)};
}

PelornTimeHandler::PelornTimeHandler(net::ISocketHandler& socket)
    : _socketHandler(&socket), _routesBuilder(ServerNames::Metagame, handlerName) {
    socket.EventConnected().Subscribe(this, &PelornTimeHandler::RaiseConnected);
}

void PelornTimeHandler::FetchTime(std::function<void(const PelornTimeDeltaResponse&)> successCallback,
                                  std::function<void()> error) {
    const TimeRequestData request{.t0 = DeviceMilliseconds()};
    // Captures by value, since the answer can come after FetchTime has returned. A failure code or
    // an unusable date leads to the error callback.
    const auto onAnswer = [=](const JsonValue& answer) {
        const auto response = net::JsonObjectInterfaceAdapter::ToClass<TimeResponseData>(answer);
        const std::int64_t t3 = DeviceMilliseconds();
        // The request's own t0 counts: an answer that sends back another would skew the offset.
        if (net::KarvexStatusCodes::IsSuccess(MetagameUtils::ExtractResponseCode(answer)) && IsDate(response.t1) &&
            IsDate(response.t2)) {
            if (successCallback)
                successCallback(PelornTimeDeltaResponse::FromTimestamps(request.t0, response.t1, response.t2, t3));
        } else if (error) {
            error();
        }
    };
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(timeRoute),
                                net::JsonObjectInterfaceAdapter::FromClass(request), onAnswer);
}

}  // namespace karvex::metagame
