/*
 * Holds requests until they are answered: queued ones leave one at a time from the head,
 * independent ones leave without waiting for others. Each is sent with a completion that updates
 * these containers before the caller hears the outcome. An answer pops the head and sends the
 * next, while a failure goes to the error handler, which may advance the queue, empty it or leave
 * the head in place. Requests added while disconnected are just stored, and go out through
 * ResumeRequests or, for those behind the head, as the queue advances.
 */
#include "framework/platform/metagame/request_queue.h"

#include <regex>

#include "base/guard.h"

namespace karvex::platform::metagame {

// A request that opted out of error handling, or was cancelled, counts as finished and the next
// one is sent. For the others the queue does not advance, and the abort callback is dispatched.
void MetagameQueueServerErrorHandler::HandleQueuedRequestFailed(IMetagameRequest& request, const MetagameError& error) {
    if (!request.ShouldHandleError()) return _queue.FinishQueuedRequest();
    if (IsCriticalError(error)) {
        Log::Warning("<MetagameRequestHandler> Invalid queued request {0} in context. Invoking abort callback.",
                     request.ToString());
        // The request survives this, because the completion made in ExecuteQueued holds a
        // reference; the dispatched abort then takes its own.
        _queue.ResetQueue();
    }
    // After an error that is not critical the request stays at the head, to be sent again after reconnecting.
    core::MainQueueDispatcher::Dispatch(
        Guard(this, [this, failed = request.shared_from_this(), error] { _abortCallback(*failed, error); }));
}

// Looks at the last three digits of the code: "X-404" is critical, "X-100" is so only with a
// message, and "GZK-LIB-INT", having no digits at its end, is critical at once. Three matched
// digits always fit an int, so the conversion cannot fail.
bool MetagameQueueServerErrorHandler::IsCriticalError(const MetagameError& error) {
    static const std::regex status("[0-9]{3}$");
    const std::string code = error.Code();
    std::smatch match;
    if (!std::regex_search(code, match, status)) return true;
    const int number = std::stoi(match.str());
    return number >= 400 || !error.Message().empty();
}

MetagameRequestHandler::MetagameRequestHandler(IMetagameClient& client, MetagameRequestFactory& factory)
    : _client(client), _factory(factory) {
    // Null installs the default handler, so `_errorHandler` is set from the start and can be used
    // unchecked.
    SetQueueServerErrorHandler(nullptr);
}

MetagameRequestHandler::~MetagameRequestHandler() = default;

// The default handler keeps references to this queue and to the client, and disconnects on every
// abort.
void MetagameRequestHandler::SetQueueServerErrorHandler(std::shared_ptr<IQueueServerErrorHandler> handler) {
    if (!handler) {
        handler = std::make_shared<MetagameQueueServerErrorHandler>(
            *this, [&client = _client](IMetagameRequest&, const MetagameError&) { client.ForceDisconnect(); });
    }
    _errorHandler = std::move(handler);
}

// Cancelling does not remove the request: it keeps its place, and its completion still cleans up
// after it. One factory numbers both kinds, so an identifier matches at most one request.
void MetagameRequestHandler::CancelRequest(int identifier) {
    if (const auto found = _independentRequests.find(identifier); found != _independentRequests.end()) {
        found->second->Cancel();
        return Log::Info("MetagameRequestHandler canceled independent request: {0}.", found->second->ToString());
    }
    for (const RequestPtr& request : _requestQueue) {
        if (request->Identifier() != identifier) continue;
        request->Cancel();
        return Log::Info("MetagameRequestHandler canceled queued request: {0}.", request->ToString());
    }
    Log::Warning("MetagameRequestHandler attempted to cancel request with identifier '{0}' but it wasn't found.",
                 identifier);
}

// Drops the references without telling any caller. A request that is already out keeps what it
// needs to deliver its answer.
void MetagameRequestHandler::ClearAllRequests() {
    _requestQueue.clear();
    _independentRequests.clear();
}

void MetagameRequestHandler::ResumeRequests() {
    if (!_requestQueue.empty()) ExecuteQueued(_requestQueue.front());
    // A copy, because a request that cannot leave completes inside Execute and erases itself from
    // the map during the loop. The map's order sends them by rising identifier.
    const std::map<int, RequestPtr> independent = _independentRequests;
    for (const auto& [identifier, request] : independent) ExecuteIndependent(request);
}

void MetagameRequestHandler::FinishQueuedRequest() {
    if (_requestQueue.empty()) return;
    // Keeps the request alive past the pop, for the log line below.
    const RequestPtr finished = _requestQueue.front();
    _requestQueue.pop_front();
    Log::Debug(
        "<MetagameRequestHandler> Received queued request response {0}. Clean corresponding request. Queue size: {1}.",
        finished->ToString(), _requestQueue.size());
    // Sent only after the pop. With 4 and 5 queued, the answer to 4 makes 5 the head, and 5 is
    // what leaves.
    TriggerNextQueuedRequest();
}

// Independent requests are untouched. An answer still due for the old head is ignored, as it no
// longer matches the front.
void MetagameRequestHandler::ResetQueue() {
    _requestQueue.clear();
}

void MetagameRequestHandler::AddRequestToQueue(RequestPtr request) {
    // Read before the push. If others were waiting, the head is out or awaits a resume, and its
    // completion will lead to this one; sending now would put two in flight.
    const bool wasEmpty = _requestQueue.empty();
    _requestQueue.push_back(std::move(request));
    Log::Debug("<MetagameRequestHandler> Add new request on route {0}. Queue size: {1}.", _requestQueue.back()->Route(),
               _requestQueue.size());
    if (wasEmpty && _client.IsConnected()) TriggerNextQueuedRequest();
}

void MetagameRequestHandler::TriggerNextQueuedRequest() {
    if (_requestQueue.empty()) return;
    Log::Debug("<MetagameRequestHandler> Triggered new request.");
    ExecuteQueued(_requestQueue.front());
}

void MetagameRequestHandler::ExecuteQueued(const RequestPtr& request) {
    Log::Debug("<MetagameRequestHandler> Requesting {0}", request->ToString());
    request->Execute(_client, Guard(this, [this, request](const std::optional<MetagameError>& error) {
                         // A request that is no longer the head was dropped from the queue while it was out.
                         if (_requestQueue.empty() || _requestQueue.front() != request) return;
                         if (!error) return FinishQueuedRequest();
                         _errorHandler->HandleQueuedRequestFailed(*request, *error);
                     }));
}

void MetagameRequestHandler::StartIndependentRequest(RequestPtr request) {
    const int identifier = request->Identifier();
    // Stored before it is sent: the completion may run within Execute, and its erase must find the
    // entry.
    _independentRequests[identifier] = request;
    Log::Debug("<MetagameRequestHandler> Start new request {0}. List size: {1}.", request->ToString(),
               _independentRequests.size());
    if (_client.IsConnected()) ExecuteIndependent(request);
}

// A failure is only logged here, and affects neither the queue nor the connection; the request
// itself passes the error to its caller.
void MetagameRequestHandler::ExecuteIndependent(const RequestPtr& request) {
    Log::Debug("<MetagameRequestHandler> Requesting {0}", request->ToString());
    request->Execute(
        _client, Guard(this, [this, request](const std::optional<MetagameError>& error) {
            if (error) {
                Log::Warning(
                    "<MetagameRequestHandler> Request {0} failed. Error code: {1}, message: {2}. Response:\n{3}\n",
                    request->ToString(), error->Code(), error->Message(), error->MetadataText());
            }
            // Erasing by identifier does nothing if ClearAllRequests has already dropped the
            // entry.
            _independentRequests.erase(request->Identifier());
            Log::Debug(
                "<MetagameRequestHandler> Received independent request response {0}. Clean corresponding request. List "
                "size: {1}.",
                request->ToString(), _independentRequests.size());
        }));
}

}  // namespace karvex::platform::metagame
