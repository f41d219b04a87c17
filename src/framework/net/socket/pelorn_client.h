#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_text.h"
#include "base/length_frames.h"
#include "engine/http/network_io.h"
#include "framework/net/socket/envelope.h"
#include "framework/net/socket/socket_handler.h"

namespace karvex::net {

class TcpStream;

/// How much the game-server client writes to the debug log of its own; `Disable` silences it.
KARVEX_ENUM(PelornLogLevel, Debug, Info, Warn, Error, Disable);

/// Speaks the game-server protocol (docs/protocol.md) over one connection, and reports on the main thread.
/// It is the protocol itself, over the engine's sockets, rather than a bridge to a client library of the servers'
/// maker: so there is no binding layer, no library to start or to route logs from, no table of live clients, and no
/// dispatcher of its own, since the engine runs network work on the main thread and the client queues what it hears
/// for the frame's delivery. Every message body is JSON text, so there is no choice of serializer either. Pushes come
/// out through one signal with their route rather than through handlers kept here by route: a client lasts one
/// connection attempt, and the socket above it keeps the listeners by route so that they outlast it.
class PelornClient final : public IoSource {
public:
    static constexpr double DEFAULT_CONNECTION_TIMEOUT = 30;

    /// TLS is on exactly when a file of trusted certificates is given.
    static std::shared_ptr<PelornClient> Create(std::optional<std::string> certificatePath,
                                                double connectionTimeout = DEFAULT_CONNECTION_TIMEOUT);
    PelornClient(std::optional<std::string> certificatePath, double connectionTimeout);
    ~PelornClient() override;

    /// For every client of the process.
    static void SetLogLevel(PelornLogLevel level);

    Signal<PelornNetWorkState, const std::optional<NetworkError>&> NetWorkStateChangedEvent;
    /// Every push, with its route,
    Signal<const std::string&, const JsonValue&> Pushed;
    /// but those of the text routes, which come as their body's JSON text, unparsed: the text lasts as long as the
    /// handlers run. Such a push, once the client's buffers have grown, allocates nothing.
    Signal<std::string_view, std::string_view> PushedText;

    /// `Inited` before the first connection and again once one has closed.
    PelornClientState State() const;
    void Connect(const std::string& host, std::uint16_t port, JsonValue handshakeOptions = {});
    void Disconnect();
    /// One of the two handlers runs, once; at once when the request cannot be sent.
    void Request(const std::string& route, const JsonValue& body, double timeout, JsonHandler onAnswer,
                 ErrorHandler onError);
    /// Takes no time-out: a notification is written whole at once and nothing of its fate reaches the caller, so
    /// there is nothing to time.
    void Notify(const std::string& route, const JsonValue& body);
    /// The same with a body that is JSON text already; allocates nothing once the client's buffers have grown.
    void NotifyText(std::string_view route, std::string_view body);
    /// The routes whose pushes come through `PushedText`.
    void SetTextRoutes(std::vector<std::string> routes) { _textRoutes = std::move(routes); }
    /// Closes the connection without an event, and fails every waiting request before it returns.
    void Dispose();

    bool Transfer() override;
    void Deliver() override;
    bool AwaitsLoopback() const override;
    bool IsOwedInThisProcess() const override;

private:
    /// Handed to the handlers in order of arrival: a call, or else a push of a text route.
    struct Delivery {
        std::function<void()> call;
        std::size_t textPush = 0;
    };
    struct TextPush {
        std::string route;
        std::string body;
    };

    struct WaitingRequest {
        double deadline;
        JsonHandler onAnswer;
        ErrorHandler onError;
    };

    bool Send(const Envelope& envelope);
    void ReadFrames();
    /// Queues the message when it is a push of a text route. Anything else the server sends, a push without a route or
    /// a body among it, is left to the envelope's own reading, which reports what is wrong with it.
    bool TakeTextPush(std::string_view message);
    void Queue(std::function<void()> call);
    void Receive(const Envelope& envelope);
    void Answer(std::int64_t id, const JsonValue& body);
    void Fail(std::int64_t id, const PelornError& error);
    void FailAll(const PelornError& error);
    void CheckDeadlines();
    void KeepAlive(double now);
    void Close(PelornNetWorkState state, std::optional<NetworkError> error);
    void Report(PelornNetWorkState state, std::optional<NetworkError> error = {});
    void RunDeliveries();

    std::optional<std::string> _certificatePath;
    double _connectionTimeout;
    /// Names the client in the debug log.
    std::uint64_t _number = 0;
    bool _disposed = false;
    std::unique_ptr<TcpStream> _stream;
    FrameReader _frames;
    bool _isLoopback = false;
    bool _isOpen = false;  // the handshake is done
    double _connectDeadline = 0;
    double _lastHeard = 0;
    std::optional<double> _heartbeatDeadline;
    /// The id of the last request; the first gets 1.
    std::uint32_t _reqUid = 0;
    std::map<std::int64_t, WaitingRequest> _waiting;
    /// In order of arrival, from `_firstDelivery` on; their room is kept once all have run.
    std::vector<Delivery> _deliveries;
    std::size_t _firstDelivery = 0;
    std::vector<TextPush> _textPushes;
    std::size_t _textPushesUsed = 0;
    std::vector<std::string> _textRoutes;
    std::string _received;
    std::string _outgoing;
    JsonWriter _routeWriter;
};

}  // namespace karvex::net
