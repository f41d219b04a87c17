#include "framework/net/mqtt/mqtt.h"

#include <fmt/core.h>

#include <utility>

#include "base/function_ref.h"
#include "engine/http/url.h"
#include "engine/scene/time.h"
#include "framework/net/mqtt/mqtt_log.h"
#include "framework/net/socket/tcp_stream.h"

namespace karvex::net::mqtt {
namespace {

constexpr double ConnectTimeoutSeconds = 8;

double Now() {
    return Time::RealtimeSinceStartupAsDouble();
}

/// Runs the application's code. Answers whether that ended without an error.
bool CallUser(FunctionRef<void()> call) {
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        Log::Write(LogLevel::ERROR, fmt::format("Mqtt: Uncaught exception from user delegate: {}", error.what()));
        return false;
    }
}

}  // namespace

std::shared_ptr<Mqtt> MqttClientFactory::Make(std::string clientId, std::string username, std::string password,
                                              std::shared_ptr<IPersistence> persistence) {
    std::shared_ptr<Mqtt> client(
        new Mqtt({std::move(clientId), std::move(username), std::move(password)}, std::move(persistence)));
    network_io::Add(client);
    return client;
}

std::shared_ptr<IMqtt> MqttClientFactory::CreateClient(std::string_view, std::string clientId, std::string username,
                                                       std::string password,
                                                       std::shared_ptr<IPersistence> persistence) {
    return Make(std::move(clientId), std::move(username), std::move(password), std::move(persistence));
}

std::shared_ptr<IMqttShared> MqttClientFactory::CreateSharedClient(std::string_view, std::string clientId,
                                                                   std::string username, std::string password) {
    return Make(std::move(clientId), std::move(username), std::move(password), nullptr);
}

std::shared_ptr<IMqtt> MqttClientFactory::CreateBufferedClient(std::string_view, std::string) {
    throw NotImplementedException("The method or operation is not implemented.");
}

Mqtt::Mqtt(MqttCredentials credentials, std::shared_ptr<IPersistence> store)
    : _store(std::move(store)), _credentials(std::move(credentials)) {}

Mqtt::~Mqtt() = default;

void Mqtt::InitClient(const std::string& host, uint16_t port, const std::optional<std::string>& trustedCertificates,
                      std::function<void(NetWorkState)> callback) {
    // A disposed client is closed for good: its user makes a new one for the next connection, and an attempt on the
    // old one would never be read.
    if (_closing) throw InvalidOperationError("A disposed MQTT client cannot connect again");
    StartAttempt(std::make_unique<TcpStream>(host, port, trustedCertificates), host, std::move(callback));
}

void Mqtt::InitClient(const std::string& host, uint16_t port, bool useTls,
                      std::function<bool(std::string_view)> tlsValidateCertificate,
                      std::function<void(NetWorkState)> callback) {
    if (!useTls) return InitClient(host, port, std::optional<std::string>(), std::move(callback));
    if (_closing) throw InvalidOperationError("A disposed MQTT client cannot connect again");
    if (!tlsValidateCertificate) throw ArgumentError("A TLS connection needs a certificate check");
    StartAttempt(std::make_unique<TcpStream>(host, port, std::move(tlsValidateCertificate)), host, std::move(callback));
}

void Mqtt::StartAttempt(std::unique_ptr<TcpStream> stream, const std::string& host,
                        std::function<void(NetWorkState)> callback) {
    _stream = std::move(stream);
    _received.clear();
    _scanned = 0;
    _arrived = {};
    _connected = false;
    _nextPing.reset();
    _isLoopback = IsLoopbackHost(host);
    _attemptCallback = callback ? std::move(callback) : [](NetWorkState) {};
    _attemptDeadline = Now() + ConnectTimeoutSeconds;
}

void Mqtt::Connect(bool cleanStart) {
    Handshake(cleanStart, std::nullopt);
}

void Mqtt::Connect(const std::string& willTopic, QoS willQoS, const MqttPayload& willMsg, bool willRetain,
                   bool cleanStart) {
    Handshake(cleanStart, MqttParcel{willTopic, willMsg, willQoS, willRetain});
}

void Mqtt::Handshake(bool cleanStart, const std::optional<MqttParcel>& will) {
    if (!_stream || _stream->CurrentState() == TcpStream::State::Connecting) {
        throw MqttBrokerUnavailableException("Unable to connect to the broker");
    }
    _connected = true;
    if (cleanStart) _qosManager.ForgetDelivered();
    SendMessage(std::make_shared<MqttConnectMessage>(_credentials, _keepAlive, cleanStart, will));
}

void Mqtt::Disconnect() {
    SendMessage(std::make_shared<MqttDisconnectMessage>());
    DisposeClient();
}

void Mqtt::DisposeClient() {
    _nextPing.reset();
    if (_stream) _stream->Poll();  // lets what was sent leave
    _stream.reset();
    _attemptCallback = nullptr;
    _connected = false;
    _closing = true;
}

int Mqtt::Publish(const std::string& topic, const MqttPayload& payload, QoS qos, bool retained) {
    return Publish(MqttParcel{topic, payload, qos, retained});
}

int Mqtt::Publish(const MqttParcel& parcel) {
    RequireConnection("Publish");
    if (_nextPing) RestartKeepAlive();
    const uint16_t id = TakeMessageId();
    SendMessage(std::make_shared<MqttPublishMessage>(id, parcel));
    return id;
}

int Mqtt::Subscribe(const std::vector<Subscription>& subscriptions) {
    RequireConnection("Subscribe");
    const uint16_t id = TakeMessageId();
    SendMessage(std::make_shared<MqttSubscribeMessage>(id, subscriptions));
    return id;
}

int Mqtt::Subscribe(const Subscription& subscription, Ref<ITopicSubscriber> subscriber) {
    _topicTree.Add(subscription.topic, subscriber);
    return Subscribe(std::vector{subscription});
}

int Mqtt::Unsubscribe(const std::vector<std::string>& topics) {
    RequireConnection("Unsubscribe");
    const uint16_t id = TakeMessageId();
    SendMessage(std::make_shared<MqttUnsubscribeMessage>(id, topics));
    return id;
}

int Mqtt::Unsubscribe(const std::string& topic, Ref<ITopicSubscriber> subscriber) {
    _topicTree.Remove(topic, subscriber);
    return Unsubscribe(std::vector{topic});
}

void Mqtt::RequireConnection(std::string_view verb) const {
    if (!_connected)
        throw MqttNotConnectedException(fmt::format("You need to connect to a broker before trying to {}", verb));
}

uint16_t Mqtt::TakeMessageId() {
    return std::exchange(_messageId, _messageId == UINT16_MAX ? 1 : _messageId + 1);
}

void Mqtt::SendMessage(const std::shared_ptr<MqttMessage>& message) {
    if (!_connected) throw NotConnectedException("Not connected to any stream,  call Connect() first");
    _qosManager.ProcessSentMessage(message, Now());
    _stream->Send(message->Serialise());
}

bool Mqtt::Transfer() {
    if (!_stream) return false;
    const bool stirred = _stream->Poll();
    if (!_connected && _stream->CurrentState() == TcpStream::State::Open) Connect(/*cleanStart=*/true);
    if (_isLoopback && stirred) NoteArrivals();
    return stirred;
}

/// Looks at what has come without acting on it: the messages are read, and their callbacks called, in the next frame.
void Mqtt::NoteArrivals() {
    _received += _stream->TakeReceived();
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

bool Mqtt::AwaitsLoopback() const {
    if (!_stream || !_isLoopback || _stream->CurrentState() == TcpStream::State::Closed) return false;
    // What has already come is read in the next frame, so waiting on for it would only cost wall time.
    if (_arrived.broken) return false;
    if (_attemptCallback) return !_arrived.any;  // any message ends the attempt
    return _qosManager.AwaitsAcknowledgementBeyond(_arrived.acknowledged);
}

void Mqtt::Deliver() {
    if (_stream) ReadMessages();
    if (_stream && _stream->CurrentState() == TcpStream::State::Closed) ShutDown(_stream->CloseReason());
    if (_stream) RunTimers();
}

void Mqtt::ReadMessages() {
    // Any event may end the connection or start another, so the bytes are not kept in the client meanwhile.
    const std::string bytes = std::exchange(_received, {}) + _stream->TakeReceived();
    _scanned = 0;
    _arrived = {};
    std::string_view rest = bytes;
    try {
        while (const auto message = MessageFactory::CreateMessage(rest)) {
            if (_attemptCallback) EndAttempt(NetWorkState::Connecting);
            if (_connected) Dispatch(*message);
            if (!_connected) return;
        }
        _received = rest;
    } catch (const MqttException& error) {
        ShutDown(error.what());
    }
}

void Mqtt::Dispatch(const MqttMessage& message) {
    if (const auto reply = _qosManager.ProcessReceivedMessage(message)) SendMessage(reply);
    const CompleteArgs complete(message.MessageID());
    switch (message.MsgType()) {
        case MessageType::Connack:
            if (const auto response = static_cast<const MqttConnackMessage&>(message).Response();
                response != MqttConnectionResponse::Accepted) {
                // A broker that refuses closes the connection; closing it here first keeps the loss to one
                // ConnectionLost, the one with the broker's reason, where waiting for the close would add a second.
                _stream.reset();
                _connected = false;
                CallUser([&] { ConnectionLost(MqttConnackEventArgs(response)); });
            } else {
                RestartKeepAlive();
                CallUser([&] { Connected(std::nullopt); });
            }
            break;
        case MessageType::Publish: OnPublish(static_cast<const MqttPublishMessage&>(message)); break;
        // A QoS 2 publish of ours is complete at its PUBCOMP, so that is what reports it; a PUBREL carries the id of
        // the broker's own message, which the client did not publish.
        case MessageType::Puback:
        case MessageType::Pubcomp: CallUser([&] { Published(complete); }); break;
        case MessageType::Suback: CallUser([&] { Subscribed(complete); }); break;
        case MessageType::Unsuback: CallUser([&] { Unsubscribed(complete); }); break;
        case MessageType::PingReq: SendMessage(std::make_shared<MqttPingRespMessage>()); break;
        case MessageType::Disconnect: ShutDown("The broker disconnected"); break;
        default: break;
    }
}

void Mqtt::OnPublish(const MqttPublishMessage& message) {
    if (_qosManager.IsDelivered(message)) return SendMessage(std::make_shared<MqttPubrecMessage>(message.MessageID()));
    const PublishArrivedArgs arrived(message.Topic(), message.Payload(), message.Retained(),
                                     message.QualityOfService());
    bool accepted = false;
    if (!CallUser([&] { PublishArrived(arrived, accepted); })) accepted = false;
    for (const Ref<ITopicSubscriber>& subscriber : _topicTree.CollectMatches(arrived.Topic())) {
        if (subscriber) CallUser([&] { accepted |= subscriber->OnPublishArrived(arrived); });
    }
    if (!accepted || !_connected) return;
    if (const auto acknowledgement = _qosManager.PublishAccepted(message)) SendMessage(acknowledgement);
}

void Mqtt::RunTimers() {
    if (_connected) {
        for (const std::shared_ptr<MqttMessage>& message : _qosManager.TakeResends(Now())) SendMessage(message);
    }
    if (_connected && _nextPing && Now() >= *_nextPing) {
        RestartKeepAlive();
        SendMessage(std::make_shared<MqttPingReqMessage>());
    }
    if (_attemptCallback && _attemptDeadline && Now() >= *_attemptDeadline) {
        _attemptDeadline.reset();
        CallUser([callback = _attemptCallback] { callback(NetWorkState::Timeout); });
    }
}

void Mqtt::RestartKeepAlive() {
    _nextPing = _keepAlive > 0 ? std::optional(Now() + _keepAlive) : std::nullopt;
}

void Mqtt::EndAttempt(NetWorkState state) {
    const auto callback = std::exchange(_attemptCallback, nullptr);
    CallUser([&] { callback(state); });
}

void Mqtt::ShutDown(std::string_view reason) {
    Log::Write(LogLevel::ERROR, reason);
    const bool wasConnected = std::exchange(_connected, false);
    _nextPing.reset();
    _stream.reset();
    // The engine's stream gives a connect that the system timed out only as a reason text, like any other failure, so
    // it is reported as Error; the attempt's own eight seconds will have reported Timeout long before.
    if (_attemptCallback) EndAttempt(NetWorkState::Error);
    if (wasConnected) CallUser([&] { ConnectionLost(std::nullopt); });
}

}  // namespace karvex::net::mqtt
