#include "backend/http_server.h"

#include <fmt/core.h>
#include <httplib.h>

#include <future>
#include <list>
#include <optional>
#include <utility>

#include "backend/services.h"
#include "base/loopback_traffic.h"
#include "base/strings.h"

namespace karvex::backend {
namespace {

constexpr std::size_t MaxBodyBytes = std::size_t{16} << 20;
constexpr std::chrono::milliseconds PollInterval{1};

/// A thread for each connection, so that a request that is being held back holds up no other.
class ThreadPerConnection : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> serve) override {
        _running.remove_if(
            [](const auto& task) { return task.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        _running.push_back(std::async(std::launch::async, std::move(serve)));
    }
    void shutdown() override { _running.clear(); }

private:
    std::list<std::future<void>> _running;
};

void AddText(JsonValue& object, const std::string& name, const std::string& value) {
    object.Set(name, object.Contains(name) ? object[name].AsString() + "," + value : value);
}

/// The request of a client on the loopback address, counted for a client of this process that waits until it has been
/// acted on and its answer has come (one request a connection): it is taken once it has been answered, or once it is
/// to go unanswered or to be answered only later on the stand-in's clock, and the answer counts as sent as it is
/// handed back.
class CountedRequest {
public:
    explicit CountedRequest(const httplib::Request& incoming) {
        if (incoming.remote_addr != "127.0.0.1" && incoming.remote_addr != "::1") return;
        if (incoming.remote_port <= 0 || incoming.local_port <= 0) return;
        _link = loopback_traffic::Link{static_cast<std::uint16_t>(incoming.remote_port),
                                       static_cast<std::uint16_t>(incoming.local_port)};
        loopback_traffic::Open(*_link, loopback_traffic::End::Server);
    }
    ~CountedRequest() {
        if (_link) loopback_traffic::Close(*_link, loopback_traffic::End::Server);
    }
    CountedRequest(const CountedRequest&) = delete;
    CountedRequest& operator=(const CountedRequest&) = delete;

    void Taken() {
        if (_link && !std::exchange(_isTaken, true)) loopback_traffic::Taken(*_link, loopback_traffic::End::Server, 1);
    }
    /// A held answer is owed from the moment it is let go, before the thread that serves it has made it.
    void Owe() {
        if (_link && !std::exchange(_isOwed, true)) loopback_traffic::Sent(*_link, loopback_traffic::End::Server, 1);
    }
    // The answer is counted before the request is taken, as the socket server counts its answers: the other way
    // round, a client waiting in between would find nothing owed on the connection and give up on it.
    void Answered() {
        Owe();
        Taken();
    }

private:
    std::optional<loopback_traffic::Link> _link;
    bool _isTaken = false;
    bool _isOwed = false;
};

Request ReadRequest(const httplib::Request& incoming) {
    Request request{incoming.method + " " + incoming.path, JsonValue::TryParse(incoming.body).value_or(incoming.body)};
    for (const auto& [name, value] : incoming.params) AddText(request.query, name, value);
    for (const auto& [name, value] : incoming.headers) AddText(request.headers, ToLower(name), value);
    return request;
}

}  // namespace

HttpServer::HttpServer(Services& services, const std::string& address, int port, bool isSelfTimed)
    : _services(services), _isSelfTimed(isSelfTimed), _server(std::make_unique<httplib::Server>()) {
    const auto serve = std::bind_front(&HttpServer::Serve, this);
    _server->Get(".*", serve).Post(".*", httplib::Server::Handler(serve)).Put(".*", httplib::Server::Handler(serve));
    _server->Delete(".*", httplib::Server::Handler(serve));
    _server->new_task_queue = [] { return new ThreadPerConnection(); };
    _server->set_keep_alive_max_count(1).set_payload_max_length(MaxBodyBytes).set_tcp_nodelay(true);
    // The library's default would let two stand-ins share a port.
    _server->set_socket_options([](int socket) {
        const int enabled = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &enabled, sizeof enabled);
    });

    const int boundPort = port == 0                              ? _server->bind_to_any_port(address)
                          : _server->bind_to_port(address, port) ? port
                                                                 : -1;
    if (boundPort < 0) throw IoError(fmt::format("Cannot listen on {}:{}", address, port));
    _url = fmt::format("http://{}:{}/", address, boundPort);
    _port = boundPort;
    loopback_traffic::Listen(static_cast<std::uint16_t>(_port));
    _listener = std::jthread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::yield();  // or stopping it would have no effect
}

HttpServer::~HttpServer() {
    loopback_traffic::StopListening(static_cast<std::uint16_t>(_port));
    {
        const std::scoped_lock lock(_heldMutex);
        _isStopping = true;
    }
    _heldChanged.notify_all();
    _server->stop();
}

void HttpServer::RunDueWork() {
    const DateTime now = _services.Now();
    {
        const std::scoped_lock lock(_heldMutex);
        for (Held* held : _held) {
            if (held->isLetGo || !held->due || now < *held->due) continue;
            held->isLetGo = true;
            held->owe();
        }
    }
    _heldChanged.notify_all();
}

void HttpServer::Serve(const httplib::Request& incoming, httplib::Response& response) {
    CountedRequest counted(incoming);
    response.status = 503;
    if (!_services.isReachable) return counted.Answered();
    const Request request = ReadRequest(incoming);
    const Reply reply = _services.Admit(request);
    // An answer held back until the clock has moved on, or one that never comes, is settled now: the host moves the
    // clock only once nothing is owed.
    if (reply.kind == Reply::Kind::Drop || reply.delaySeconds > 0) counted.Taken();
    if (!WaitUntilDue(reply, [&counted] { counted.Owe(); })) return;

    const WebAnswer answer = _services.ServeWeb(request, reply);
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
    counted.Answered();
}

bool HttpServer::WaitUntilDue(const Reply& reply, std::function<void()> owe) {
    const bool isNever = reply.kind == Reply::Kind::Drop;
    if (!isNever && reply.delaySeconds <= 0) return true;
    const DateTime due = _services.Now().AddSeconds(reply.delaySeconds);
    if (_isSelfTimed) {
        while (isNever || _services.Now() < due) {
            if (_isStopping) return false;
            std::this_thread::sleep_for(PollInterval);
        }
        return true;
    }
    // On the host's clock the answer waits for the host to let it go: were this thread to watch the clock itself, the
    // answer would come in whichever frame the thread was quick enough for, and not always in the same one.
    Held held{.due = isNever ? std::nullopt : std::optional(due), .owe = std::move(owe)};
    std::unique_lock lock(_heldMutex);
    _held.push_back(&held);
    _heldChanged.wait(lock, [&] { return held.isLetGo || _isStopping; });
    std::erase(_held, &held);
    return held.isLetGo;
}

}  // namespace karvex::backend
