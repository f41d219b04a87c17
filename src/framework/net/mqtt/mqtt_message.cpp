#include "framework/net/mqtt/mqtt_message.h"

#include "base/strings.h"
#include "framework/net/mqtt/mqtt_errors.h"

namespace karvex::net::mqtt {
namespace {

std::string Number(uint16_t number) {
    return {static_cast<char>(number >> 8), static_cast<char>(number)};
}

std::string Text(std::string_view text) {
    if (text.size() > UINT16_MAX) throw ArgumentError("A text of an MQTT message is too long");
    return Number(static_cast<uint16_t>(text.size())) += text;
}

std::string_view TakeBytes(std::string_view& bytes, size_t count) {
    if (bytes.size() < count) throw MqttException("End of stream reached whilst filling buffer");
    const std::string_view taken = bytes.substr(0, count);
    bytes.remove_prefix(count);
    return taken;
}

uint16_t TakeNumber(std::string_view& bytes) {
    const std::string_view pair = TakeBytes(bytes, 2);
    return static_cast<uint16_t>(static_cast<uint8_t>(pair[0]) << 8 | static_cast<uint8_t>(pair[1]));
}

/// Seven bits a byte, lowest first, in at most four bytes.
std::optional<size_t> TakeRemainingLength(std::string_view& bytes) {
    size_t length = 0;
    for (int shift = 0; !bytes.empty(); shift += 7) {
        const auto byte = static_cast<uint8_t>(TakeBytes(bytes, 1).front());
        length |= static_cast<size_t>(byte & 0x7F) << shift;
        const bool continues = (byte & 0x80) != 0;
        if (length > MessageFactory::MaxReceivedLength || (continues && shift == 21)) {
            throw MqttException("The message is too long");
        }
        if (!continues) return length;
    }
    return std::nullopt;
}

bool IsReceivable(MessageType type) {
    return type > MessageType::Connect && type <= MessageType::Disconnect && type != MessageType::Subscribe &&
           type != MessageType::Unsubscribe;
}

/// Also makes sure that the body holds all that its type calls for.
uint16_t ReadMessageId(const MqttMessage& message) {
    std::string_view body = message.body;
    switch (message.type) {
        case MessageType::PingReq:
        case MessageType::PingResp:
        case MessageType::Disconnect: return 0;
        case MessageType::Connack: TakeBytes(body, 2); return 0;
        case MessageType::Publish:
            // The two QoS bits may say 3, which no quality is: such a PUBLISH could not be acknowledged.
            if (message.qos > QoS::OnceAndOnceOnly) throw MqttException("Unsupported quality of service");
            TakeBytes(body, TakeNumber(body));
            return message.qos == QoS::BestEfforts ? 0 : TakeNumber(body);
        // A SUBACK's granted qualities, one byte for each filter, are left unread: nothing here asks which quality
        // the broker granted, and chat subscribes at the one it needs.
        default: return TakeNumber(body);
    }
}

}  // namespace

std::string MqttMessage::Serialise() const {
    std::string bytes(
        1, static_cast<char>(static_cast<int>(type) << 4 | duplicate << 3 | static_cast<int>(qos) << 1 | retained));
    size_t length = body.size();
    for (; length > 0x7F; length >>= 7) bytes += static_cast<char>(length | 0x80);
    bytes += static_cast<char>(length);
    return bytes += body;
}

MqttConnectionResponse MqttMessage::Response() const {
    return static_cast<MqttConnectionResponse>(body.at(1));
}

MqttParcel MqttMessage::Parcel() const {
    std::string_view rest = body;
    const std::string_view topic = TakeBytes(rest, TakeNumber(rest));
    if (qos != QoS::BestEfforts) TakeNumber(rest);
    return {std::string(topic), std::string(rest), qos, retained};
}

namespace MessageFactory {

MqttMessage Connect(const MqttCredentials& credentials, uint16_t keepAlive, bool cleanStart,
                    const std::optional<MqttParcel>& will) {
    constexpr char version = 3;
    const bool hasUsername = !IsBlank(credentials.username);
    const bool hasPassword = hasUsername && !IsBlank(credentials.password);
    int flags = hasUsername << 7 | hasPassword << 6 | cleanStart << 1;
    if (will) flags |= will->retained << 5 | static_cast<int>(will->qos) << 3 | 1 << 2;

    std::string body =
        Text("MQIsdp") + version + static_cast<char>(flags) + Number(keepAlive) + Text(credentials.clientId);
    if (will) body += Text(will->topic) + Text(will->payload);
    if (hasUsername) body += Text(credentials.username);
    if (hasPassword) body += Text(credentials.password);
    return {.type = MessageType::Connect, .body = std::move(body)};
}

MqttMessage Publish(uint16_t id, const MqttParcel& parcel) {
    return {.type = MessageType::Publish,
            .qos = parcel.qos,
            .retained = parcel.retained,
            .messageId = id,
            .body = Text(parcel.topic) + (parcel.qos == QoS::BestEfforts ? "" : Number(id)) + parcel.payload};
}

MqttMessage Subscribe(uint16_t id, std::span<const Subscription> subscriptions) {
    MqttMessage message{.type = MessageType::Subscribe, .qos = QoS::AtLeastOnce, .messageId = id, .body = Number(id)};
    for (const auto& [topic, qos] : subscriptions) message.body += Text(topic) + static_cast<char>(qos);
    return message;
}

MqttMessage Unsubscribe(uint16_t id, std::span<const std::string> topics) {
    MqttMessage message{.type = MessageType::Unsubscribe, .messageId = id, .body = Number(id)};
    for (const std::string& topic : topics) message.body += Text(topic);
    return message;
}

MqttMessage Acknowledge(MessageType type, uint16_t id) {
    return {.type = type, .messageId = id, .body = Number(id)};
}

std::optional<MqttMessage> CreateMessage(std::string_view& bytes) {
    if (bytes.empty()) return std::nullopt;
    const auto header = static_cast<uint8_t>(bytes.front());
    MqttMessage message{.type = static_cast<MessageType>(header >> 4),
                        .qos = static_cast<QoS>(header >> 1 & 3),
                        .duplicate = (header & 8) != 0,
                        .retained = (header & 1) != 0};
    if (!IsReceivable(message.type)) throw MqttException("Unsupported Message Type");

    std::string_view rest = bytes.substr(1);
    const auto length = TakeRemainingLength(rest);
    if (!length || rest.size() < *length) return std::nullopt;
    message.body = TakeBytes(rest, *length);
    message.messageId = ReadMessageId(message);
    bytes = rest;
    return message;
}

}  // namespace MessageFactory
}  // namespace karvex::net::mqtt
