#include "backend/backend.h"

#include <fmt/core.h>

#include "backend/http_server.h"
#include "backend/services.h"
#include "backend/socket_server.h"

namespace karvex::backend {

Backend::Backend(Options options)
    : _services(std::make_unique<Services>(options)),
      _socketServer(std::make_unique<SocketServer>(*_services, options.socketPort)) {
    for (const Host host : EnumValues<Host>()) {
        const std::string address = fmt::format("127.0.0.{}", static_cast<int>(host) + 1);
        _httpServers.push_back(std::make_unique<HttpServer>(*_services, address, options.httpPort));
    }
}

Backend::~Backend() = default;

std::string Backend::SocketAddress() const {
    return fmt::format("127.0.0.1:{}", _socketServer->Port());
}

std::string Backend::Url(Host host) const {
    return _httpServers[static_cast<std::size_t>(host)]->Url();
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
    _socketServer->SendDueAnswers();
}

void Backend::Push(const std::string& route, const JsonValue& body) {
    _socketServer->Broadcast(JsonValue::Object({{"type", "push"}, {"route", route}, {"body", body}}));
}

void Backend::Kick() {
    _socketServer->Broadcast(JsonValue::Object({{"type", "kick"}}));
    DropConnections();
}

void Backend::DropConnections() {
    _socketServer->CloseConnections();
}

void Backend::SetReachable(bool reachable) {
    _services->isReachable = reachable;
    if (!reachable) DropConnections();
}

void Backend::WithWorld(FunctionRef<void(World&)> action) {
    _services->WithWorld(action);
}

std::vector<Request> Backend::Requests(std::string_view routePart) const {
    return _services->Requests(routePart);
}

}  // namespace karvex::backend
