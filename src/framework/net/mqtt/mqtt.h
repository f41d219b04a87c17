#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/http/network_io.h"
#include "framework/net/mqtt/mqtt_errors.h"
#include "framework/net/mqtt/qos_manager.h"
#include "framework/net/mqtt/stream_manager.h"
#include "framework/net/mqtt/topic_tree.h"
#include "framework/net/socket/certificate_check.h"

namespace karvex::net {
class TcpStream;
}

namespace karvex::net::mqtt {

enum class NetWorkState { CLOSED, CONNECTING, CONNECTED, DISCONNECTED, TIMEOUT, ERROR };

/// For a client's user to keep; the client has no use for it.
enum class MqttConnectionState { Starting, Connected, Disconnected };

/// Which of a message store's two sides a message belongs to.
enum class MessageStore { Sent, Received };

/// The acknowledgement of a request came: `MessageID` is the request's id.
class CompleteArgs {
public:
    explicit CompleteArgs(int messageID) : _messageID(messageID) {}
    int MessageID() const { return _messageID; }

private:
    int _messageID;
};

/// A PUBLISH from the broker, with the message's own bytes.
class PublishArrivedArgs {
public:
    PublishArrivedArgs(std::string topic, MqttPayload payload, bool retained, QoS qos)
        : _topic(std::move(topic)), _payload(std::move(payload)), _retained(retained), _qos(qos) {}

    const std::string& Topic() const { return _topic; }
    const MqttPayload& Payload() const { return _payload; }
    bool Retained() const { return _retained; }
    QoS QualityOfService() const { return _qos; }

private:
    std::string _topic;
    MqttPayload _payload;
    bool _retained;
    QoS _qos;
};

/// Each callback answers through `accepted`, which starts false: the last one to set it decides, and one that throws
/// ends the list with it false. A message that needs acknowledging is acknowledged only if it ends true, or a topic
/// subscriber accepts it. Our signals hand their callbacks' results back to no one, so the answer is passed along the
/// list instead of returned; a callback that leaves it alone keeps the answer of the one before.
using PublishArrivedDelegate = Signal<const PublishArrivedArgs&, bool&>;
/// Carries the id that the request answered.
using CompleteDelegate = Signal<const CompleteArgs&>;
/// With the broker's reason when it refused the connection; none otherwise.
using ConnectionDelegate = Signal<const std::optional<MqttConnackEventArgs>&>;

/// Hears the messages of the topic filters that it is subscribed under. A subscriber is an object rather than a bare
/// callback because unsubscribing takes exactly the one given from its filter, and callbacks cannot be told apart.
class ITopicSubscriber {
public:
    virtual ~ITopicSubscriber() = default;
    /// Answers whether it accepts the message.
    virtual bool OnPublishArrived(const PublishArrivedArgs& message) = 0;
};

/// Where a client could keep its messages across runs. The client holds one when given it and never calls it.
class IPersistence {
public:
    virtual ~IPersistence() = default;
    virtual void AddMessage(const IPersitentMessage& m, MessageStore store) = 0;
    virtual void DeleteMessage(int messageID, MessageStore store) = 0;
    virtual void UpdateSentMessage(const IPersitentMessage& m) = 0;
    virtual std::vector<std::shared_ptr<IPersitentMessage>> GetAllMessages(MessageStore store) = 0;
    virtual void Open(const std::string& clientID, const std::string& connectionID) = 0;
    virtual void Reset() = 0;
    virtual void Close() = 0;
};

class IMqttConnectDisconnect {
public:
    virtual ~IMqttConnectDisconnect() = default;

    /// Run the handshake again on the open stream: without a clean start and without a will unless given.
    virtual void Connect() = 0;
    virtual void Connect(bool cleanStart) = 0;
    virtual void Connect(const std::string& willTopic, QoS willQoS, const MqttPayload& willMsg, bool willRetain) = 0;
    virtual void Connect(const std::string& willTopic, QoS willQoS, const MqttPayload& willMsg, bool willRetain,
                         bool cleanStart) = 0;
    /// Both end the client for good; only Disconnect tells the broker.
    virtual void Disconnect() = 0;
    virtual void DisposeClient() = 0;
    virtual ConnectionDelegate& ConnectionLost() = 0;
    virtual ConnectionDelegate& Connected() = 0;
    virtual bool IsConnected() const = 0;
    /// In seconds.
    virtual uint16_t KeepAliveInterval() const = 0;
    virtual void SetKeepAliveInterval(uint16_t seconds) = 0;
};

class IMqttPublisher {
public:
    virtual ~IMqttPublisher() = default;

    /// Answer the message's id, and throw MqttNotConnectedException without a connection.
    virtual int Publish(const std::string& topic, const MqttPayload& payload, QoS qos, bool retained) = 0;
    virtual int Publish(const MqttParcel& parcel) = 0;
    virtual CompleteDelegate& Published() = 0;
};

class IMqttSubscriber {
public:
    virtual ~IMqttSubscriber() = default;

    /// Each sends one request and answers its id; without a connection they throw MqttNotConnectedException. A single
    /// subscription, or a topic with its QoS, is subscribed as a list of one.
    virtual int Subscribe(const std::vector<Subscription>& subscriptions) = 0;
    virtual int Subscribe(const Subscription& subscription) = 0;
    virtual int Subscribe(const std::string& topic, QoS qos) = 0;
    virtual int Unsubscribe(const std::vector<std::string>& topics) = 0;
    virtual PublishArrivedDelegate& PublishArrived() = 0;
    virtual CompleteDelegate& Subscribed() = 0;
    virtual CompleteDelegate& Unsubscribed() = 0;
};

/// Subscribing with a subscriber of its own for each topic filter.
class IMqttSharedSubscriber {
public:
    virtual ~IMqttSharedSubscriber() = default;

    virtual int Subscribe(const Subscription& subscription, Ref<ITopicSubscriber> subscriber) = 0;
    /// Takes the subscriber from exactly that filter, and unsubscribes the filter.
    virtual int Unsubscribe(const std::string& topic, Ref<ITopicSubscriber> subscriber) = 0;
};

class IMqtt : public virtual IMqttPublisher, public virtual IMqttSubscriber, public virtual IMqttConnectDisconnect {
public:
    /// In milliseconds.
    virtual int64_t ResendInterval() const = 0;
    virtual void SetResendInterval(int64_t milliseconds) = 0;
    /// Opens a connection with a clean start, over TLS when asked, trusting the broker exactly when the check accepts
    /// its certificate (DER). The callback hears Error, Timeout (after which the attempt goes on) or Connecting, which
    /// means that the broker has answered.
    virtual void InitClient(const std::string& host, uint16_t port, bool useTls,
                            CertificateCheck tlsValidateCertificate, std::function<void(NetWorkState)> callback) = 0;
};

class IMqttShared : public virtual IMqttPublisher,
                    public virtual IMqttSharedSubscriber,
                    public virtual IMqttConnectDisconnect {};

/// An MQTT 3.1 client. It never blocks; its events come on the main thread, at the start of a frame. Like every
/// connection of the game it is read and written by the engine's network pump on the main thread, so it has no reader,
/// timer or re-send thread of its own, and its users need not move its events to the main thread.
class Mqtt : public Tracked, public IoSource, public IMqtt, public IMqttShared {
public:
    ~Mqtt() override;

    int64_t ResendInterval() const override { return _qosManager.ResendInterval(); }
    void SetResendInterval(int64_t milliseconds) override { _qosManager.SetResendInterval(milliseconds); }
    void InitClient(const std::string& host, uint16_t port, bool useTls, CertificateCheck tlsValidateCertificate,
                    std::function<void(NetWorkState)> callback) override;

    int Publish(const std::string& topic, const MqttPayload& payload, QoS qos, bool retained) override;
    int Publish(const MqttParcel& parcel) override;
    CompleteDelegate& Published() override { return _published; }

    int Subscribe(const std::vector<Subscription>& subscriptions) override;
    int Subscribe(const Subscription& subscription) override { return Subscribe(std::vector{subscription}); }
    int Subscribe(const std::string& topic, QoS qos) override { return Subscribe(Subscription{topic, qos}); }
    int Unsubscribe(const std::vector<std::string>& topics) override;
    PublishArrivedDelegate& PublishArrived() override { return _publishArrived; }
    CompleteDelegate& Subscribed() override { return _subscribed; }
    CompleteDelegate& Unsubscribed() override { return _unsubscribed; }

    void Connect() override { Connect(false); }
    void Connect(bool cleanStart) override;
    void Connect(const std::string& willTopic, QoS willQoS, const MqttPayload& willMsg, bool willRetain) override {
        Connect(willTopic, willQoS, willMsg, willRetain, false);
    }
    void Connect(const std::string& willTopic, QoS willQoS, const MqttPayload& willMsg, bool willRetain,
                 bool cleanStart) override;
    void Disconnect() override;
    void DisposeClient() override;
    ConnectionDelegate& ConnectionLost() override { return _connectionLost; }
    ConnectionDelegate& Connected() override { return _connected; }
    bool IsConnected() const override { return _manager.IsConnected(); }
    uint16_t KeepAliveInterval() const override { return _keepAlive; }
    void SetKeepAliveInterval(uint16_t seconds) override { _keepAlive = seconds; }

    int Subscribe(const Subscription& subscription, Ref<ITopicSubscriber> subscriber) override;
    int Unsubscribe(const std::string& topic, Ref<ITopicSubscriber> subscriber) override;

private:
    friend struct MqttClientFactory;
    Mqtt(MqttCredentials credentials, std::shared_ptr<IPersistence> store);
    void DoConnect(bool cleanStart, const std::optional<MqttParcel>& will);

    void StartAttempt(std::unique_ptr<TcpStream> stream, const std::string& host,
                      std::function<void(NetWorkState)> callback);
    bool Transfer() override;
    void Deliver() override;
    bool AwaitsLoopback() const override;

    /// The client's handler of every message that came, after the QoS manager's bookkeeping.
    void Dispatch(const MqttMessageReceivedEventArgs& received);
    void OnPublish(const MqttPublishMessage& message);
    void RunTimers();
    void RestartKeepAlive();
    void EndAttempt(NetWorkState state);
    /// Throws MqttNotConnectedException, naming the verb, without a connection.
    void RequireConnection(std::string_view verb) const;
    uint16_t TakeMessageId();

    // The QoS manager comes first: the stream manager holds on to it.
    QoSManager _qosManager;
    StreamManager _manager{_qosManager};
    std::shared_ptr<IPersistence> _store;
    TopicTree<Ref<ITopicSubscriber>> _topicTree;
    std::string _clientID;
    std::string _username;
    std::string _password;
    uint16_t _keepAlive = 30;
    uint16_t _messageID = 1;
    /// The pump stands in for the timers: these are when the next ping and the attempt's time-out are due.
    std::optional<double> _keepAliveTimer;
    std::optional<double> _attemptDeadline;
    /// Set while an attempt has not ended; its time-out has been handled once this is cleared.
    std::function<void(NetWorkState)> _attemptCallback;
    PublishArrivedDelegate _publishArrived;
    CompleteDelegate _published;
    CompleteDelegate _subscribed;
    CompleteDelegate _unsubscribed;
    ConnectionDelegate _connectionLost;
    ConnectionDelegate _connected;
};

/// Makes the clients. The connection string is taken and not used: `InitClient` opens the connection.
struct MqttClientFactory {
    static std::shared_ptr<IMqtt> CreateClient(std::string_view connString, std::string clientId, std::string username,
                                               std::string password, std::shared_ptr<IPersistence> persistence = {});
    /// A client that subscribes with a subscriber for each topic filter, and has no store.
    static std::shared_ptr<IMqttShared> CreateSharedClient(std::string_view connString, std::string clientId,
                                                           std::string username, std::string password);
    /// There is no buffered client: this throws NotImplementedException.
    static std::shared_ptr<IMqtt> CreateBufferedClient(std::string_view connString, std::string clientId);

private:
    static std::shared_ptr<Mqtt> Make(std::string clientId, std::string username, std::string password,
                                      std::shared_ptr<IPersistence> persistence);
};

}  // namespace karvex::net::mqtt
