#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/length_frames.h"
#include "engine/http/network_io.h"
#include "framework/net/socket/envelope.h"
#include "framework/net/socket/socket_handler.h"

namespace karvex::net {

class TcpStream;

/// Speaks the game-server protocol (docs/protocol.md) over one connection, and reports on the main thread.
class PelornClient final : public IoSource {
public:
    static constexpr double DefaultConnectionTimeout = 30;

    /// TLS is on exactly when a file of trusted certificates is given.
    static std::shared_ptr<PelornClient> Create(std::optional<std::string> certificatePath,
                                                double connectionTimeout = DefaultConnectionTimeout);
    PelornClient(std::optional<std::string> certificatePath, double connectionTimeout);
    ~PelornClient() override;

    Signal<PelornNetWorkState, const std::optional<NetworkError>&> NetWorkStateChangedEvent;
    /// Every push, with its route.
    Signal<const std::string&, const JsonValue&> Pushed;

    /// `Inited` before the first connection and again once one has closed.
    PelornClientState State() const;
    void Connect(const std::string& host, std::uint16_t port, JsonValue handshakeOptions = {});
    void Disconnect();
    /// One of the two handlers runs, once; at once when the request cannot be sent.
    void Request(const std::string& route, const JsonValue& body, double timeout, JsonHandler onAnswer,
                 ErrorHandler onError);
    void Notify(const std::string& route, const JsonValue& body);
    /// Closes the connection without an event, and fails every waiting request before it returns.
    void Dispose();

    bool Transfer() override;
    void Deliver() override;
    bool AwaitsLoopback() const override;

private:
    struct WaitingRequest {
        double deadline;
        JsonHandler onAnswer;
        ErrorHandler onError;
    };

    bool Send(const Envelope& envelope);
    void ReadFrames();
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
    std::unique_ptr<TcpStream> _stream;
    FrameReader _frames;
    bool _isLoopback = false;
    bool _isOpen = false;  // the handshake is done
    double _connectDeadline = 0;
    double _lastHeard = 0;
    std::optional<double> _heartbeatDeadline;
    std::int64_t _lastRequestId = 0;
    std::map<std::int64_t, WaitingRequest> _waiting;
    std::deque<std::function<void()>> _deliveries;  // in order of arrival
};

}  // namespace karvex::net
