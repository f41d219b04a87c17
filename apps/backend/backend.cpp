/*
 * Wires a set of loopback servers around one shared Services object and forwards calls to it or to
 * them. State that routes read or change is reached through Services, while pushes, kicks and
 * dropped connections go through the socket server. Construction runs in a fixed order: the
 * services, the sockets whose ports give the match address, the web servers, the time server, then
 * the chat, which needs a web address.
 */
#include "backend/backend.h"

#include <fmt/core.h>

#include "backend/http_server.h"
#include "backend/services.h"
#include "backend/socket_server.h"
#include "backend/time_server.h"

namespace karvex::backend {

Backend::Backend(Options options)
    : _services(std::make_unique<Services>(options)),
      _socketServer(std::make_unique<SocketServer>(*_services, options.socketPort, options.matchPort, !options.clock)) {
    const std::string matchAddress = MatchAddress();
    _services->WithMatches([&](Matches& matches) { matches.SetAddress(matchAddress); });
    for (const Host host : EnumValues<Host>()) {
        const std::string address = fmt::format("127.0.0.{}", static_cast<int>(host) + 1);
        _httpServers.push_back(std::make_unique<HttpServer>(*_services, address, options.httpPort, !options.clock));
    }
    _timeServer = std::make_unique<TimeServer>(*_services, options.ntpPort);
    std::string historyUrl = Url();
    historyUrl.pop_back();
    _services->WithWorld([&](World& world) { world.chat.Start(options.chatBroker, historyUrl); });
}

// Defined here because the header only declares the server types, and unique_ptr needs them
// complete to delete them. Members go in reverse order, so the servers end before the services
// they refer to.
Backend::~Backend() = default;

std::string Backend::SocketAddress() const {
    return fmt::format("127.0.0.1:{}", _socketServer->Port(Endpoint::Game));
}

std::string Backend::MatchAddress() const {
    return fmt::format("127.0.0.1:{}", _socketServer->Port(Endpoint::Match));
}

std::string Backend::Url(Host host) const {
    return _httpServers[static_cast<std::size_t>(host)]->Url();
}

int Backend::NtpPort() const {
    return _timeServer->Port();
}

void Backend::Script(const std::string& route, Reply reply) {
    _services->Script(route, std::move(reply));
}

void Backend::ForgetRequests() {
    _services->ForgetRequests();
}

void Backend::ClearScripts() {
    _services->ClearScripts();
}

void Backend::Update() {
    _socketServer->RunDueWork();
    for (const auto& server : _httpServers) server->RunDueWork();
}

void Backend::Push(const std::string& route, const JsonValue& body) {
    _socketServer->Push(Endpoint::Game, {Outbox::To::Everyone, {}, route, body});
}

void Backend::PushTo(const std::string& userId, const std::string& route, const JsonValue& body) {
    if (userId.empty()) throw ArgumentError("a push to a player needs its user id");
    _socketServer->Push(Endpoint::Game, {Outbox::To::Player, userId, route, body});
}

void Backend::PushToMatch(const std::string& matchId, const std::string& route, const JsonValue& body) {
    if (matchId.empty()) throw ArgumentError("a push to a match needs its id");
    _socketServer->Push(Endpoint::Match, {Outbox::To::Match, matchId, route, body});
}

void Backend::Kick() {
    _socketServer->Kick();
}

void Backend::DropConnections() {
    _socketServer->CloseConnections();
}

void Backend::SetReachable(bool reachable) {
    // The flag changes before the connections drop, so a web request served from here on gets its
    // 503. Going back to reachable only changes the flag.
    _services->isReachable = reachable;
    if (!reachable) DropConnections();
}

void Backend::WithWorld(FunctionRef<void(World&)> action) {
    _services->WithWorld(action);
}

void Backend::WithMatches(FunctionRef<void(Matches&)> action) {
    _services->WithMatches(action);
}

JsonValue Backend::ActAs(const std::string& userId, const std::string& route, const JsonValue& body) {
    const Request request{route, body};
    // The session is new for each call, so nothing a route leaves in it carries over to the next.
    Session session{userId, {}};
    Outbox outbox;
    const Services::Answer answer =
        _services->Serve(request, _services->Admit(request), session, Endpoint::Game, outbox);
    _socketServer->Deliver(outbox, session);
    return answer.body;
}

JsonValue Backend::RunScript(const JsonValue& commands) {
    JsonValue results = JsonValue::Array();
    // Results stay in step with the commands: the third result belongs to the third command.
    for (const JsonValue& command : commands.Items()) results.Append(RunCommand(*this, command));
    return results;
}

std::vector<Request> Backend::Requests(std::string_view routePart) const {
    return _services->Requests(routePart);
}

}  // namespace karvex::backend
