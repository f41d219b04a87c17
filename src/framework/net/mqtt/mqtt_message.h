#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace karvex::net::mqtt {

enum class QoS : uint8_t { BestEfforts, AtLeastOnce, OnceAndOnceOnly };

enum class MessageType : uint8_t {
    Connect = 1,
    Connack,
    Publish,
    Puback,
    Pubrec,
    Pubrel,
    Pubcomp,
    Subscribe,
    Suback,
    Unsubscribe,
    Unsuback,
    PingReq,
    PingResp,
    Disconnect
};

enum class MqttConnectionResponse : uint8_t {
    Accepted,
    UnacceptableProtocol,
    IdentifierRejected,
    BrokerUnavailable,
    BadUsernameOrPassword,
    NotAuthorized
};

/// The broker's answer to a connection that it refused.
class MqttConnackEventArgs {
public:
    explicit MqttConnackEventArgs(MqttConnectionResponse response) : _response(response) {}
    MqttConnectionResponse ConnectionResponse() const { return _response; }
    bool operator==(const MqttConnackEventArgs&) const = default;

private:
    MqttConnectionResponse _response;
};

/// A message's content: bytes, of which those from the offset on count. Texts go in as their UTF-8 bytes.
class MqttPayload {
public:
    MqttPayload() = default;
    // A text converts to a payload where a payload is asked for, and back.
    MqttPayload(std::string payload) : _payload(std::move(payload)) {}  // NOLINT(google-explicit-constructor)
    MqttPayload(const char* payload) : _payload(payload) {}             // NOLINT(google-explicit-constructor)
    MqttPayload(std::string payload, int offset) : _payload(std::move(payload)), _offset(offset) {}

    /// The bytes from the offset to the end; none when nothing is left.
    std::string TrimmedBuffer() const {
        if (_offset < 0 || static_cast<size_t>(_offset) >= _payload.size()) return {};
        return _payload.substr(static_cast<size_t>(_offset));
    }
    /// Texts are UTF-8 throughout, so the text is the trimmed bytes as they stand.
    std::string ToString() const { return TrimmedBuffer(); }
    operator std::string() const { return ToString(); }  // NOLINT(google-explicit-constructor)

    /// Two payloads are equal when what counts of them is.
    bool operator==(const MqttPayload& other) const { return TrimmedBuffer() == other.TrimmedBuffer(); }

private:
    std::string _payload;
    int _offset = 0;
};

/// A message for a topic, on its way out. The payload may be given as a payload, a text or bytes.
struct MqttParcel {
    std::string topic;
    MqttPayload payload;
    QoS qos = QoS::BestEfforts;
    bool retained = false;

    bool operator==(const MqttParcel&) const = default;
};

/// A topic filter, and the quality of service asked for it.
class Subscription {
public:
    Subscription(std::string topic, QoS qos) : _topic(std::move(topic)), _qos(qos) {}

    const std::string& Topic() const { return _topic; }
    QoS QualityOfService() const { return _qos; }

private:
    std::string _topic;
    QoS _qos;
};

struct MqttCredentials {
    std::string clientId;
    std::string username;
    std::string password;
};

class MqttMessage;
namespace MessageFactory {
std::unique_ptr<MqttMessage> CreateMessage(std::string_view& bytes);
}

/// What a message store keeps of a message.
class IPersitentMessage {
public:
    virtual ~IPersitentMessage() = default;
    virtual uint16_t MessageID() const = 0;
    virtual MessageType MsgType() const = 0;
    virtual QoS QualityOfService() const = 0;
    virtual bool Retained() const = 0;
    /// The whole packet, as it goes on the wire.
    virtual std::string Serialise() const = 0;
};

/// One packet of MQTT 3.1; each kind is a class of its own below. A kind that the client never sends refuses to
/// be sent, and one that a broker never sends refuses to be read. A message is read once all of its bytes have come,
/// so a short one is one error ("End of stream reached whilst filling buffer") whatever part of it is missing.
class MqttMessage : public IPersitentMessage {
public:
    /// Its own id, or the one that it acknowledges.
    uint16_t MessageID() const override { return _messageID; }
    MessageType MsgType() const override { return _msgType; }
    QoS QualityOfService() const override { return _msgQos; }
    bool Retained() const override { return _isRetained; }
    bool Duplicate() const { return _isDuplicate; }
    void SetDuplicate(bool duplicate) { _isDuplicate = duplicate; }
    /// When the message was made, or last sent again: 100-nanosecond ticks of the device's local time.
    int64_t Timestamp() const { return _timestamp; }
    void SetTimestamp(int64_t ticks) { _timestamp = ticks; }
    /// The length of what followed the fixed header of a received message.
    int VariableHeaderLength() const { return _variableHeaderLength; }

    /// The fixed header, the remaining length and what `SendPayload` gives, assembled to be written at once.
    std::string Serialise() const override;
    /// Appends the variable header and the payload.
    virtual void SendPayload(std::string& out) const;
    /// Reads the variable header and the payload, all of which have come.
    virtual void ConstructFromStream(std::string_view body);

    /// The local time now, in the ticks of `Timestamp`.
    static int64_t Now();

protected:
    MqttMessage(MessageType type, QoS qos = QoS::BestEfforts, bool retained = false, uint16_t messageID = 0);

    MessageType _msgType;
    bool _isDuplicate = false;
    bool _isRetained = false;
    uint16_t _messageID = 0;
    int64_t _timestamp = 0;
    QoS _msgQos = QoS::BestEfforts;
    int _variableHeaderLength = 0;

    friend std::unique_ptr<MqttMessage> MessageFactory::CreateMessage(std::string_view& bytes);
};

class MqttConnectMessage : public MqttMessage {
public:
    /// The user name goes only when it is not blank, and the password only with it and when it is not blank either.
    MqttConnectMessage(const MqttCredentials& credentials, uint16_t keepAlive, bool cleanStart,
                       const std::optional<MqttParcel>& will);
    void SendPayload(std::string& out) const override;
    void ConstructFromStream(std::string_view body) override;

    /// The length-prefixed protocol name and the version.
    static constexpr std::string_view protocolDesc{"\0\6MQIsdp\3", 9};

private:
    uint16_t _keepAlive;
    std::string _clientID;
    bool _containsUsername;
    std::string _username;
    bool _containsPassword;
    std::string _password;
    uint8_t _connectFlags = 0;
    bool _containsWill;
    std::string _willTopic;
    std::string _willPayload;
};

class MqttConnackMessage : public MqttMessage {
public:
    MqttConnackMessage() : MqttMessage(MessageType::Connack) {}
    MqttConnectionResponse Response() const { return _response; }
    void ConstructFromStream(std::string_view body) override;

private:
    MqttConnectionResponse _response = MqttConnectionResponse::Accepted;
};

class MqttPublishMessage : public MqttMessage {
public:
    MqttPublishMessage() : MqttMessage(MessageType::Publish) {}
    /// The id goes on the wire only above the lowest quality.
    MqttPublishMessage(uint16_t messageID, const MqttParcel& parcel);
    const std::string& Topic() const { return _topic; }
    const std::string& Payload() const { return _payload; }
    void SendPayload(std::string& out) const override;
    void ConstructFromStream(std::string_view body) override;

private:
    std::string _topic;
    std::string _payload;
};

/// The acknowledgements that carry nothing but the id that they acknowledge.
class MqttAcknowledgeMessage : public MqttMessage {
public:
    uint16_t MessageID() const override { return _ackID; }
    uint16_t AckID() const { return _ackID; }
    void SendPayload(std::string& out) const override;
    void ConstructFromStream(std::string_view body) override;

protected:
    MqttAcknowledgeMessage(MessageType type, uint16_t ackID) : MqttMessage(type), _ackID(ackID) {}

    uint16_t _ackID;
};

class MqttPubackMessage : public MqttAcknowledgeMessage {
public:
    explicit MqttPubackMessage(uint16_t ackID = 0) : MqttAcknowledgeMessage(MessageType::Puback, ackID) {}
};

class MqttSubackMessage : public MqttAcknowledgeMessage {
public:
    MqttSubackMessage() : MqttAcknowledgeMessage(MessageType::Suback, 0) {}
    /// What the broker granted, one for each filter asked for, in their order.
    const std::vector<QoS>& GrantedQos() const { return _grantedQos; }
    void SendPayload(std::string& out) const override;
    void ConstructFromStream(std::string_view body) override;

private:
    std::vector<QoS> _grantedQos;
};

class MqttUnsubackMessage : public MqttAcknowledgeMessage {
public:
    MqttUnsubackMessage() : MqttAcknowledgeMessage(MessageType::Unsuback, 0) {}
    void SendPayload(std::string& out) const override;
};

/// The three steps that settle a message of the highest quality.
class MqttPubrecMessage : public MqttMessage {
public:
    explicit MqttPubrecMessage(uint16_t ackID = 0) : MqttMessage(MessageType::Pubrec), _ackID(ackID) {}
    uint16_t MessageID() const override { return _ackID; }
    void SendPayload(std::string& out) const override;
    void ConstructFromStream(std::string_view body) override;

private:
    uint16_t _ackID;
};

class MqttPubrelMessage : public MqttMessage {
public:
    explicit MqttPubrelMessage(uint16_t ackID = 0) : MqttMessage(MessageType::Pubrel), _ackID(ackID) {}
    uint16_t MessageID() const override { return _ackID; }
    void SendPayload(std::string& out) const override;
    void ConstructFromStream(std::string_view body) override;

private:
    uint16_t _ackID;
};

class MqttPubcompMessage : public MqttMessage {
public:
    explicit MqttPubcompMessage(uint16_t ackID = 0) : MqttMessage(MessageType::Pubcomp), _ackID(ackID) {}
    uint16_t MessageID() const override { return _ackID; }
    void SendPayload(std::string& out) const override;
    void ConstructFromStream(std::string_view body) override;

private:
    uint16_t _ackID;
};

class MqttSubscribeMessage : public MqttMessage {
public:
    MqttSubscribeMessage(uint16_t messageID, std::span<const Subscription> subscriptions);
    void SendPayload(std::string& out) const override;
    void ConstructFromStream(std::string_view body) override;

private:
    std::vector<Subscription> _subscriptions;
};

class MqttUnsubscribeMessage : public MqttMessage {
public:
    MqttUnsubscribeMessage(uint16_t messageID, std::span<const std::string> topics);
    void SendPayload(std::string& out) const override;
    void ConstructFromStream(std::string_view body) override;

private:
    std::vector<std::string> _topics;
};

class MqttPingReqMessage : public MqttMessage {
public:
    MqttPingReqMessage() : MqttMessage(MessageType::PingReq) {}
    void SendPayload(std::string&) const override {}
    void ConstructFromStream(std::string_view) override {}
};

class MqttPingRespMessage : public MqttMessage {
public:
    MqttPingRespMessage() : MqttMessage(MessageType::PingResp) {}
    void SendPayload(std::string&) const override {}
    void ConstructFromStream(std::string_view) override {}
};

class MqttDisconnectMessage : public MqttMessage {
public:
    MqttDisconnectMessage() : MqttMessage(MessageType::Disconnect) {}
    void SendPayload(std::string&) const override {}
    void ConstructFromStream(std::string_view body) override;
};

namespace MessageFactory {

/// Far above any chat message; the protocol's own limit is 256 MB. A longer length, from a broken stream or a
/// hostile peer, ends the connection rather than have the client wait for and hold that much.
inline constexpr size_t MaxReceivedLength = 4 << 20;

/// Takes the first message off the received bytes; none while it is incomplete. A DISCONNECT from the broker comes as
/// a message with nothing read into it, which the client takes for the end of the connection. Throws MqttException for
/// a message that a broker may not send, or that is malformed or oversized.
std::unique_ptr<MqttMessage> CreateMessage(std::string_view& bytes);

}  // namespace MessageFactory
}  // namespace karvex::net::mqtt
