/*
 * Drives one connection and hands its results on through a queue. Transfer moves bytes and turns
 * whole frames into envelopes or text pushes; the state reports, answers, failures and pushes that
 * follow go into _deliveries, and Deliver checks the deadlines and then runs the queue in order.
 * _stream and _isOpen together are the connection's state: no stream, a stream awaiting its
 * handshake, or an open one. _waiting keeps a request's handlers under its id until an answer, an
 * error, a time-out or the end of the connection takes them out.
 */
#include "framework/net/socket/pelorn_client.h"

#include <atomic>
#include <vector>

#include "base/errors.h"
#include "base/json_text.h"
#include "base/log.h"
#include "engine/http/url.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "framework/net/socket/tcp_stream.h"

namespace karvex::net {
namespace {

constexpr int ProtocolVersion = 1;
// Ten seconds without a byte from the server bring a heartbeat, and twenty more without one end
// the connection.
constexpr double HeartbeatInterval = 10;
constexpr double HeartbeatTolerance = 20;

constexpr const char* CodeInternal = "GZK-LIB-INT";
constexpr const char* CodeTimeout = "GZK-LIB-TIMEOUT";
constexpr const char* CodeReset = "GZK-LIB-RESET";
constexpr const char* InternalErrorMessage = "Internal Pelorn error";

Global<PelornLogLevel> logLevel{PelornLogLevel::Error};

double Now() {
    return Time::RealtimeSinceStartupAsDouble();
}

/// The client's own lines, which a retail build does not write.
template <class Value>
void DebugLog(fmt::format_string<const Value&> format, const Value& value) {
    if (*logLevel != PelornLogLevel::Disable) Log::Debug(format, value);
}

PelornError ReadServerError(const JsonValue& body) {
    PelornError error{body["code"].AsString(), body["msg"].AsString()};
    // Metadata stays unset, rather than empty, when the server sends none or something that is not
    // an object.
    if (body["metadata"].IsObject()) {
        error.Metadata.emplace();
        for (const auto& [key, value] : body["metadata"].Members()) (*error.Metadata)[key] = value.ToText();
    }
    return error;
}

}  // namespace

void PelornClient::SetLogLevel(PelornLogLevel level) {
    *logLevel = level;
}

std::shared_ptr<PelornClient> PelornClient::Create(std::optional<std::string> certificatePath,
                                                   double connectionTimeout) {
    auto client = std::make_shared<PelornClient>(std::move(certificatePath), connectionTimeout);
    network_io::Add(client);
    return client;
}

PelornClient::PelornClient(std::optional<std::string> certificatePath, double connectionTimeout)
    : _certificatePath(std::move(certificatePath)), _connectionTimeout(connectionTimeout) {
    static std::atomic<std::uint64_t> lastNumber;
    _number = ++lastNumber;
}

PelornClient::~PelornClient() {
    // A client dropped without Dispose still answers every request that waits on it.
    if (!_disposed) Dispose();
}

PelornClientState PelornClient::State() const {
    if (!_stream) return PelornClientState::Inited;
    return _isOpen ? PelornClientState::Connected : PelornClientState::Connecting;
}

void PelornClient::Connect(const std::string& host, std::uint16_t port, JsonValue handshakeOptions) {
    if (_stream) throw InvalidOperationError("Error when Connect was called");
    _stream = std::make_unique<TcpStream>(host, port, _certificatePath);
    // Drops what an earlier connection left half read, which would otherwise be taken for the
    // start of the new server's first frame.
    _frames = {};
    _isLoopback = IsLoopbackHost(host);
    _connectDeadline = Now() + _connectionTimeout;
    Send({.type = Envelope::Type::Handshake, .body = handshakeOptions.Set("protocol", ProtocolVersion)});
}

void PelornClient::Disconnect() {
    if (_stream) Close(PelornNetWorkState::Disconnected, std::nullopt);
}

void PelornClient::Request(const std::string& route, const JsonValue& body, double timeout, JsonHandler onAnswer,
                           ErrorHandler onError) {
    // A refused request uses up its id too, so a gap in the ids is normal.
    const std::int64_t id = ++_reqUid;
    if (_isOpen && Send({Envelope::Type::Request, id, route, body})) {
        _waiting[id] = {Now() + timeout, std::move(onAnswer), std::move(onError)};
        return;
    }
    // Nothing here gives a result code for the refusal (the connection is not open, or the message is too long), so
    // the line names the route instead.
    DebugLog("request - failed to perform request {}", route);
    // Runs inside Request itself, not from the queue, so a caller must be ready for its failure
    // handler before this call returns.
    if (onError) onError({CodeInternal, "Failed to send request"});
}

void PelornClient::Notify(const std::string& route, const JsonValue& body) {
    if (!_isOpen || !Send({Envelope::Type::Notify, 0, route, body})) DebugLog("notify - failed to send {}", route);
}

void PelornClient::NotifyText(std::string_view route, std::string_view body) {
    if (!_isOpen) {
        DebugLog("notify - failed to send {}", route);
        return;
    }
    _outgoing.clear();
    const std::size_t frame = BeginFrame(_outgoing);
    _outgoing += R"({"type":"notify","route":)";
    _routeWriter.Clear().String(route);
    _outgoing += _routeWriter.Text();
    _outgoing += R"(,"body":)";
    // The body is spliced in unread, so the caller must pass one complete JSON value; anything
    // else spoils the whole message.
    _outgoing += body;
    _outgoing += '}';
    // The limit is on the message alone, so the four bytes that the frame puts before it are taken
    // off: 104 bytes from the frame's start are a message of 100.
    if (_outgoing.size() - frame - 4 > FrameReader::MaxMessageBytes) {
        DebugLog("notify - failed to send {}", route);
        return;
    }
    EndFrame(_outgoing, frame);
    _stream->Send(_outgoing);
}

void PelornClient::Dispose() {
    DebugLog("PelornClient Disposed {}", _number);
    if (std::exchange(_disposed, true)) return;
    // The connection closes before the waiting requests fail, not after: a failure handler that asks again is then
    // refused at once, where a request sent on the closing connection would wait for an answer that never comes. An
    // answer that had come but was not handed over yet is handed over now, as it came: the server did the work.
    _reqUid = 0;
    _stream.reset();
    _isOpen = false;
    // Reports and pushes still in the queue run below, but they hold these signals by reference
    // and so find no listener left. Handlers of requests are held by the queue itself and do run.
    NetWorkStateChangedEvent.Clear();
    Pushed.Clear();
    PushedText.Clear();
    FailAll({CodeInternal, "pelorn exited"});
    RunDeliveries();
}

bool PelornClient::Transfer() {
    // Between connections there is no stream, and nothing to move.
    if (!_stream) return false;
    const bool stirred = _stream->Poll();
    // Frames are read before the closed state is looked at, so that messages which arrived just
    // ahead of the close still count. Reading can itself close the connection, on a kick or a
    // malformed message, which is why _stream is tested again.
    ReadFrames();
    if (_stream && _stream->CurrentState() == TcpStream::State::Closed) {
        Close(PelornNetWorkState::Disconnected, NetworkError{"Connection closed", _stream->CloseReason()});
        return true;
    }
    return stirred;
}

void PelornClient::Deliver() {
    // Comes first so that a time-out found now reaches its handler in this same run. A request
    // whose answer was already read has left _waiting and cannot time out as well.
    if (_stream) CheckDeadlines();
    RunDeliveries();
}

bool PelornClient::AwaitsLoopback() const {
    return _stream && _isLoopback && (!_isOpen || !_waiting.empty() || _heartbeatDeadline || _stream->IsLoopbackOwed());
}

bool PelornClient::IsOwedInThisProcess() const {
    return _stream && _stream->IsLoopbackOwed();
}

bool PelornClient::Send(const Envelope& envelope) {
    const std::string message = envelope.ToMessage();
    if (message.size() > FrameReader::MaxMessageBytes) return false;
    _stream->Send(MakeFrame(message));
    return true;
}

void PelornClient::ReadFrames() {
    _stream->TakeReceived(_received);
    if (_received.empty()) return;
    // Any bytes at all prove the server alive, not just a heartbeat, so they also call off a
    // pending heartbeat deadline.
    _lastHeard = Now();
    _heartbeatDeadline.reset();
    _frames.Append(_received);
    try {
        // A kick drops the stream within Receive; the frames behind it are then left unread.
        while (_stream) {
            const std::optional<std::string_view> message = _frames.NextView();
            if (!message) break;
            if (!TakeTextPush(*message)) Receive(Envelope::Parse(*message));
        }
    } catch (const FormatError& error) {
        Close(PelornNetWorkState::Error, NetworkError{"Protocol error", error.what()});
    }
}

bool PelornClient::TakeTextPush(std::string_view message) {
    // Before the handshake a push is left to Receive, which rejects it as out of turn.
    if (!_isOpen || _textRoutes.empty()) return false;
    const JsonView envelope = JsonView::Of(message);
    if (envelope["type"].TryString() != "push") return false;
    const std::optional<std::string_view> route = envelope["route"].TryString();
    const JsonView body = envelope["body"];
    if (!route || body.IsEmpty() || std::ranges::find(_textRoutes, *route) == _textRoutes.end()) return false;
    // Entries are reused rather than freed, so their strings keep the room they have grown.
    if (_textPushesUsed == _textPushes.size()) _textPushes.emplace_back();
    TextPush& push = _textPushes[_textPushesUsed];
    push.route.assign(*route);
    push.body.assign(body.Text());
    // An empty call marks a text push. It is kept by index because _textPushes may move its
    // entries as it grows.
    _deliveries.push_back({nullptr, _textPushesUsed++});
    return true;
}

void PelornClient::Queue(std::function<void()> call) {
    _deliveries.push_back({std::move(call), 0});
}

void PelornClient::Receive(const Envelope& envelope) {
    // Throws when both sides are true, a second handshake, and when both are false, anything else
    // before the first one.
    if (_isOpen == (envelope.type == Envelope::Type::Handshake)) throw FormatError("envelope out of turn");
    switch (envelope.type) {
        case Envelope::Type::Handshake: _isOpen = true; return Report(PelornNetWorkState::Connected);
        case Envelope::Type::Answer: return Answer(envelope.id, envelope.body);
        case Envelope::Type::Error: return Fail(envelope.id, ReadServerError(envelope.body));
        case Envelope::Type::Push: return Queue(std::bind(std::cref(Pushed), envelope.route, envelope.body));
        case Envelope::Type::Kick:
            // Listeners hear of a kick twice over: Kicked, then the Disconnected that Close
            // reports.
            Report(PelornNetWorkState::Kicked);
            return Close(PelornNetWorkState::Disconnected, std::nullopt);
        // Nothing is left to do, as ReadFrames has already noted the sign of life.
        case Envelope::Type::Heartbeat: return;
        case Envelope::Type::Request:
        case Envelope::Type::Notify: throw FormatError("envelope that only a client sends");
    }
}

void PelornClient::Answer(std::int64_t id, const JsonValue& body) {
    // Taking the entry out is what keeps a request to one outcome: an answer that comes after its
    // time-out, or with an unknown id, finds nothing and is ignored.
    if (auto request = _waiting.extract(id); request && request.mapped().onAnswer) {
        Queue(std::bind(std::move(request.mapped().onAnswer), body));
    }
}

void PelornClient::Fail(std::int64_t id, const PelornError& error) {
    if (auto request = _waiting.extract(id); request && request.mapped().onError) {
        Queue(std::bind(std::move(request.mapped().onError), error));
    }
}

void PelornClient::FailAll(const PelornError& error) {
    while (!_waiting.empty()) Fail(_waiting.begin()->first, error);
}

void PelornClient::CheckDeadlines() {
    const double now = Now();
    // No request can be waiting yet, since Request refuses until the handshake is done, so the
    // connection's own deadline is the one to check.
    if (!_isOpen) {
        if (now >= _connectDeadline) {
            Close(PelornNetWorkState::FailToConnect, NetworkError{"Connect timeout", "no handshake from the server"});
        }
        return;
    }
    for (auto next = _waiting.begin(); next != _waiting.end();) {
        // Steps on before Fail, which removes the entry and would leave the iterator invalid. Fail
        // only queues the handler, so no caller's code can change _waiting during the loop.
        const auto& [id, request] = *next++;
        if (now >= request.deadline) Fail(id, {CodeTimeout, InternalErrorMessage});
    }
    KeepAlive(now);
}

void PelornClient::KeepAlive(double now) {
    if (!_heartbeatDeadline) {
        // Last heard at 100, the client sends a heartbeat at 110 and sets the deadline to 130.
        // Bytes that arrive before then clear it in ReadFrames; otherwise the branch below closes
        // the connection.
        if (now - _lastHeard < HeartbeatInterval) return;
        _heartbeatDeadline = now + HeartbeatTolerance;
        Send({Envelope::Type::Heartbeat});
    } else if (now >= *_heartbeatDeadline) {
        Close(PelornNetWorkState::Disconnected, NetworkError{"Heartbeat timeout", "the server has gone silent"});
    }
}

void PelornClient::Close(PelornNetWorkState state, std::optional<NetworkError> error) {
    // Must come before _isOpen is cleared: a connection that ends before its handshake is reported
    // as FailToConnect, whatever state was passed. Being queued ahead of FailAll, the report also
    // reaches listeners before the failures of the waiting requests.
    Report(_isOpen ? state : PelornNetWorkState::FailToConnect, std::move(error));
    _stream.reset();
    _isOpen = false;
    _heartbeatDeadline.reset();
    FailAll({CodeReset, InternalErrorMessage});
}

void PelornClient::Report(PelornNetWorkState state, std::optional<NetworkError> error) {
    Queue(std::bind(std::cref(NetWorkStateChangedEvent), state, std::move(error)));
}

void PelornClient::RunDeliveries() {
    // What the handlers cause waits for the next frame.
    for (const std::size_t due = _deliveries.size(); _firstDelivery < due && _firstDelivery < _deliveries.size();) {
        // Moved out first, because the handler may queue more and make the list reallocate, or
        // call Dispose, whose nested run empties the list. The loop's second condition ends this
        // outer run in that case.
        Delivery delivery = std::move(_deliveries[_firstDelivery++]);
        if (delivery.call) {
            Log::Catching(delivery.call);
        } else {
            const TextPush& push = _textPushes[delivery.textPush];
            Log::Catching([&] { PushedText(push.route, push.body); });
        }
    }
    // Reset only once nothing is left: deliveries still queued refer to their text pushes by
    // index, and reusing those entries early would overwrite them.
    if (_firstDelivery == _deliveries.size()) {
        _deliveries.clear();
        _firstDelivery = 0;
        _textPushesUsed = 0;
    }
}

}  // namespace karvex::net
