/*
 * Takes a request from arrival to answer: Admit logs it and picks its Reply, then Serve or
 * ServeWeb, given that same Reply, returns the scripted answer or runs the route on the world.
 * ServeLater runs work that a route put off. One mutex guards the world, the matches, the scripts,
 * the log and the count of owed requests. Admit raises that count, Served lowers it, and Requests
 * waits for it to reach zero before copying from the log.
 */
#include "backend/services.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <utility>

#include "base/log.h"
#include "base/strings.h"

namespace karvex::backend {
namespace {

constexpr std::size_t MaxLoggedRequests = 2000;

/// Runs its step when it goes, however the scope it guards is left.
template <typename Step>
class OnLeaving {
public:
    explicit OnLeaving(Step step) : _step(std::move(step)) {}
    OnLeaving(const OnLeaving&) = delete;
    OnLeaving& operator=(const OnLeaving&) = delete;
    ~OnLeaving() { _step(); }

private:
    Step _step;
};

/// Runs the route, and answers its error if it has one.
std::optional<JsonValue> Attempt(const Request& request, FunctionRef<void()> route) {
    try {
        route();
        return std::nullopt;
    } catch (const Refusal& refusal) {
        JsonValue error = JsonValue::Object({{"code", refusal.Code()}, {"msg", refusal.what()}});
        if (!refusal.Metadata().IsNull()) error.Set("metadata", refusal.Metadata());
        return error;
    } catch (const std::exception& exception) {
        Log::Exception(exception, request.route);
        return JsonValue::Object({{"code", "KVX-500"}, {"msg", exception.what()}});
    }
}

/// Whether the request runs as soon as it is admitted: neither held back, nor dropped, nor met by a hang-up.
bool IsServedAtOnce(const Reply& reply) {
    // Admit and Served both ask this, so a reply must reach Served unchanged or the owed count
    // drifts. A reply delayed by 5 seconds is counted at neither end.
    return reply.kind != Reply::Kind::Drop && reply.kind != Reply::Kind::Disconnect && reply.delaySeconds <= 0;
}

/// How long a reader of the log waits for the servers' threads at most: a route never takes more than a moment, so
/// this is only reached if a thread has died mid-request.
constexpr std::chrono::seconds MaxServingWait{30};

int StatusOf(const JsonValue& error) {
    // "KVX-404" gives 404. "KVX-200" is outside the range of errors, and a code without a number
    // reads as 0, so both give 400.
    const int status = std::atoi(ReplaceAll(error["code"].AsString(), "KVX-", "").c_str());
    return status >= 400 && status <= 599 ? status : 400;
}

}  // namespace

Reply Services::Admit(const Request& request) {
    const std::scoped_lock lock(_mutex);
    if (_requests.size() == MaxLoggedRequests) _requests.pop_front();
    _requests.push_back(request);

    Reply reply;
    if (const auto script = _scripts.find(request.route); script != _scripts.end()) {
        // Copied before the count falls, as the erase destroys the entry. With times at 2, two
        // requests get the script and the third the usual work; a count of 0 still serves one.
        reply = script->second;
        if (--script->second.times <= 0) _scripts.erase(script);
    }
    // Under the same lock as the log entry, so that Requests cannot see one without the other.
    if (IsServedAtOnce(reply)) ++_owed;
    return reply;
}

void Services::Served(const Reply& reply) {
    if (!IsServedAtOnce(reply)) return;
    {
        const std::scoped_lock lock(_mutex);
        --_owed;
    }
    _served.notify_all();
}

Services::Answer Services::Serve(const Request& request, const Reply& reply, Session& session, Endpoint endpoint,
                                 Outbox& outbox) {
    // Declared first so that it runs last, on a return or a throw: Served takes the mutex, which
    // WithWorld must have released by then.
    const OnLeaving paid([&] { Served(reply); });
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
    const OnLeaving paid([&] { Served(reply); });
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
    // The mutex is not recursive: an action that calls a locking method of Services, such as Now
    // or Script, would deadlock.
    const std::scoped_lock lock(_mutex);
    _world.Change(action);
}

void Services::WithMatches(FunctionRef<void(Matches&)> action) {
    const std::scoped_lock lock(_mutex);
    action(_matches);
}

std::vector<Request> Services::Requests(std::string_view routePart) const {
    std::unique_lock lock(_mutex);
    // The wait gives up the mutex while it sleeps, which lets Serve and Served go on. After the
    // time limit the log is read as it stands.
    _served.wait_for(lock, MaxServingWait, [this] { return _owed <= 0; });
    std::vector<Request> matching;
    for (const Request& request : _requests) {
        if (Contains(request.route, routePart)) matching.push_back(request);
    }
    return matching;
}

void Services::ForgetRequests() {
    const std::scoped_lock lock(_mutex);
    // The owed count stays, since requests still being served will lower it.
    _requests.clear();
}

}  // namespace karvex::backend
