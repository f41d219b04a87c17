#include "backend/services.h"

#include <cstdlib>
#include <optional>

#include "base/log.h"
#include "base/strings.h"

namespace karvex::backend {
namespace {

constexpr std::size_t MaxLoggedRequests = 2000;

/// Runs the route, and answers its error if it has one.
std::optional<JsonValue> Attempt(const Request& request, FunctionRef<void()> route) {
    try {
        route();
        return std::nullopt;
    } catch (const Refusal& refusal) {
        return JsonValue::Object({{"code", refusal.Code()}, {"msg", refusal.what()}});
    } catch (const std::exception& exception) {
        Log::Exception(exception, request.route);
        return JsonValue::Object({{"code", "KVX-500"}, {"msg", exception.what()}});
    }
}

int StatusOf(const JsonValue& error) {
    const int status = std::atoi(ReplaceAll(error["code"].AsString(), "KVX-", "").c_str());
    return status >= 400 && status <= 599 ? status : 400;
}

}  // namespace

Reply Services::Admit(const Request& request) {
    const std::scoped_lock lock(_mutex);
    if (_requests.size() == MaxLoggedRequests) _requests.pop_front();
    _requests.push_back(request);

    const auto script = _scripts.find(request.route);
    if (script == _scripts.end()) return {};
    const Reply reply = script->second;
    if (--script->second.times <= 0) _scripts.erase(script);
    return reply;
}

Services::Answer Services::Serve(const Request& request, const Reply& reply, Session& session, Endpoint endpoint,
                                 Outbox& outbox) {
    if (reply.kind == Reply::Kind::Answer) return {false, Success(reply.body)};
    if (reply.kind == Reply::Kind::Refuse) return {true, reply.body};

    JsonValue answer;
    const auto error = Attempt(request, [&] {
        WithWorld([&](World& world) {
            answer = RunRoute(request.route, {world, session, request.body, _matches, outbox, endpoint});
        });
    });
    // A refused request asks nothing more of the sockets.
    if (error) outbox = {};
    return {error.has_value(), error.value_or(answer)};
}

Services::Answer Services::ServeLater(const Outbox::Later& later, Session& session, Endpoint endpoint, Outbox& outbox) {
    JsonValue answer;
    const auto error = Attempt({"later"}, [&] {
        WithWorld([&](World& world) {
            const Call call{world, session, {}, _matches, outbox, endpoint};
            if (later.answer) {
                answer = Success(later.answer(call));
            } else {
                later.work(call);
            }
        });
    });
    if (error) outbox = {};
    return {error.has_value(), error.value_or(answer)};
}

WebAnswer Services::ServeWeb(const Request& request, const Reply& reply) {
    if (reply.kind != Reply::Kind::Usual) {
        if (reply.body.IsString() || reply.body.IsNull()) return {reply.httpStatus, reply.body.ToText()};
        return WebAnswer::Json(reply.body, reply.httpStatus);
    }
    WebAnswer answer;
    const auto error =
        Attempt(request, [&] { WithWorld([&](World& world) { answer = RunWebRoute(world, request); }); });
    return error ? WebAnswer::Json(*error, StatusOf(*error)) : answer;
}

DateTime Services::Now() const {
    const std::scoped_lock lock(_mutex);
    return _world.Now();
}

void Services::Script(const std::string& route, Reply reply) {
    const std::scoped_lock lock(_mutex);
    _scripts[route] = std::move(reply);
}

void Services::ClearScripts() {
    const std::scoped_lock lock(_mutex);
    _scripts.clear();
}

void Services::WithWorld(FunctionRef<void(World&)> action) {
    const std::scoped_lock lock(_mutex);
    _world.Change(action);
}

void Services::WithMatches(FunctionRef<void(Matches&)> action) {
    const std::scoped_lock lock(_mutex);
    action(_matches);
}

std::vector<Request> Services::Requests(std::string_view routePart) const {
    const std::scoped_lock lock(_mutex);
    std::vector<Request> matching;
    for (const Request& request : _requests) {
        if (Contains(request.route, routePart)) matching.push_back(request);
    }
    return matching;
}

void Services::ForgetRequests() {
    const std::scoped_lock lock(_mutex);
    _requests.clear();
}

}  // namespace karvex::backend
