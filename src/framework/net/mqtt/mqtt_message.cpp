/*
 * Turns MQTT messages into bytes and back. On the way out, Serialise lets the message's own
 * SendPayload write the body first, then puts the header and the body's length before it. On the
 * way in, CreateMessage waits until a whole message is there, fills in the header's fields and
 * gives ConstructFromStream exactly that message's body. The helpers at the top hold the wire's
 * common forms, and the Take ones consume the view they are given. What cannot be sent or read
 * ends in an exception.
 */
#include "framework/net/mqtt/mqtt_message.h"

#include "base/date_time.h"
#include "base/strings.h"
#include "engine/scene/time.h"
#include "framework/net/mqtt/mqtt_errors.h"

namespace karvex::net::mqtt {
namespace {

// High byte first, as MQTT sends its numbers: 300 becomes 01 2C.
std::string Number(uint16_t number) {
    return {static_cast<char>(number >> 8), static_cast<char>(number)};
}

// The length before the text counts bytes, not characters, and has two bytes, hence the limit of
// 65,535. "ab" becomes 00 02 61 62, and an empty text 00 00.
std::string Text(std::string_view text) {
    if (text.size() > UINT16_MAX) throw ArgumentError("A text of an MQTT message is too long");
    return Number(static_cast<uint16_t>(text.size())) += text;
}

// The result points into the caller's buffer, so it must be copied to outlive it. Within a body,
// running short means a malformed message, not one still on its way: CreateMessage has already
// waited for all of it.
std::string_view TakeBytes(std::string_view& bytes, size_t count) {
    if (bytes.size() < count) throw MqttException("End of stream reached whilst filling buffer");
    const std::string_view taken = bytes.substr(0, count);
    bytes.remove_prefix(count);
    return taken;
}

uint16_t TakeNumber(std::string_view& bytes) {
    const std::string_view pair = TakeBytes(bytes, 2);
    // Without the casts to uint8_t a byte above 7F could be negative where char is signed, and its
    // sign bits would spoil the number: 00 C8 must give 200.
    return static_cast<uint16_t>(static_cast<uint8_t>(pair[0]) << 8 | static_cast<uint8_t>(pair[1]));
}

/// Seven bits a byte, lowest first, in at most four bytes.
std::optional<size_t> TakeRemainingLength(std::string_view& bytes) {
    size_t length = 0;
    for (int shift = 0; !bytes.empty(); shift += 7) {
        const auto byte = static_cast<uint8_t>(TakeBytes(bytes, 1).front());
        // For C1 02 the first byte gives 65 and says that more follows; the second adds 2 << 7, or
        // 256, for a length of 321.
        length |= static_cast<size_t>(byte & 0x7F) << shift;
        const bool continues = (byte & 0x80) != 0;
        // A shift of 21 is the fourth byte, which may not announce a fifth. Checking here refuses
        // an oversized message from its length alone, before its body is waited for.
        if (length > MessageFactory::MaxReceivedLength || (continues && shift == 21)) {
            throw MqttException("The message is too long");
        }
        if (!continues) return length;
    }
    // The bytes ran out in the middle of the length: not an error, the rest may still come.
    return std::nullopt;
}

/// An empty message of the type that a broker may send; the others are refused.
std::unique_ptr<MqttMessage> MessageOfType(MessageType type) {
    switch (type) {
        case MessageType::Connack: return std::make_unique<MqttConnackMessage>();
        case MessageType::Publish: return std::make_unique<MqttPublishMessage>();
        case MessageType::Puback: return std::make_unique<MqttPubackMessage>();
        case MessageType::Pubrec: return std::make_unique<MqttPubrecMessage>();
        case MessageType::Pubrel: return std::make_unique<MqttPubrelMessage>();
        case MessageType::Pubcomp: return std::make_unique<MqttPubcompMessage>();
        case MessageType::Suback: return std::make_unique<MqttSubackMessage>();
        case MessageType::Unsuback: return std::make_unique<MqttUnsubackMessage>();
        case MessageType::PingReq: return std::make_unique<MqttPingReqMessage>();
        case MessageType::PingResp: return std::make_unique<MqttPingRespMessage>();
        case MessageType::Disconnect: return std::make_unique<MqttDisconnectMessage>();
        default: throw MqttException("Unsupported Message Type");
    }
}

}  // namespace

MqttMessage::MqttMessage(MessageType type, QoS qos, bool retained, uint16_t messageID)
    : _msgType(type), _isRetained(retained), _messageID(messageID), _timestamp(Now()), _msgQos(qos) {}

// Local time, not UTC: whatever is compared with a message's timestamp must be in local ticks too.
int64_t MqttMessage::Now() {
    return DateTime(Time::UtcTicks(), DateTimeKind::Utc).ToLocalTime().Ticks();
}

std::string MqttMessage::Serialise() const {
    std::string body;
    SendPayload(body);
    // Type in the high four bits, then duplicate, two bits of QoS, and retained. A retained
    // PUBLISH (type 3) at QoS 1 gives 30 | 02 | 01 = 33 in hexadecimal.
    std::string bytes(1, static_cast<char>(static_cast<int>(_msgType) << 4 | _isDuplicate << 3 |
                                           static_cast<int>(_msgQos) << 1 | _isRetained));
    size_t length = body.size();
    // The reverse of TakeRemainingLength: the cast keeps the low eight bits, of which the top one
    // says that more follows. 321 goes out as C1 02, and an empty body as a single 00.
    for (; length > 0x7F; length >>= 7) bytes += static_cast<char>(length | 0x80);
    bytes += static_cast<char>(length);
    return bytes += body;
}

void MqttMessage::SendPayload(std::string&) const {
    throw MqttException("Protocol does not support sending this message type");
}

void MqttMessage::ConstructFromStream(std::string_view) {
    throw MqttException("Protocol does not support receiving this type of message");
}

// A password counts only together with a username, since the protocol allows none without it.
// Members are initialised in the order of their declaration, so `_containsUsername` must stay
// declared before `_containsPassword`.
MqttConnectMessage::MqttConnectMessage(const MqttCredentials& credentials, uint16_t keepAlive, bool cleanStart,
                                       const std::optional<MqttParcel>& will)
    : MqttMessage(MessageType::Connect),
      _keepAlive(keepAlive),
      _clientID(credentials.clientId),
      _containsUsername(!IsBlank(credentials.username)),
      _username(credentials.username),
      _containsPassword(_containsUsername && !IsBlank(credentials.password)),
      _password(credentials.password),
      _containsWill(will.has_value()) {
    // Username, password and a clean start give 80 | 40 | 02 = C2; a retained will at QoS 1 adds
    // 20 | 08 | 04 = 2C, which makes EE.
    int flags = _containsUsername << 7 | _containsPassword << 6 | cleanStart << 1;
    if (will) {
        flags |= will->retained << 5 | static_cast<int>(will->qos) << 3 | 1 << 2;
        _willTopic = will->topic;
        _willPayload = will->payload.TrimmedBuffer();
    }
    _connectFlags = static_cast<uint8_t>(flags);
}

void MqttConnectMessage::SendPayload(std::string& out) const {
    out += protocolDesc;
    out += static_cast<char>(_connectFlags) + Number(_keepAlive) + Text(_clientID);
    // The optional texts carry no tags: the broker tells them apart by the flags and this order
    // alone, so both must change together.
    if (_containsWill) out += Text(_willTopic) + Text(_willPayload);
    if (_containsUsername) out += Text(_username);
    if (_containsPassword) out += Text(_password);
}

void MqttConnectMessage::ConstructFromStream(std::string_view) {
    throw MqttException("The method or operation is not implemented.");
}

// The first of the two bytes is skipped; the second is the broker's answer.
void MqttConnackMessage::ConstructFromStream(std::string_view body) {
    _response = static_cast<MqttConnectionResponse>(TakeBytes(body, 2)[1]);
}

MqttPublishMessage::MqttPublishMessage(uint16_t messageID, const MqttParcel& parcel)
    : MqttMessage(MessageType::Publish, parcel.qos, parcel.retained, messageID),
      _topic(parcel.topic),
      _payload(parcel.payload.TrimmedBuffer()) {}

void MqttPublishMessage::SendPayload(std::string& out) const {
    out += Text(_topic);
    // At QoS 0 nothing is acknowledged, so the id stays out of the bytes; ConstructFromStream
    // makes the same choice when reading.
    if (_msgQos != QoS::BestEfforts) out += Number(_messageID);
    out += _payload;
}

void MqttPublishMessage::ConstructFromStream(std::string_view body) {
    // The two QoS bits may say 3, which no quality is: such a PUBLISH could not be acknowledged.
    if (_msgQos > QoS::OnceAndOnceOnly) throw MqttException("Unsupported quality of service");
    // TakeBytes gets the view by reference and runs after TakeNumber, so it starts behind the
    // length that was just taken.
    _topic = TakeBytes(body, TakeNumber(body));
    if (_msgQos != QoS::BestEfforts) _messageID = TakeNumber(body);
    // Whatever is left is the payload, with no length of its own; it may be empty.
    _payload = body;
}

void MqttAcknowledgeMessage::SendPayload(std::string& out) const {
    out += Number(_ackID);
}

void MqttAcknowledgeMessage::ConstructFromStream(std::string_view body) {
    _ackID = TakeNumber(body);
}

// Passes on to the base version, which throws: the client reads this type and does not send it.
void MqttSubackMessage::SendPayload(std::string& out) const {
    MqttMessage::SendPayload(out);
}

void MqttSubackMessage::ConstructFromStream(std::string_view body) {
    _ackID = TakeNumber(body);
    // One byte for each filter of the request, in the request's order.
    for (const char granted : body) _grantedQos.push_back(static_cast<QoS>(granted));
}

void MqttUnsubackMessage::SendPayload(std::string& out) const {
    MqttMessage::SendPayload(out);
}

// PUBREC, PUBREL and PUBCOMP are the later steps of a QoS 2 delivery; each carries just the id of
// the PUBLISH that it belongs to.
void MqttPubrecMessage::SendPayload(std::string& out) const {
    out += Number(_ackID);
}

void MqttPubrecMessage::ConstructFromStream(std::string_view body) {
    _ackID = TakeNumber(body);
}

void MqttPubrelMessage::SendPayload(std::string& out) const {
    out += Number(_ackID);
}

void MqttPubrelMessage::ConstructFromStream(std::string_view body) {
    _ackID = TakeNumber(body);
}

void MqttPubcompMessage::SendPayload(std::string& out) const {
    out += Number(_ackID);
}

void MqttPubcompMessage::ConstructFromStream(std::string_view body) {
    _ackID = TakeNumber(body);
}

// The protocol demands QoS 1 in a SUBSCRIBE's own header; the QoS wished for each filter travels
// in the body.
MqttSubscribeMessage::MqttSubscribeMessage(uint16_t messageID, std::span<const Subscription> subscriptions)
    : MqttMessage(MessageType::Subscribe, QoS::AtLeastOnce, false, messageID),
      _subscriptions(subscriptions.begin(), subscriptions.end()) {}

void MqttSubscribeMessage::SendPayload(std::string& out) const {
    out += Number(_messageID);
    for (const Subscription& subscription : _subscriptions) {
        out += Text(subscription.Topic()) + static_cast<char>(subscription.QualityOfService());
    }
}

void MqttSubscribeMessage::ConstructFromStream(std::string_view) {
    throw MqttException("The method or operation is not implemented.");
}

MqttUnsubscribeMessage::MqttUnsubscribeMessage(uint16_t messageID, std::span<const std::string> topics)
    : MqttMessage(MessageType::Unsubscribe, QoS::BestEfforts, false, messageID),
      _topics(topics.begin(), topics.end()) {}

void MqttUnsubscribeMessage::SendPayload(std::string& out) const {
    out += Number(_messageID);
    for (const std::string& topic : _topics) out += Text(topic);
}

// CreateMessage does not come here: MessageOfType already refuses the type.
void MqttUnsubscribeMessage::ConstructFromStream(std::string_view) {
    throw MqttException("Protocol does not support recieving UNSUBSCRIBE messages");
}

void MqttDisconnectMessage::ConstructFromStream(std::string_view) {
    throw MqttException("Protocol does not support receiving DISCONNECT message");
}

namespace MessageFactory {

// Answers null while the message is incomplete. `bytes` moves on only after a message was read in
// full, so the caller can add more and call again; after an exception it still starts at the
// refused message.
std::unique_ptr<MqttMessage> CreateMessage(std::string_view& bytes) {
    if (bytes.empty()) return nullptr;
    const auto header = static_cast<uint8_t>(bytes.front());
    std::unique_ptr<MqttMessage> message = MessageOfType(static_cast<MessageType>(header >> 4));

    std::string_view rest = bytes.substr(1);
    const auto length = TakeRemainingLength(rest);
    if (!length || rest.size() < *length) return nullptr;
    // These must be set before the body is read: a PUBLISH looks at its QoS to know whether an id
    // follows the topic.
    message->_msgQos = static_cast<QoS>(header >> 1 & 3);
    message->_isDuplicate = (header & 8) != 0;
    message->_isRetained = (header & 1) != 0;
    message->_variableHeaderLength = static_cast<int>(*length);
    const std::string_view body = TakeBytes(rest, *length);
    // A DISCONNECT ends the connection, so there is nothing of it to read.
    if (message->_msgType != MessageType::Disconnect) message->ConstructFromStream(body);
    bytes = rest;
    return message;
}

}  // namespace MessageFactory
}  // namespace karvex::net::mqtt
