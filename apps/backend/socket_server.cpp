#include "backend/socket_server.h"

#include <fmt/core.h>
#include <algorithm>
#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_future.hpp>
#include <asio/write.hpp>
#include <map>
#include <optional>
#include <thread>

#include "backend/services.h"
#include "base/length_frames.h"
#include "base/loopback_traffic.h"

namespace karvex::backend {
namespace {

using asio::ip::tcp;

/// The longest that the loop sleeps while work waits: the stand-in's clock may be moved, or skewed, meanwhile.
constexpr double LongestSleep = 0.25;

class Connection;

/// What the connections ask of the loop that owns them.
class Postman {
public:
    /// Sends the outbox's pushes and schedules its work for later. The asker is null once its connection has closed;
    /// `requestId` is that of the request whose route filled the outbox, null for none.
    virtual void Deliver(Outbox& outbox, const std::shared_ptr<Connection>& asker, const Session& session,
                         Endpoint endpoint, const JsonValue& requestId) = 0;
    /// Runs the work when the stand-in's clock reaches `due`.
    virtual void Schedule(DateTime due, std::function<void()> work) = 0;

protected:
    ~Postman() = default;
};

/// One client. Its pending reads and writes keep it alive.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, Endpoint endpoint, Services& services, Postman& postman)
        : endpoint(endpoint), _socket(std::move(socket)), _services(services), _postman(postman) {
        asio::error_code ignored;
        _socket.set_option(tcp::no_delay(true), ignored);
        CountLoopbackTraffic();
    }

    ~Connection() { Forget(); }

    void Read() {
        _socket.async_read_some(asio::buffer(_chunk), [self = shared_from_this()](auto error, std::size_t count) {
            if (error) return self->Close();
            self->OnBytes({self->_chunk.data(), count});
            self->Read();
        });
    }

    bool IsOpen() const { return _socket.is_open(); }

    /// What is sent on one turn of the loop, such as an answer and the pushes that follow it, goes out in one write.
    void Send(const JsonValue& envelope) {
        if (!IsOpen()) return;
        const std::size_t before = _unsent.size();
        _unsent += MakeFrame(envelope.Dump());
        if (_link) loopback_traffic::Sent(*_link, loopback_traffic::End::Server, _unsent.size() - before);
        if (std::exchange(_isWriteDue, true)) return;
        asio::post(_socket.get_executor(), [self = shared_from_this()] {
            self->_isWriteDue = false;
            self->Write();
        });
    }

    void SendAnswer(const JsonValue& id, const Services::Answer& answer) {
        if (id.IsNull()) return;
        Send(JsonValue::Object({{"type", answer.isError ? "error" : "answer"}, {"id", id}, {"body", answer.body}}));
    }

    void Close() {
        asio::error_code ignored;
        _socket.close(ignored);
        Forget();
    }

    const Endpoint endpoint;
    Session session;

private:
    void Write() {
        if (_unsent.empty() || !_sending.empty()) return;
        std::swap(_sending, _unsent);
        asio::async_write(_socket, asio::buffer(_sending), [self = shared_from_this()](auto error, std::size_t) {
            if (error) return self->Close();
            self->_sending.clear();
            self->Write();
        });
    }

    void OnBytes(std::string_view bytes) {
        _frames.Append(bytes);
        try {
            while (const std::optional<std::string> message = _frames.Next()) {
                if (IsOpen()) OnEnvelope(JsonValue::Parse(*message));
            }
        } catch (const FormatError&) {
            Close();
        }
        // Counted once acted on, with its answers and pushes queued, so that a client of this process that waits for
        // the count finds them.
        if (_link) loopback_traffic::Taken(*_link, loopback_traffic::End::Server, bytes.size());
    }

    /// A client on the loopback address may be of this process: it can then wait until this end has caught up.
    void CountLoopbackTraffic() {
        asio::error_code error;
        const tcp::endpoint local = _socket.local_endpoint(error);
        const tcp::endpoint remote = error ? tcp::endpoint() : _socket.remote_endpoint(error);
        if (error || !remote.address().is_loopback()) return;
        _link = loopback_traffic::Link{remote.port(), local.port()};
        loopback_traffic::Open(*_link, loopback_traffic::End::Server);
    }

    void Forget() {
        if (_link) loopback_traffic::Close(*std::exchange(_link, std::nullopt), loopback_traffic::End::Server);
    }

    void OnEnvelope(const JsonValue& envelope) {
        const std::string type = envelope["type"].AsString();
        if (std::exchange(_isGreeted, true) == (type == "handshake")) throw FormatError("envelope out of turn");
        if (type == "handshake" || type == "heartbeat") return Send(JsonValue::Object({{"type", type}}));

        const bool isRequest = type == "request" && envelope["id"].IsInteger();
        if (!(isRequest || type == "notify") || !envelope["route"].IsString()) throw FormatError("malformed envelope");
        OnRequest(isRequest ? envelope["id"] : JsonValue(), {envelope["route"].AsString(), envelope["body"]});
    }

    void OnRequest(const JsonValue& id, const Request& request) {
        const Reply reply = _services.Admit(request);
        if (reply.kind == Reply::Kind::Drop) return;
        if (reply.kind == Reply::Kind::Disconnect) return Close();
        if (reply.delaySeconds <= 0) return Answer(id, request, reply);
        _postman.Schedule(_services.Now().AddSeconds(reply.delaySeconds),
                          [weak = weak_from_this(), id, request, reply] {
                              if (const auto self = weak.lock()) self->Answer(id, request, reply);
                          });
    }

    void Answer(const JsonValue& id, const Request& request, const Reply& reply) {
        Outbox outbox;
        const Services::Answer answer = _services.Serve(request, reply, session, endpoint, outbox);
        const bool isAnsweredLater =
            std::ranges::any_of(outbox.later, [](const auto& later) { return bool(later.answer); });
        if (!isAnsweredLater) SendAnswer(id, answer);
        _postman.Deliver(outbox, shared_from_this(), session, endpoint, id);
    }

    tcp::socket _socket;
    Services& _services;
    Postman& _postman;
    bool _isGreeted = false;
    bool _isWriteDue = false;
    FrameReader _frames;
    std::array<char, 16384> _chunk{};
    std::string _unsent;
    std::string _sending;
    std::optional<loopback_traffic::Link> _link;
};

}  // namespace

/// Owns the thread, to which the connections and the scheduled work are confined.
class SocketServer::Loop final : public Postman {
public:
    Loop(Services& services, int gamePort, int matchPort, bool isSelfTimed)
        : _services(services),
          _isSelfTimed(isSelfTimed),
          _acceptors{Listen(gamePort), Listen(matchPort)},
          _wake(_context) {
        for (const Endpoint endpoint : {Endpoint::Game, Endpoint::Match}) {
            loopback_traffic::Listen(static_cast<std::uint16_t>(Port(endpoint)));
            Accept(endpoint);
        }
        _thread = std::jthread([this] { _context.run(); });
    }

    ~Loop() {
        for (const Endpoint endpoint : {Endpoint::Game, Endpoint::Match})
            loopback_traffic::StopListening(static_cast<std::uint16_t>(Port(endpoint)));
        _context.stop();
    }

    int Port(Endpoint endpoint) const { return Acceptor(endpoint).local_endpoint().port(); }

    /// Runs the action on the thread, and lets the writes that it queued go out, before it returns.
    void OnThread(FunctionRef<void()> action) {
        asio::post(_context, asio::use_future([&] { action(); })).get();
        // A second turn of the loop lets the writes that had to queue go out.
        asio::post(_context, asio::use_future).get();
    }

    /// On the thread only.
    void ForEachConnection(FunctionRef<void(Connection&)> action) {
        for (const auto& known : _connections) {
            if (const auto connection = known.lock(); connection && connection->IsOpen()) action(*connection);
        }
    }

    void RunDueWork() {
        const DateTime now = _services.Now();
        while (!_work.empty() && _work.begin()->first <= now) {
            const std::function<void()> work = std::move(_work.begin()->second);
            _work.erase(_work.begin());
            work();
        }
        Arm();
    }

    void Deliver(Outbox& outbox, const std::shared_ptr<Connection>& asker, const Session& session, Endpoint endpoint,
                 const JsonValue& requestId) override {
        for (const Outbox::Push& push : outbox.pushes) {
            const JsonValue envelope =
                JsonValue::Object({{"type", "push"}, {"route", push.route}, {"body", push.body}});
            if (push.to == Outbox::To::Asker) {
                if (asker) asker->Send(envelope);
                continue;
            }
            ForEachConnection([&](Connection& connection) {
                if (connection.endpoint != endpoint) return;
                if (push.to == Outbox::To::Player && connection.session.userId != push.target) return;
                if (push.to == Outbox::To::Match && connection.session.matchId != push.target) return;
                connection.Send(envelope);
            });
        }
        for (Outbox::Later& later : outbox.later) {
            const bool isAnswer = bool(later.answer);
            Schedule(_services.Now().AddSeconds(later.seconds),
                     [this, later = std::move(later), weak = std::weak_ptr(asker), session = Session(session), endpoint,
                      id = isAnswer ? requestId : JsonValue()]() mutable {
                         RunLater(later, weak.lock(), session, endpoint, id);
                     });
        }
    }

    void Schedule(DateTime due, std::function<void()> work) override {
        _work.emplace(due, std::move(work));
        Arm();
    }

private:
    tcp::acceptor Listen(int port) {
        return {_context, tcp::endpoint(asio::ip::address_v4::loopback(), static_cast<std::uint16_t>(port))};
    }

    tcp::acceptor& Acceptor(Endpoint endpoint) { return _acceptors[static_cast<std::size_t>(endpoint)]; }
    const tcp::acceptor& Acceptor(Endpoint endpoint) const { return _acceptors[static_cast<std::size_t>(endpoint)]; }

    void Accept(Endpoint endpoint) {
        Acceptor(endpoint).async_accept([this, endpoint](const asio::error_code& error, tcp::socket socket) {
            if (!error && _services.isReachable) {
                const auto connection = std::make_shared<Connection>(std::move(socket), endpoint, _services, *this);
                std::erase_if(_connections, [](const auto& known) { return known.expired(); });
                _connections.push_back(connection);
                connection->Read();
            }
            Accept(endpoint);
        });
    }

    /// The asker's session is its connection's while that is open, else the one it had when the work was left.
    void RunLater(const Outbox::Later& later, const std::shared_ptr<Connection>& asker, Session& leftSession,
                  Endpoint endpoint, const JsonValue& requestId) {
        const std::shared_ptr<Connection> open = asker && asker->IsOpen() ? asker : nullptr;
        Outbox outbox;
        const Services::Answer answer =
            _services.ServeLater(later, open ? open->session : leftSession, endpoint, outbox);
        const bool isAnsweredLater =
            std::ranges::any_of(outbox.later, [](const auto& again) { return bool(again.answer); });
        if (open && later.answer && !isAnsweredLater) open->SendAnswer(requestId, answer);
        // Once the asker has gone, its own pushes are lost; the others still go out.
        Deliver(outbox, open, open ? open->session : leftSession, endpoint, requestId);
    }

    /// Wakes the thread when the first work is due, or a little earlier.
    void Arm() {
        if (!_isSelfTimed) return;
        if (_work.empty()) {
            _wake.cancel();
            return;
        }
        const double seconds = std::clamp((_work.begin()->first - _services.Now()).TotalSeconds(), 0.0, LongestSleep);
        _wake.expires_after(std::chrono::microseconds(static_cast<std::int64_t>(seconds * 1e6)));
        _wake.async_wait([this](const asio::error_code& error) {
            if (!error) RunDueWork();
        });
    }

    Services& _services;
    const bool _isSelfTimed;
    asio::io_context _context;
    std::array<tcp::acceptor, 2> _acceptors;
    asio::steady_timer _wake;
    std::vector<std::weak_ptr<Connection>> _connections;
    /// By when it is due; work due at the same moment runs in the order that it was left.
    std::multimap<DateTime, std::function<void()>> _work;
    std::jthread _thread;
};

SocketServer::SocketServer(Services& services, int gamePort, int matchPort, bool isSelfTimed) {
    try {
        _loop = std::make_unique<Loop>(services, gamePort, matchPort, isSelfTimed);
    } catch (const std::system_error& error) {
        throw IoError(fmt::format("Cannot listen on ports {} and {}: {}", gamePort, matchPort, error.what()));
    }
}

SocketServer::~SocketServer() = default;

int SocketServer::Port(Endpoint endpoint) const {
    return _loop->Port(endpoint);
}

void SocketServer::Push(Endpoint endpoint, const Outbox::Push& push) {
    _loop->OnThread([&] {
        Outbox outbox;
        outbox.pushes.push_back(push);
        _loop->Deliver(outbox, nullptr, {}, endpoint, {});
    });
}

void SocketServer::Kick() {
    const JsonValue kick = JsonValue::Object({{"type", "kick"}});
    _loop->OnThread([&] { _loop->ForEachConnection([&](Connection& connection) { connection.Send(kick); }); });
    CloseConnections();
}

void SocketServer::CloseConnections() {
    _loop->OnThread([&] { _loop->ForEachConnection([](Connection& connection) { connection.Close(); }); });
}

void SocketServer::Deliver(Outbox& outbox, const Session& session) {
    _loop->OnThread([&] { _loop->Deliver(outbox, nullptr, session, Endpoint::Game, {}); });
}

void SocketServer::RunDueWork() {
    _loop->OnThread([&] { _loop->RunDueWork(); });
}

}  // namespace karvex::backend
