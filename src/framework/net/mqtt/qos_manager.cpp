#include "framework/net/mqtt/qos_manager.h"

#include <fmt/core.h>

#include "framework/net/mqtt/mqtt_log.h"

namespace karvex::net::mqtt {

void QoSManager::ProcessSentMessage(const std::shared_ptr<MqttMessage>& message, double now) {
    if (message->QualityOfService() != QoS::BestEfforts && !message->Duplicate()) {
        _messages[message->MessageID()] = {message, now};
    }
}

std::shared_ptr<MqttMessage> QoSManager::ProcessReceivedMessage(const MqttMessage& message) {
    using enum MessageType;
    const uint16_t id = message.MessageID();
    switch (message.MsgType()) {
        case Puback:
        case Suback:
        case Unsuback:
        case Pubcomp: _messages.erase(id); return nullptr;
        case Pubrec: _messages.erase(id); return std::make_shared<MqttPubrelMessage>(id);
        case Pubrel: _delivered.erase(id); return std::make_shared<MqttPubcompMessage>(id);
        default: return nullptr;
    }
}

std::shared_ptr<MqttMessage> QoSManager::PublishAccepted(const MqttMessage& publish) {
    switch (publish.QualityOfService()) {
        case QoS::BestEfforts: return nullptr;
        case QoS::AtLeastOnce: return std::make_shared<MqttPubackMessage>(publish.MessageID());
        case QoS::OnceAndOnceOnly:
            _delivered.insert(publish.MessageID());
            return std::make_shared<MqttPubrecMessage>(publish.MessageID());
    }
    return nullptr;
}

bool QoSManager::AwaitsAcknowledgementBeyond(const std::set<uint16_t>& arrived) const {
    for (const auto& [id, sent] : _messages) {
        if (!arrived.contains(id)) return true;
    }
    return false;
}

bool QoSManager::IsDelivered(const MqttMessage& publish) const {
    return publish.QualityOfService() == QoS::OnceAndOnceOnly && _delivered.contains(publish.MessageID());
}

std::vector<std::shared_ptr<MqttMessage>> QoSManager::TakeResends(double now) {
    constexpr double secondsBetweenPasses = 2;
    if (now < _nextPass) return {};
    _nextPass = now + secondsBetweenPasses;

    std::vector<std::shared_ptr<MqttMessage>> due;
    for (auto& [id, sent] : _messages) {
        if ((now - sent.timestamp) * 1000 < static_cast<double>(resendInterval)) continue;
        sent.timestamp = now;
        sent.message->SetTimestamp(MqttMessage::Now());
        sent.message->SetDuplicate(true);
        Log::Write(LogLevel::DEBUG, fmt::format("Re-Sending - {}", id));
        due.push_back(sent.message);
    }
    return due;
}

}  // namespace karvex::net::mqtt
