#pragma once

#include <optional>
#include <vector>

#include "base/ordered_map.h"
#include "framework/net/mqtt/mqtt_message.h"

namespace karvex::net::mqtt {

/// Keeps sent messages until they are acknowledged, across connections too, and knows what each packet calls for.
/// Times are seconds on any steady clock.
class QoSManager {
public:
    /// In milliseconds.
    int64_t resendInterval = 5000;

    void ProcessSentMessage(const MqttMessage& message, double now);
    /// Answers the packet that the protocol wants in reply, if any.
    std::optional<MqttMessage> ProcessReceivedMessage(const MqttMessage& message);
    /// The acknowledgement of a PUBLISH that the application has accepted; none at the lowest quality.
    static std::optional<MqttMessage> PublishAccepted(const MqttMessage& publish);

    /// The messages that have waited too long, marked as duplicates. It looks every two seconds.
    std::vector<MqttMessage> TakeResends(double now);
    bool AwaitsAcknowledgement() const { return !_messages.empty(); }

private:
    struct Sent {
        MqttMessage message;
        double timestamp = 0;
    };

    OrderedMap<uint16_t, Sent> _messages;
    double _nextPass = 0;
};

}  // namespace karvex::net::mqtt
