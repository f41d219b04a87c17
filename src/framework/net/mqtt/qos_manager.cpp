#include "framework/net/mqtt/qos_manager.h"

#include <fmt/core.h>

#include "framework/net/mqtt/mqtt_errors.h"
#include "framework/net/mqtt/mqtt_log.h"
#include "framework/net/mqtt/stream_manager.h"

namespace karvex::net::mqtt {

void QoSManager::SetStreamManager(StreamManager& strMan) {
    _strManager = &strMan;
    _running = true;
}

void QoSManager::Send(const std::shared_ptr<MqttMessage>& message) {
    if (!_strManager) throw NotConnectedException("Not connected to any stream,  call Connect() first");
    _strManager->SendMessage(message);
}

void QoSManager::ProcessSentMessage(const std::shared_ptr<MqttMessage>& message, double now) {
    if (message->QualityOfService() != QoS::BestEfforts && !message->Duplicate()) {
        _messages[message->MessageID()] = {message, now};
    }
}

void QoSManager::ProcessReceivedMessage(const MqttMessage* message) {
    using enum MessageType;
    try {
        const uint16_t id = message ? message->MessageID() : 0;
        switch (message ? message->MsgType() : Disconnect) {
            case Puback:
            case Suback:
            case Unsuback:
            case Pubcomp: _messages.erase(id); break;
            case Pubrec:
                _messages.erase(id);
                Send(std::make_shared<MqttPubrelMessage>(id));
                break;
            case Pubrel:
                _delivered.erase(id);
                Send(std::make_shared<MqttPubcompMessage>(id));
                break;
            case Publish:
                if (message->QualityOfService() == QoS::AtLeastOnce) {
                    _responses[id] = std::make_shared<MqttPubackMessage>(id);
                } else if (message->QualityOfService() == QoS::OnceAndOnceOnly) {
                    _responses[id] = std::make_shared<MqttPubrecMessage>(id);
                }
                break;
            default: break;
        }
        MessageReceived(MqttMessageReceivedEventArgs(message));
    } catch (const std::exception& error) {
        Log::Write(LogLevel::ERROR, error.what());
    }
}

void QoSManager::PublishAccepted(uint16_t messageID, bool accepted) {
    const auto held = _responses.extract(messageID);
    if (!held || !accepted) return;
    if (held.mapped()->MsgType() == MessageType::Pubrec) _delivered.insert(messageID);
    Send(held.mapped());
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

void QoSManager::MessageDaemon(double now) {
    if (!_running) return;
    for (const std::shared_ptr<MqttMessage>& message : TakeResends(now)) {
        try {
            Send(message);
        } catch (const std::exception& error) {
            Log::Write(LogLevel::ERROR, error.what());
        }
        // A send that failed may have ended the connection, and with it this pass.
        if (!_running) return;
    }
}

std::vector<std::shared_ptr<MqttMessage>> QoSManager::TakeResends(double now) {
    constexpr double secondsBetweenPasses = 2;
    if (now < _nextPass) return {};
    _nextPass = now + secondsBetweenPasses;

    std::vector<std::shared_ptr<MqttMessage>> due;
    for (auto& [id, sent] : _messages) {
        if ((now - sent.timestamp) * 1000 < static_cast<double>(_resendInterval)) continue;
        sent.timestamp = now;
        sent.message->SetTimestamp(MqttMessage::Now());
        sent.message->SetDuplicate(true);
        Log::Write(LogLevel::DEBUG, fmt::format("Re-Sending - {}", id));
        due.push_back(sent.message);
    }
    return due;
}

}  // namespace karvex::net::mqtt
