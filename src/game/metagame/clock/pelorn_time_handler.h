#pragma once

#include <cstdint>
#include <functional>

#include "base/ref.h"
#include "framework/net/socket/routes.h"
#include "framework/net/socket/socket_handler.h"
#include "game/metagame/core/payloads.h"

namespace karvex::metagame {

/// One measurement, in milliseconds.
struct PelornTimeDeltaResponse {
    std::int64_t Theta = 0;  // the server's clock minus the device's
    std::int64_t Delta = 0;  // the time that the exchange spent on the network

    /// From when the request left (t0), arrived (t1), was answered (t2) and when the answer arrived (t3).
    static PelornTimeDeltaResponse FromTimestamps(std::int64_t t0, std::int64_t t1, std::int64_t t2, std::int64_t t3);
};

struct TimeRequestData {
    std::int64_t t0 = 0;  // the device's time when the request leaves

    void Describe(Fields& fields);
};

struct TimeResponseData : BasePayloadResponse {
    std::int64_t t0 = 0;  // sent back
    std::int64_t t1 = 0;  // the server's time when the request arrived
    std::int64_t t2 = 0;  // the server's time when it answered

    void Describe(Fields& fields);
};

/// Asks the game server for its time, straight on the socket.
class PelornTimeHandler : public Tracked {
public:
    static constexpr const char* handlerName = "pelornTimeHandler";
    static constexpr const char* timeRoute = "time";

    explicit PelornTimeHandler(net::ISocketHandler& socket);

    /// Raised at the end of every attempt to connect, failed ones included. Raising it with no subscriber does
    /// nothing, so it needs no placeholder; the handler's subscription to the socket ends with it, as a tracked owner.
    Signal<> Connected;

    /// Either callback may be left out.
    void FetchTime(std::function<void(const PelornTimeDeltaResponse&)> successCallback = {},
                   std::function<void()> error = {});

private:
    void RaiseConnected() { Connected(); }

    Ref<net::ISocketHandler> _socketHandler;
    net::RouteBuilder _routesBuilder;
};

}  // namespace karvex::metagame
