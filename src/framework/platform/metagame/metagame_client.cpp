#include "framework/platform/metagame/metagame_client.h"

#include "framework/net/socket/socket_handler.h"

namespace karvex::platform {

SocketMetagameClient::~SocketMetagameClient() {
    for (const auto& [route, subscription] : _subscriptions) _socket.DeregisterPushListener(route, subscription);
}

void SocketMetagameClient::Subscribe(const std::string& route, PushHandler handler) {
    _subscriptions.emplace(route, _socket.RegisterPushListener(route, std::move(handler)));
}

void SocketMetagameClient::Unsubscribe(const std::string& route) {
    const auto [first, last] = _subscriptions.equal_range(route);
    for (auto entry = first; entry != last; ++entry) _socket.DeregisterPushListener(route, entry->second);
    _subscriptions.erase(first, last);
}

}  // namespace karvex::platform
