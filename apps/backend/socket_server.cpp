#include "backend/socket_server.h"

#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/use_future.hpp>
#include <asio/write.hpp>
#include <thread>

#include "backend/services.h"
#include "base/length_frames.h"

namespace karvex::backend {
namespace {

using asio::ip::tcp;

/// One client. Its pending reads and writes keep it alive.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, Services& services) : _socket(std::move(socket)), _services(services) {
        asio::error_code ignored;
        _socket.set_option(tcp::no_delay(true), ignored);
    }

    void Read() {
        _socket.async_read_some(asio::buffer(_chunk), [self = shared_from_this()](auto error, std::size_t count) {
            if (error) return self->Close();
            self->OnBytes({self->_chunk.data(), count});
            self->Read();
        });
    }

    void Send(const JsonValue& envelope) {
        _unsent += MakeFrame(envelope.Dump());
        Write();
    }

    void Close() {
        asio::error_code ignored;
        _socket.close(ignored);
    }

    void SendDueAnswers() {
        const DateTime now = _services.Now();
        for (const Pending& pending : std::exchange(_delayed, {})) {
            if (pending.due <= now) {
                Answer(pending);
            } else {
                _delayed.push_back(pending);
            }
        }
    }

private:
    struct Pending {
        JsonValue id;  // null for a notification
        Request request;
        Reply reply;
        DateTime due;
    };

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
                if (_socket.is_open()) OnEnvelope(JsonValue::Parse(*message));
            }
        } catch (const FormatError&) {
            Close();
        }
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
        const Pending pending{id, request, reply, _services.Now().AddSeconds(reply.delaySeconds)};
        if (reply.delaySeconds > 0) return _delayed.push_back(pending);
        Answer(pending);
    }

    void Answer(const Pending& pending) {
        const auto [isError, body] = _services.Serve(pending.request, pending.reply, _session);
        if (pending.id.IsNull()) return;
        Send(JsonValue::Object({{"type", isError ? "error" : "answer"}, {"id", pending.id}, {"body", body}}));
    }

    tcp::socket _socket;
    Services& _services;
    Session _session;
    bool _isGreeted = false;
    FrameReader _frames;
    std::array<char, 16384> _chunk{};
    std::string _unsent;
    std::string _sending;
    std::vector<Pending> _delayed;
};

}  // namespace

/// Owns the thread, to which the connections are confined.
class SocketServer::Loop {
public:
    Loop(Services& services, int port)
        : _services(services),
          _acceptor(_context, tcp::endpoint(asio::ip::address_v4::loopback(), static_cast<std::uint16_t>(port))),
          _port(_acceptor.local_endpoint().port()) {
        Accept();
        _thread = std::jthread([this] { _context.run(); });
    }

    ~Loop() { _context.stop(); }

    int Port() const { return _port; }

    void ForEachConnection(FunctionRef<void(Connection&)> action) {
        const auto visit = [&] {
            for (const auto& known : _connections) {
                if (const auto connection = known.lock()) action(*connection);
            }
        };
        asio::post(_context, asio::use_future(visit)).get();
        // A second turn of the loop lets the writes that had to queue go out.
        asio::post(_context, asio::use_future).get();
    }

private:
    void Accept() {
        _acceptor.async_accept([this](const asio::error_code& error, tcp::socket socket) {
            if (!error && _services.isReachable) {
                const auto connection = std::make_shared<Connection>(std::move(socket), _services);
                std::erase_if(_connections, [](const auto& known) { return known.expired(); });
                _connections.push_back(connection);
                connection->Read();
            }
            Accept();
        });
    }

    Services& _services;
    asio::io_context _context;
    tcp::acceptor _acceptor;
    int _port;
    std::vector<std::weak_ptr<Connection>> _connections;
    std::jthread _thread;
};

SocketServer::SocketServer(Services& services, int port) {
    try {
        _loop = std::make_unique<Loop>(services, port);
    } catch (const std::system_error& error) {
        throw IoError("Cannot listen on port " + std::to_string(port) + ": " + error.what());
    }
}

SocketServer::~SocketServer() = default;

int SocketServer::Port() const {
    return _loop->Port();
}

void SocketServer::Broadcast(const JsonValue& envelope) {
    _loop->ForEachConnection([&](Connection& connection) { connection.Send(envelope); });
}

void SocketServer::CloseConnections() {
    _loop->ForEachConnection([](Connection& connection) { connection.Close(); });
}

void SocketServer::SendDueAnswers() {
    _loop->ForEachConnection([](Connection& connection) { connection.SendDueAnswers(); });
}

}  // namespace karvex::backend
