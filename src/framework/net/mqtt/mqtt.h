#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/http/network_io.h"
#include "framework/net/mqtt/mqtt_errors.h"
#include "framework/net/mqtt/qos_manager.h"
#include "framework/net/mqtt/topic_tree.h"

namespace karvex::net {
class TcpStream;
}

namespace karvex::net::mqtt {

enum class NetWorkState { Closed, Connecting, Connected, Disconnected, Timeout, Error };

/// For a client's user to keep; the client has no use for it.
enum class MqttConnectionState { Starting, Connected, Disconnected };

/// Hears the messages of the topic filters that it is subscribed under.
class ITopicSubscriber {
public:
    virtual ~ITopicSubscriber() = default;
    /// Answers whether it accepts the message.
    virtual bool OnPublishArrived(const MqttParcel& parcel) = 0;
};

/// An MQTT 3.1 client. It never blocks; its events come on the main thread, at the start of a frame. Like every
/// connection of the game it is read and written by the engine's network pump on the main thread, so it has no reader,
/// timer or re-send thread of its own, and its users need not move its events to the main thread.
class Mqtt : public Tracked, public IoSource {
public:
    Signal<> Connected;
    /// With the broker's reason when it refused the connection.
    Signal<std::optional<MqttConnectionResponse>> ConnectionLost;
    /// Each callback answers through `accepted`, which starts false: the last one to set it decides, and one that
    /// throws ends the list with it false. A message that needs acknowledging is acknowledged only if it ends true, or
    /// a subscriber accepts it.
    Signal<const MqttParcel&, bool&> PublishArrived;
    /// These three carry the id that the request answered.
    Signal<int> Published;
    Signal<int> Subscribed;
    Signal<int> Unsubscribed;

    ~Mqtt() override;

    /// Opens a connection with a clean start; with a PEM file of authorities, over TLS. The callback hears Error,
    /// Timeout (after which the attempt goes on) or Connecting, which means that the broker has answered.
    void InitClient(const std::string& host, uint16_t port, const std::optional<std::string>& trustedCertificates,
                    std::function<void(NetWorkState)> callback);
    /// The same over TLS, trusting the broker exactly when the check accepts its certificate (DER).
    void InitClient(const std::string& host, uint16_t port, std::function<bool(std::string_view)> certificateCheck,
                    std::function<void(NetWorkState)> callback);
    /// Runs the handshake again on the open stream. One form with defaults stands for the four (plain, clean start,
    /// will, will and clean start): without a clean start and without a will unless given.
    void Connect(bool cleanStart = false, const std::optional<MqttParcel>& will = std::nullopt);
    /// Both end the client for good; only Disconnect tells the broker.
    void Disconnect();
    void DisposeClient();
    bool IsConnected() const { return _connected; }

    /// These answer the message's id, and throw MqttNotConnectedException without a connection. A single
    /// subscription, or a topic with its QoS, is subscribed as a list of one.
    int Publish(const std::string& topic, const std::string& payload, QoS qos, bool retained);
    int Publish(const MqttParcel& parcel);
    int Subscribe(const std::vector<Subscription>& subscriptions);
    int Subscribe(const Subscription& subscription) { return Subscribe(std::vector{subscription}); }
    int Subscribe(const std::string& topic, QoS qos) { return Subscribe(Subscription{topic, qos}); }
    int Subscribe(const Subscription& subscription, Ref<ITopicSubscriber> subscriber);
    int Unsubscribe(const std::vector<std::string>& topics);
    int Unsubscribe(const std::string& topic, Ref<ITopicSubscriber> subscriber);

    /// In seconds.
    uint16_t KeepAliveInterval() const { return _keepAlive; }
    void SetKeepAliveInterval(uint16_t seconds) { _keepAlive = seconds; }
    /// In milliseconds.
    int64_t ResendInterval() const { return _qosManager.resendInterval; }
    void SetResendInterval(int64_t milliseconds) { _qosManager.resendInterval = milliseconds; }

private:
    friend struct MqttClientFactory;
    explicit Mqtt(MqttCredentials credentials);

    void StartAttempt(std::unique_ptr<TcpStream> stream, const std::string& host,
                      std::function<void(NetWorkState)> callback);
    bool Transfer() override;
    void Deliver() override;
    bool AwaitsLoopback() const override;

    void NoteArrivals();
    void ReadMessages();
    void Dispatch(const MqttMessage& message);
    void OnPublish(const MqttMessage& message);
    void RunTimers();
    void RestartKeepAlive();
    void EndAttempt(NetWorkState state);
    void ShutDown(std::string_view reason);
    void SendMessage(const MqttMessage& message);
    /// Throws MqttNotConnectedException, naming the verb, without a connection.
    void RequireConnection(std::string_view verb) const;
    uint16_t TakeMessageId();

    MqttCredentials _credentials;
    QoSManager _qosManager;
    TopicTree<Ref<ITopicSubscriber>> _topicTree;
    std::unique_ptr<TcpStream> _stream;
    /// Bytes taken from the stream and not read yet; the first `_scanned` of them are whole messages, of which
    /// `_arrived` tells what they bring, for a settling driver that asks whether a reply is still owed.
    std::string _received;
    std::size_t _scanned = 0;
    struct Arrivals {
        bool any = false;
        bool broken = false;
        std::set<uint16_t> acknowledged;
    } _arrived;
    std::function<void(NetWorkState)> _attemptCallback;
    std::optional<double> _attemptDeadline;
    std::optional<double> _nextPing;
    uint16_t _keepAlive = 30;
    uint16_t _messageId = 1;
    bool _isLoopback = false;
    bool _connected = false;
    bool _closing = false;
};

/// Makes the clients. The connection string is taken and not used: `InitClient` opens the connection.
/// There is one kind of client, with every operation, so no narrower shared client is made; no message store exists to
/// hand one (a client never called it), and there is no buffered client.
struct MqttClientFactory {
    static std::shared_ptr<Mqtt> CreateClient(std::string_view connString, std::string clientId, std::string username,
                                              std::string password);
};

}  // namespace karvex::net::mqtt
