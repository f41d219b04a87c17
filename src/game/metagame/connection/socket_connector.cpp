/*
 * Turns the socket's connection result into a success or fail callback and relays its
 * disconnections as a signal, from construction until destruction.
 */
#include "game/metagame/connection/socket_connector.h"

namespace karvex::metagame {

MetagameSocketConnector::MetagameSocketConnector(std::shared_ptr<net::IManagedSocketHandler> socketHandler)
    : _socketHandler(std::move(socketHandler)) {
    _socketHandler->EventDisconnected().Subscribe(this, &MetagameSocketConnector::OnSocketDisconnected);
}

MetagameSocketConnector::~MetagameSocketConnector() {
    // Unsubscribing comes first, so a disconnection raised by `Dispose` can't reach an object that
    // is being destroyed.
    _socketHandler->EventDisconnected().UnsubscribeAll(this);
    _socketHandler->Dispose();
}

void MetagameSocketConnector::ConnectSocket(std::function<void()> success, std::function<void()> fail) {
    if (IsConnected()) {
        if (success) success();
        return;
    }
    // The callbacks are moved into the handler because the attempt may finish after this call has
    // returned.
    _socketHandler->Connect([success = std::move(success), fail = std::move(fail)](net::ConnectionResult result) {
        const auto& outcome = result == net::ConnectionResult::Success ? success : fail;
        if (outcome) outcome();
    });
}

void MetagameSocketConnector::ForceDisconnect() {
    if (_socketHandler && _socketHandler->IsConnected())
        _socketHandler->Disconnect(net::DisconnectionOrigin::CriticalRouteFailed);
}

}  // namespace karvex::metagame
