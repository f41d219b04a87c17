#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base/ordered_map.h"
#include "base/signal.h"
#include "framework/net/mqtt/mqtt_message.h"

namespace karvex::net::mqtt {

class StreamManager;

/// A message that came, or none when the connection has failed.
class MqttMessageReceivedEventArgs {
public:
    explicit MqttMessageReceivedEventArgs(const MqttMessage* message) : _message(message) {}
    const MqttMessage* Message() const { return _message; }

private:
    const MqttMessage* _message;
};

using MessageReceivedDelegate = Signal<const MqttMessageReceivedEventArgs&>;

/// Keeps sent messages until they are acknowledged, across connections too, answers what the broker's messages call
/// for, and sends again what waits too long. The engine's network pump stands in for a re-send thread of its own: the
/// client runs a pass of `MessageDaemon` each time it is pumped, which looks every two seconds. Times are seconds on a
/// steady clock rather than the messages' own `Timestamp`: a device clock put back would otherwise hold a re-send for
/// as long.
class QoSManager {
public:
    /// Raised after the bookkeeping of each message that came, and with none when the connection failed.
    MessageReceivedDelegate MessageReceived;

    /// Binds the stream that replies and re-sends go through, and lets the re-sends run.
    void SetStreamManager(StreamManager& strMan);
    bool Running() const { return _running; }
    void SetRunning(bool running) { _running = running; }
    /// In milliseconds.
    int64_t ResendInterval() const { return _resendInterval; }
    void SetResendInterval(int64_t milliseconds) { _resendInterval = milliseconds; }

    /// Keeps a message that awaits its acknowledgement, to send it again.
    void ProcessSentMessage(const std::shared_ptr<MqttMessage>& message, double now);
    /// Does the bookkeeping of a message that came (none: the connection failed), then raises `MessageReceived`.
    /// An error of either is logged and goes no further.
    void ProcessReceivedMessage(const MqttMessage* message);
    /// Sends the acknowledgement held for a PUBLISH that the application accepted, or drops it; the broker then sends
    /// the message again.
    void PublishAccepted(uint16_t messageID, bool accepted);
    /// A PUBLISH at the highest quality that the application has accepted already: the broker sends it again while
    /// its PUBREC has not reached it, and until the broker's PUBREL comes it is answered without being delivered again.
    /// Delivered again, a message that the broker sends exactly once would reach the application twice.
    bool IsDelivered(const MqttMessage& publish) const;
    /// A clean start: the broker has forgotten the messages that it was delivering.
    void ForgetDelivered() { _delivered.clear(); }

    /// A pass of the re-sender while it runs: sends what `TakeResends` gives; an error is logged and the pass goes on.
    void MessageDaemon(double now);
    /// The messages that have waited at least the re-send interval, marked as duplicates and stamped anew. It looks
    /// every two seconds. Public so that a test steps the re-sender's clock without its thread.
    std::vector<std::shared_ptr<MqttMessage>> TakeResends(double now);
    /// Whether a message still waits for an acknowledgement, counting those of `arrived` as come.
    bool AwaitsAcknowledgementBeyond(const std::set<uint16_t>& arrived) const;

private:
    struct Sent {
        std::shared_ptr<MqttMessage> message;
        double timestamp = 0;
    };

    void Send(const std::shared_ptr<MqttMessage>& message);

    OrderedMap<uint16_t, Sent> _messages;
    /// The acknowledgements of received PUBLISHes, held until the application has seen them.
    std::map<uint16_t, std::shared_ptr<MqttMessage>> _responses;
    StreamManager* _strManager = nullptr;
    bool _running = false;
    int64_t _resendInterval = 5000;
    /// The ids of accepted PUBLISHes at the highest quality whose PUBREL has not come yet.
    std::set<uint16_t> _delivered;
    double _nextPass = 0;
};

}  // namespace karvex::net::mqtt
