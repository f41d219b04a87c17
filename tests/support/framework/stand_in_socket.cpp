#include "support/framework/stand_in_socket.h"

#include <utility>

namespace karvex {

backend::Options StandInSocketTest::ShippedOptions() {
    return backend::Options{.dataFolder = DataPath() / "backend",
                            .clock = [this] { return DateTime(Clock().UtcTicks()); }};
}

void StandInSocketTest::StartStandIn(backend::Options options) {
    // The socket goes first, while the server that it is connected to still exists.
    socket.reset();
    server.reset();
    server.emplace(std::move(options));
    socket.emplace(server->SocketAddress(), std::nullopt);
    socket->Connect({});
    ASSERT_TRUE(StepUntil([&] { return socket->IsConnected(); }));
}

JsonValue StandInSocketTest::Ask(const std::string& action, const JsonValue& body) {
    std::optional<JsonValue> answer;
    socket->SendRequest("metagame." + action, body, [&](const JsonValue& json) { answer = json; });
    StepUntil([&] { return answer.has_value(); });
    return answer.value();
}

}  // namespace karvex
