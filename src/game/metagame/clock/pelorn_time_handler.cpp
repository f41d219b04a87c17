#include "game/metagame/clock/pelorn_time_handler.h"

#include "framework/core/time/trusted_clock.h"
#include "framework/net/socket/routes.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/core/payloads.h"

namespace karvex::metagame {

namespace {

constexpr net::RouteBuilder Routes(ServerNames::Metagame, "pelornTimeHandler");

std::int64_t DeviceMilliseconds() {
    return core::DeviceUtcNow().ToUnixMilliseconds();
}

/// An answer without real dates would set the trusted clock to nonsense.
bool IsDate(std::int64_t unixMilliseconds) {
    return unixMilliseconds > 0 && unixMilliseconds < DateTime::MaxValue().AddYears(-1).ToUnixMilliseconds();
}

}  // namespace

PelornTimeDeltaResponse PelornTimeDeltaResponse::FromTimestamps(std::int64_t t0, std::int64_t t1, std::int64_t t2,
                                                                std::int64_t t3) {
    return {((t1 - t0) + (t2 - t3)) / 2, (t3 - t0) - (t2 - t1)};
}

PelornTimeHandler::PelornTimeHandler(net::ISocketHandler& socket) : _socket(&socket) {
    socket.EventConnected.Subscribe(this, [this] { Connected(); });
}

void PelornTimeHandler::FetchTime(std::function<void(const PelornTimeDeltaResponse&)> successCallback,
                                  std::function<void()> error) {
    const std::int64_t t0 = DeviceMilliseconds();
    _socket->SendRequest(Routes.RouteForAction("time"), JsonValue::Object({{"t0", t0}}), [=](const JsonValue& answer) {
        const std::int64_t t1 = answer["t1"].AsInt64();
        const std::int64_t t2 = answer["t2"].AsInt64();
        if (MetagameUtils::IsSuccess(answer) && IsDate(t1) && IsDate(t2)) {
            if (successCallback)
                successCallback(PelornTimeDeltaResponse::FromTimestamps(t0, t1, t2, DeviceMilliseconds()));
        } else if (error) {
            error();
        }
    });
}

}  // namespace karvex::metagame
