#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "backend/routes.h"
#include "base/function_ref.h"

namespace karvex::backend {

/// The world, the scripts and the log of requests, which the servers' threads share. Safe on any thread.
class Services {
public:
    struct Answer {
        bool isError = false;
        JsonValue body;
    };

    explicit Services(Options options) : _world(std::move(options)) {}

    /// Logs the request, and says how it is to be treated. A request to be served at once is owed until its Serve or
    /// ServeWeb has run.
    Reply Admit(const Request& request);
    /// Runs the route unless the reply says otherwise. The outbox gets what the route asks of the sockets besides.
    Answer Serve(const Request& request, const Reply& reply, Session& session, Endpoint endpoint, Outbox& outbox);
    /// Runs work that a route left for later; `answer` is set for the one that answers a request.
    Answer ServeLater(const Outbox::Later& later, Session& session, Endpoint endpoint, Outbox& outbox);
    WebAnswer ServeWeb(const Request& request, const Reply& reply);

    DateTime Now() const;
    void Script(const std::string& route, Reply reply);
    void ClearScripts();
    void WithWorld(FunctionRef<void(World&)> action);
    void WithMatches(FunctionRef<void(Matches&)> action);
    /// Waits until every request owed at once has been served, so that a request in the log has already changed the
    /// world; one answered later, or never, is in the log as soon as it came.
    std::vector<Request> Requests(std::string_view routePart) const;
    void ForgetRequests();

    std::atomic<bool> isReachable = true;

private:
    /// Serve and ServeWeb pay what Admit owes for a request served at once.
    void Served(const Reply& reply);

    mutable std::mutex _mutex;
    mutable std::condition_variable _served;
    int _owed = 0;
    World _world;
    Matches _matches;
    std::map<std::string, Reply> _scripts;
    std::deque<Request> _requests;
};

}  // namespace karvex::backend
