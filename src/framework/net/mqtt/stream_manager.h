#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace karvex::net {
class TcpStream;
}

namespace karvex::net::mqtt {

class MqttMessage;
class QoSManager;

/// A client's open stream: what the client sends goes out through it, one whole message at a time, and what comes is
/// read into messages for the quality-of-service manager. The engine's network pump reads and writes it on the main
/// thread, so rather than keep a one-byte read pending it reads whatever has come each time the client is pumped, and
/// it never blocks for the broker's first reply: the client's attempt hears that reply as the first message read.
class StreamManager {
public:
    explicit StreamManager(QoSManager& qosManager);
    ~StreamManager();
    StreamManager(const StreamManager&) = delete;
    StreamManager& operator=(const StreamManager&) = delete;

    /// Takes the stream of a new attempt, still connecting, in place of any before it.
    void Open(std::unique_ptr<TcpStream> channel, bool isLoopback);
    TcpStream* Channel() const { return _channel.get(); }

    /// Starts the handshake on the open stream: binds the QoS manager to this stream and counts as connected.
    void Connect();
    bool IsConnected() const { return _connected; }
    /// Set for good once the client has been disposed.
    bool IsClosing() const { return _closing; }

    /// Throws NotConnectedException without a connection, and ArgumentError for a message that cannot be encoded;
    /// neither is recorded for sending again.
    void SendMessage(const std::shared_ptr<MqttMessage>& message);
    /// Reads the messages that have come and hands each to the QoS manager, until the connection ends. It runs each
    /// frame, so between connections and while one is closing there is nothing to read.
    void listen();
    /// Looks at what has come without acting on it, so that a settling driver knows what is still owed. Only a broker
    /// on this machine is waited for: one elsewhere answers in its own time.
    void NoteArrivals();
    /// Whether the broker still owes a reply that this client waits for: any message while the attempt is pending,
    /// else the acknowledgement of a message that the QoS manager keeps. Never for a broker elsewhere, nor without a
    /// connection.
    bool AwaitsResponse(bool attemptPending) const;

    /// Ends the connection after a failure: logged, and when it was connected the QoS manager is stopped and told that
    /// no message came, which the client takes for the loss of the connection.
    void ShutDown(std::string_view reason);
    /// Ends this connection without reporting it, as after the broker refused it; a new attempt may follow.
    void Close();
    /// Ends it for good: what was sent is let out first, and nothing is read any more.
    void Disconnect();

private:
    std::unique_ptr<TcpStream> _channel;
    /// Bytes taken from the stream and not read yet; the first `_scanned` of them are whole messages, of which
    /// `_arrived` tells what they bring.
    std::string _received;
    std::size_t _scanned = 0;
    struct Arrivals {
        bool any = false;
        bool broken = false;
        std::set<uint16_t> acknowledged;
    } _arrived;
    bool _connected = false;
    bool _closing = false;
    bool _isLoopback = false;
    QoSManager& _qosManager;
};

}  // namespace karvex::net::mqtt
