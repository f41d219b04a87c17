#include "framework/net/mqtt/stream_manager.h"

#include <utility>

#include "engine/scene/time.h"
#include "framework/net/mqtt/mqtt_errors.h"
#include "framework/net/mqtt/mqtt_log.h"
#include "framework/net/mqtt/qos_manager.h"
#include "framework/net/socket/tcp_stream.h"

namespace karvex::net::mqtt {

StreamManager::StreamManager(QoSManager& qosManager) : _qosManager(qosManager) {}

StreamManager::~StreamManager() = default;

void StreamManager::Open(std::unique_ptr<TcpStream> channel, bool isLoopback) {
    _channel = std::move(channel);
    _received.clear();
    _scanned = 0;
    _arrived = {};
    _connected = false;
    _isLoopback = isLoopback;
}

void StreamManager::Connect() {
    _qosManager.SetStreamManager(*this);
    _connected = true;
}

void StreamManager::SendMessage(const std::shared_ptr<MqttMessage>& message) {
    if (!_connected) throw NotConnectedException("Not connected to any stream,  call Connect() first");
    // Encoded before it is recorded: one that cannot be is the sender's fault, and would fail at every re-send too.
    const std::string bytes = message->Serialise();
    _qosManager.ProcessSentMessage(message, Time::RealtimeSinceStartupAsDouble());
    _channel->Send(bytes);
}

void StreamManager::listen() {
    if (_closing || !_channel) return;
    // A message's handlers may end the connection or start another, so the bytes are not kept here meanwhile.
    const std::string bytes = std::exchange(_received, {}) + _channel->TakeReceived();
    _scanned = 0;
    _arrived = {};
    std::string_view rest = bytes;
    try {
        while (const auto message = MessageFactory::CreateMessage(rest)) {
            _qosManager.ProcessReceivedMessage(message.get());
            if (!_connected) return;
        }
        _received = rest;
    } catch (const MqttException& error) {
        ShutDown(error.what());
    }
}

void StreamManager::NoteArrivals() {
    if (!_channel || !_isLoopback) return;
    _received += _channel->TakeReceived();
    std::string_view rest = std::string_view(_received).substr(_scanned);
    try {
        while (const auto message = MessageFactory::CreateMessage(rest)) {
            _arrived.any = true;
            switch (message->MsgType()) {
                case MessageType::Puback:
                case MessageType::Pubrec:
                case MessageType::Pubcomp:
                case MessageType::Suback:
                case MessageType::Unsuback: _arrived.acknowledged.insert(message->MessageID()); break;
                default: break;
            }
        }
    } catch (const MqttException&) {
        // Reading it ends the connection, which then owes nothing.
        _arrived.broken = true;
    }
    _scanned = _received.size() - rest.size();
}

bool StreamManager::AwaitsResponse(bool attemptPending) const {
    if (!_channel || !_isLoopback || _channel->CurrentState() == TcpStream::State::Closed) return false;
    // What has already come is read in the next frame, so waiting on for it would only cost wall time.
    if (_arrived.broken) return false;
    if (attemptPending) return !_arrived.any;  // any message ends the attempt
    return _qosManager.AwaitsAcknowledgementBeyond(_arrived.acknowledged);
}

void StreamManager::ShutDown(std::string_view reason) {
    Log::Write(LogLevel::ERROR, reason);
    const bool wasConnected = std::exchange(_connected, false);
    _channel.reset();
    if (!wasConnected) return;
    _qosManager.SetRunning(false);
    _qosManager.ProcessReceivedMessage(nullptr);
}

void StreamManager::Close() {
    _connected = false;
    _qosManager.SetRunning(false);
    _channel.reset();
}

void StreamManager::Disconnect() {
    _connected = false;
    _closing = true;
    _received.clear();
    _qosManager.SetRunning(false);
    if (_channel) _channel->Poll();  // lets what was sent leave
    _channel.reset();
}

}  // namespace karvex::net::mqtt
