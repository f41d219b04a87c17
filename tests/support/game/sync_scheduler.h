/*
 * Puts a real scheduler on top of a socket that always reports itself connected and passes its
 * traffic to the communication given by the test. Requests, notifications and push listeners go
 * straight through, while disconnecting changes nothing. The communication is held by reference,
 * so it must outlive this object.
 */
#pragma once

#include "framework/net/socket/socket_handler.h"
#include "game/metagame/connection/scheduler.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::metagame {

/// A scheduler for the profile sync's handlers, whose socket hands every request to a test's communication, on its
/// parallel path, where the game's socket would hand it to the server.
class SyncScheduler {
public:
    SyncScheduler(IMetagameCommunication& communication, core::IRoutineHelper& routineHelper)
        : _socket(communication), _scheduler(_socket, routineHelper) {}

    // Lets a test pass this object wherever a handler takes the scheduler by reference.
    operator MetagameCommunicationScheduler&() { return _scheduler; }

private:
    class Socket final : public net::IManagedSocketHandler {
    public:
        explicit Socket(IMetagameCommunication& communication) : _communication(communication) {}

        Signal<>& EventDisconnected() override { return _disconnected; }
        Signal<>& EventConnected() override { return _connected; }
        bool IsConnected() const override { return true; }
        void SendNotify(const std::string& route, const JsonValue& payload) override {
            _communication.SendNotify(route, payload);
        }
        void SendRequest(const std::string& route, const JsonValue& payload, net::JsonHandler handler) override {
            _communication.SendRequestParallel(route, payload, std::move(handler));
        }
        // The error handler is dropped, so the caller hears of a failure only if the communication
        // reports it through `handler`.
        void SendRequest(const std::string& route, const JsonValue& payload, net::JsonHandler handler,
                         net::ErrorHandler) override {
            _communication.SendRequestParallel(route, payload, std::move(handler));
        }
        Subscription RegisterPushListener(const std::string& route, net::JsonHandler handler) override {
            return _communication.RegisterPushListener(route, std::move(handler));
        }
        void DeregisterPushListener(const std::string& route, Subscription listener) override {
            _communication.DeregisterPushListener(route, listener);
        }
        // Calls back before returning and leaves `_connected` unraised, so code waiting on that
        // signal isn't woken by this.
        void Connect(std::function<void(net::ConnectionResult)> onFinished) override {
            if (onFinished) onFinished(net::ConnectionResult::Success);
        }
        void Disconnect(net::DisconnectionOrigin) override {}
        void Dispose() override {}

    private:
        IMetagameCommunication& _communication;
        Signal<> _disconnected;
        Signal<> _connected;
    };

    // Must stay declared before `_scheduler`: members are built in this order, and the scheduler
    // is constructed with the socket.
    Socket _socket;
    MetagameCommunicationScheduler _scheduler;
};

}  // namespace karvex::metagame
