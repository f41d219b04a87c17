#pragma once

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "base/ordered_map.h"
#include "framework/net/mqtt/mqtt_message.h"

namespace karvex::net::mqtt {

/// Keeps sent messages until they are acknowledged, across connections too, and knows what each packet calls for.
/// The client reads and dispatches on the main thread in one pass, so it asks the manager about each message and then
/// handles the message itself, rather than hearing it from an event that the manager raises; and it hands over the
/// replies that the manager makes, as the one writer of the stream, so the manager holds no stream of its own.
/// Times are seconds on any steady clock: a device clock put back would otherwise hold a re-send for as long.
class QoSManager {
public:
    /// In milliseconds.
    int64_t resendInterval = 5000;

    /// Keeps a message that awaits its acknowledgement, to send it again.
    void ProcessSentMessage(const std::shared_ptr<MqttMessage>& message, double now);
    /// Answers the packet that the protocol wants in reply, if any.
    std::shared_ptr<MqttMessage> ProcessReceivedMessage(const MqttMessage& message);
    /// The acknowledgement of a PUBLISH that the application has accepted; none at the lowest quality. A PUBLISH is
    /// delivered and settled in one call on the main thread, so no acknowledgement is held between the two: it is made
    /// here, and one not accepted is simply never made.
    std::shared_ptr<MqttMessage> PublishAccepted(const MqttMessage& publish);
    /// A PUBLISH at the highest quality that the application has accepted already: the broker sends it again while
    /// its PUBREC has not reached it, and until the broker's PUBREL comes it is answered without being delivered again.
    bool IsDelivered(const MqttMessage& publish) const;
    /// A clean start: the broker has forgotten the messages that it was delivering.
    void ForgetDelivered() { _delivered.clear(); }

    /// The messages that have waited too long, marked as duplicates and stamped anew. It looks every two seconds.
    std::vector<std::shared_ptr<MqttMessage>> TakeResends(double now);
    bool AwaitsAcknowledgement() const { return !_messages.empty(); }
    /// Whether a message still waits for an acknowledgement, counting those of `arrived` as come.
    bool AwaitsAcknowledgementBeyond(const std::set<uint16_t>& arrived) const;

private:
    struct Sent {
        std::shared_ptr<MqttMessage> message;
        double timestamp = 0;
    };

    OrderedMap<uint16_t, Sent> _messages;
    /// The ids of accepted PUBLISHes at the highest quality whose PUBREL has not come yet.
    std::set<uint16_t> _delivered;
    double _nextPass = 0;
};

}  // namespace karvex::net::mqtt
