#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

/// A message for a topic, on its way out or in. The payload is bytes; chat puts UTF-8 in it.
struct MqttParcel {
    std::string topic;
    std::string payload;
    QoS qos = QoS::BestEfforts;
    bool retained = false;

    bool operator==(const MqttParcel&) const = default;
};

struct Subscription {
    std::string topic;
    QoS qos = QoS::BestEfforts;
};

struct MqttCredentials {
    std::string clientId;
    std::string username;
    std::string password;
};

/// One packet of MQTT 3.1. Every kind is this one record, told apart by its type, rather than a class of its own: the
/// factory below builds only the kinds that a client sends and reads only those that a broker may send, so there is
/// no per-kind class left to refuse the others. A message is read once all of its bytes have come, so a short one is
/// one error ("End of stream reached whilst filling buffer") whatever part of it is missing.
struct MqttMessage {
    MessageType type = MessageType::PingReq;
    QoS qos = QoS::BestEfforts;
    bool duplicate = false;
    bool retained = false;
    /// Its own id, or the one that it acknowledges.
    uint16_t messageId = 0;
    /// All that follows the fixed header.
    std::string body;

    std::string Serialise() const;

    /// These read a received CONNACK and PUBLISH.
    MqttConnectionResponse Response() const;
    MqttParcel Parcel() const;
};

namespace MessageFactory {

/// Far above any chat message; the protocol's own limit is 256 MB. A longer length, from a broken stream or a
/// hostile peer, ends the connection rather than have the client wait for and hold that much.
inline constexpr size_t MaxReceivedLength = 4 << 20;

MqttMessage Connect(const MqttCredentials& credentials, uint16_t keepAlive, bool cleanStart,
                    const std::optional<MqttParcel>& will);
MqttMessage Publish(uint16_t id, const MqttParcel& parcel);
MqttMessage Subscribe(uint16_t id, std::span<const Subscription> subscriptions);
MqttMessage Unsubscribe(uint16_t id, std::span<const std::string> topics);
MqttMessage Acknowledge(MessageType type, uint16_t id);

/// Takes the first message off the received bytes; none while it is incomplete. Throws MqttException for one that a
/// broker may not send, or that is malformed or oversized.
std::optional<MqttMessage> CreateMessage(std::string_view& bytes);

}  // namespace MessageFactory
}  // namespace karvex::net::mqtt
