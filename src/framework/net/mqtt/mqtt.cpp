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
    : _store(std::move(store)),
      _clientID(std::move(credentials.clientId)),
      _username(std::move(credentials.username)),
      _password(std::move(credentials.password)) {
    // The manager is the client's own, so the handler cannot outlive the client.
    _qosManager.MessageReceived.Subscribe([this](const MqttMessageReceivedEventArgs& received) { Dispatch(received); });
}

Mqtt::~Mqtt() = default;

void Mqtt::InitClient(const std::string& host, uint16_t port, bool useTls, CertificateCheck tlsValidateCertificate,
                      std::function<void(NetWorkState)> callback) {
    // A disposed client is closed for good: its user makes a new one for the next connection, and an attempt on the
    // old one would never be read.
    if (_manager.IsClosing()) throw InvalidOperationError("A disposed MQTT client cannot connect again");
    if (!useTls) {
        return StartAttempt(std::make_unique<TcpStream>(host, port, std::optional<std::string>()), host,
                            std::move(callback));
    }
    // The engine's TLS trusts a server either by a file of authorities or by the caller's check alone; it has no
    // store of the system's to fall back on, so TLS without a check would have nothing to trust the broker by.
    if (!tlsValidateCertificate) throw ArgumentError("A TLS connection needs a certificate check");
    StartAttempt(std::make_unique<TcpStream>(host, port, std::move(tlsValidateCertificate)), host, std::move(callback));
}

void Mqtt::StartAttempt(std::unique_ptr<TcpStream> stream, const std::string& host,
                        std::function<void(NetWorkState)> callback) {
    _manager.Open(std::move(stream), IsLoopbackHost(host));
    _keepAliveTimer.reset();
    _attemptCallback = callback ? std::move(callback) : [](NetWorkState) {};
    _attemptDeadline = Now() + ConnectTimeoutSeconds;
}

void Mqtt::Connect(bool cleanStart) {
    DoConnect(cleanStart, std::nullopt);
}

void Mqtt::Connect(const std::string& willTopic, QoS willQoS, const MqttPayload& willMsg, bool willRetain,
                   bool cleanStart) {
    DoConnect(cleanStart, MqttParcel{willTopic, willMsg, willQoS, willRetain});
}

void Mqtt::DoConnect(bool cleanStart, const std::optional<MqttParcel>& will) {
    const TcpStream* stream = _manager.Channel();
    if (!stream || stream->CurrentState() == TcpStream::State::Connecting) {
        throw MqttBrokerUnavailableException("Unable to connect to the broker");
    }
    try {
        _manager.Connect();
        if (cleanStart) _qosManager.ForgetDelivered();
        _manager.SendMessage(std::make_shared<MqttConnectMessage>(MqttCredentials{_clientID, _username, _password},
                                                                  _keepAlive, cleanStart, will));
    } catch (const std::exception&) {
        // What could not start gives up this connection, without a loss to report: it never was connected.
        _manager.Close();
        throw MqttBrokerUnavailableException("Unable to connect to the broker", std::current_exception());
    }
}

void Mqtt::Disconnect() {
    _manager.SendMessage(std::make_shared<MqttDisconnectMessage>());
    DisposeClient();
}

void Mqtt::DisposeClient() {
    _keepAliveTimer.reset();
    // The attempt under way ends with the client, unreported, its time-out included: the stream it would report on is
    // gone, and the user that disposed of the client waits for nothing more from it.
    _attemptCallback = nullptr;
    _manager.Disconnect();
}

int Mqtt::Publish(const std::string& topic, const MqttPayload& payload, QoS qos, bool retained) {
    return Publish(MqttParcel{topic, payload, qos, retained});
}

int Mqtt::Publish(const MqttParcel& parcel) {
    RequireConnection("Publish");
    if (_keepAliveTimer) RestartKeepAlive();
    const uint16_t id = TakeMessageId();
    _manager.SendMessage(std::make_shared<MqttPublishMessage>(id, parcel));
    return id;
}

int Mqtt::Subscribe(const std::vector<Subscription>& subscriptions) {
    RequireConnection("Subscribe");
    const uint16_t id = TakeMessageId();
    _manager.SendMessage(std::make_shared<MqttSubscribeMessage>(id, subscriptions));
    return id;
}

int Mqtt::Subscribe(const Subscription& subscription, Ref<ITopicSubscriber> subscriber) {
    _topicTree.Add(subscription.Topic(), subscriber);
    return Subscribe(std::vector{subscription});
}

int Mqtt::Unsubscribe(const std::vector<std::string>& topics) {
    RequireConnection("Unsubscribe");
    const uint16_t id = TakeMessageId();
    _manager.SendMessage(std::make_shared<MqttUnsubscribeMessage>(id, topics));
    return id;
}

int Mqtt::Unsubscribe(const std::string& topic, Ref<ITopicSubscriber> subscriber) {
    _topicTree.Remove(topic, subscriber);
    return Unsubscribe(std::vector{topic});
}

void Mqtt::RequireConnection(std::string_view verb) const {
    if (!_manager.IsConnected())
        throw MqttNotConnectedException(fmt::format("You need to connect to a broker before trying to {}", verb));
}

uint16_t Mqtt::TakeMessageId() {
    return std::exchange(_messageID, _messageID == UINT16_MAX ? 1 : _messageID + 1);
}

bool Mqtt::Transfer() {
    TcpStream* stream = _manager.Channel();
    if (!stream) return false;
    const bool stirred = stream->Poll();
    if (!_manager.IsConnected() && stream->CurrentState() == TcpStream::State::Open) {
        try {
            Connect(/*cleanStart=*/true);
        } catch (const MqttBrokerUnavailableException& error) {
            Log::Write(LogLevel::ERROR, error.what());
            if (_attemptCallback) EndAttempt(NetWorkState::ERROR);
            return stirred;
        }
    }
    // Looks at what has come without acting on it: the messages are read, and their callbacks called, in the next
    // frame.
    if (stirred) _manager.NoteArrivals();
    return stirred;
}

bool Mqtt::AwaitsLoopback() const {
    return _manager.AwaitsResponse(_attemptCallback != nullptr);
}

void Mqtt::Deliver() {
    _manager.listen();
    if (const TcpStream* stream = _manager.Channel(); stream && stream->CurrentState() == TcpStream::State::Closed) {
        _manager.ShutDown(std::string(stream->CloseReason()));
        // The engine's stream gives a connect that the system timed out only as a reason text, like any other
        // failure, so it is reported as Error; the attempt's own eight seconds will have reported Timeout long before.
        if (_attemptCallback) EndAttempt(NetWorkState::ERROR);
    }
    if (_manager.Channel()) RunTimers();
}

void Mqtt::Dispatch(const MqttMessageReceivedEventArgs& received) {
    if (!received.Message()) {
        // The connection failed, or the broker ended it.
        _keepAliveTimer.reset();
        if (_attemptCallback) EndAttempt(NetWorkState::ERROR);
        CallUser([&] { _connectionLost(std::nullopt); });
        return;
    }
    // Any message answers the handshake, and ends the attempt.
    if (_attemptCallback) EndAttempt(NetWorkState::CONNECTING);
    // The attempt's callback is the user's code, which may have disposed of the client: then the message is not for
    // anyone any more, and a reply to it could not be sent.
    if (!_manager.IsConnected()) return;
    const MqttMessage& message = *received.Message();
    const CompleteArgs complete(message.MessageID());
    switch (message.MsgType()) {
        case MessageType::Connack:
            if (const auto response = static_cast<const MqttConnackMessage&>(message).Response();
                response != MqttConnectionResponse::Accepted) {
                // A broker that refuses closes the connection; closing it here first keeps the loss to one
                // ConnectionLost, the one with the broker's reason, where waiting for the close would add a second.
                _manager.Close();
                CallUser([&] { _connectionLost(MqttConnackEventArgs(response)); });
            } else {
                // The broker's first reply is its CONNACK, so the keep-alive starts here; a refused connection,
                // closed above, has nothing to keep alive.
                RestartKeepAlive();
                CallUser([&] { _connected(std::nullopt); });
            }
            break;
        case MessageType::Publish: OnPublish(static_cast<const MqttPublishMessage&>(message)); break;
        // A QoS 2 publish of ours is complete at its PUBCOMP, so that is what reports it; a PUBREL carries the id of
        // the broker's own message, which the client did not publish.
        case MessageType::Puback:
        case MessageType::Pubcomp: CallUser([&] { _published(complete); }); break;
        case MessageType::Suback: CallUser([&] { _subscribed(complete); }); break;
        case MessageType::Unsuback: CallUser([&] { _unsubscribed(complete); }); break;
        case MessageType::PingReq: _manager.SendMessage(std::make_shared<MqttPingRespMessage>()); break;
        case MessageType::Disconnect: _manager.ShutDown("The broker disconnected"); break;
        default: break;
    }
}

void Mqtt::OnPublish(const MqttPublishMessage& message) {
    // Delivered once already: only its acknowledgement goes again.
    if (_qosManager.IsDelivered(message)) return _qosManager.PublishAccepted(message.MessageID(), true);
    const PublishArrivedArgs arrived(message.Topic(), message.Payload(), message.Retained(),
                                     message.QualityOfService());
    bool accepted = false;
    if (!CallUser([&] { _publishArrived(arrived, accepted); })) accepted = false;
    // A subscriber that has gone without unsubscribing hears nothing; and one whose callback disposed of the client
    // leaves no connection for the acknowledgement to go on.
    for (const Ref<ITopicSubscriber>& subscriber : _topicTree.CollectMatches(arrived.Topic())) {
        if (subscriber) CallUser([&] { accepted |= subscriber->OnPublishArrived(arrived); });
    }
    if (message.QualityOfService() != QoS::BestEfforts && _manager.IsConnected()) {
        _qosManager.PublishAccepted(message.MessageID(), accepted);
    }
}

void Mqtt::RunTimers() {
    _qosManager.MessageDaemon(Now());
    if (_manager.IsConnected() && _keepAliveTimer && Now() >= *_keepAliveTimer) {
        RestartKeepAlive();
        try {
            _manager.SendMessage(std::make_shared<MqttPingReqMessage>());
        } catch (const std::exception& error) {
            // The timer goes on.
            Log::Write(LogLevel::ERROR, error.what());
        }
    }
    if (_attemptCallback && _attemptDeadline && Now() >= *_attemptDeadline) {
        _attemptDeadline.reset();
        CallUser([callback = _attemptCallback] { callback(NetWorkState::TIMEOUT); });
    }
}

void Mqtt::RestartKeepAlive() {
    _keepAliveTimer = _keepAlive > 0 ? std::optional(Now() + _keepAlive) : std::nullopt;
}

void Mqtt::EndAttempt(NetWorkState state) {
    const auto callback = std::exchange(_attemptCallback, nullptr);
    CallUser([&] { callback(state); });
}

}  // namespace karvex::net::mqtt
