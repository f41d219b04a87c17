#include "framework/net/mqtt/qos_manager.h"

#include <fmt/core.h>

#include "framework/net/mqtt/mqtt_log.h"

namespace karvex::net::mqtt {

void QoSManager::ProcessSentMessage(const MqttMessage& message, double now) {
    if (message.qos != QoS::BestEfforts && !message.duplicate) _messages[message.messageId] = {message, now};
}

std::optional<MqttMessage> QoSManager::ProcessReceivedMessage(const MqttMessage& message) {
    using enum MessageType;
    switch (message.type) {
        case Puback:
        case Suback:
        case Unsuback:
        case Pubcomp: _messages.erase(message.messageId); return std::nullopt;
        case Pubrec: _messages.erase(message.messageId); return MessageFactory::Acknowledge(Pubrel, message.messageId);
        case Pubrel:
            _delivered.erase(message.messageId);
            return MessageFactory::Acknowledge(Pubcomp, message.messageId);
        default: return std::nullopt;
    }
}

std::optional<MqttMessage> QoSManager::PublishAccepted(const MqttMessage& publish) {
    switch (publish.qos) {
        case QoS::BestEfforts: return std::nullopt;
        case QoS::AtLeastOnce: return MessageFactory::Acknowledge(MessageType::Puback, publish.messageId);
        case QoS::OnceAndOnceOnly:
            _delivered.insert(publish.messageId);
            return MessageFactory::Acknowledge(MessageType::Pubrec, publish.messageId);
    }
    return std::nullopt;
}

bool QoSManager::AwaitsAcknowledgementBeyond(const std::set<uint16_t>& arrived) const {
    for (const auto& [id, sent] : _messages) {
        if (!arrived.contains(id)) return true;
    }
    return false;
}

bool QoSManager::IsDelivered(const MqttMessage& publish) const {
    return publish.qos == QoS::OnceAndOnceOnly && _delivered.contains(publish.messageId);
}

std::vector<MqttMessage> QoSManager::TakeResends(double now) {
    constexpr double secondsBetweenPasses = 2;
    if (now < _nextPass) return {};
    _nextPass = now + secondsBetweenPasses;

    std::vector<MqttMessage> due;
    for (auto& [id, sent] : _messages) {
        if ((now - sent.timestamp) * 1000 < static_cast<double>(resendInterval)) continue;
        sent.timestamp = now;
        sent.message.duplicate = true;
        Log::Write(LogLevel::DEBUG, fmt::format("Re-Sending - {}", id));
        due.push_back(sent.message);
    }
    return due;
}

}  // namespace karvex::net::mqtt
