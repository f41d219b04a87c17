/*
 * Queued requests go out one at a time, each waiting for the answer to the one before, while
 * notifications leave one a frame without waiting for anything. Two routines drain the two queues,
 * and callers only add to them. Starting the routines opens the queues. Stopping them begins a
 * delay, after which whatever is still queued is failed and new requests are refused. Parallel
 * requests and push listeners bypass queues and state and go straight to the socket.
 */
#include "game/metagame/connection/scheduler.h"

#include "base/guard.h"
#include "base/log.h"
#include "framework/net/socket/request.h"
#include "game/analytics/analytics.h"
#include "game/metagame/core/critical_routes.h"
#include "game/metagame/core/metagame_analytics.h"
#include "game/metagame/core/payloads.h"

namespace karvex::metagame {
namespace {

constexpr const char* DefaultFailResponse = "DefaultFailResponse";
constexpr const char* CleanQueueResponse = "CleanQueueResponse";
constexpr const char* QueueBlockedResponse = "QueueBlockedResponse";

// Has the code and message fields of a server answer, so a handler reads a local failure the same
// way as a remote one.
JsonValue Failure(const char* message) {
    return net::JsonObjectInterfaceAdapter::FromClass(
        BasePayloadResponse{.code = net::KarvexStatusCodes::CodeUnknown, .msg = message});
}

/// Answers whether the callback ran to its end.
bool Complete(const ResponseHandler& callback, const JsonValue& answer) {
    // A missing callback counts as having run. Exceptions are caught so that, in the loops that
    // fail a whole queue, one throwing callback doesn't leave the later ones unanswered.
    return !callback || Log::Catching([&] { callback(answer); });
}

template <class Item>
Item TakeOldest(std::deque<Item>& queue) {
    // The queue must not be empty. The item is moved out first because `pop_front` destroys the
    // element it removes.
    Item oldest = std::move(queue.front());
    queue.pop_front();
    return oldest;
}

}  // namespace

// The state starts as Blocked, so a request made before the first `StartProcessQueueRoutine` is
// answered with "QueueBlockedResponse" rather than kept.
MetagameCommunicationScheduler::MetagameCommunicationScheduler(net::IManagedSocketHandler& socketHandler,
                                                               core::IRoutineHelper& routineHelper)
    : _defaultFailResponse(Failure(DefaultFailResponse)),
      _cleanQueueResponse(Failure(CleanQueueResponse)),
      _queueBlockedResponse(Failure(QueueBlockedResponse)),
      _socketHandler(socketHandler),
      _routineHelper(&routineHelper) {}

// The routines work on this object's queues, so none may go on running once it is gone.
MetagameCommunicationScheduler::~MetagameCommunicationScheduler() {
    Stop(_requestQueueRoutine);
    Stop(_notifyQueueRoutine);
    Stop(_blockQueueRoutine);
}

void MetagameCommunicationScheduler::Stop(RoutineHandle& routine) {
    if (_routineHelper) {
        _routineHelper->StopRoutine(routine);
    } else {
        routine.Stop();
    }
}

void MetagameCommunicationScheduler::SendRequest(const std::string& route, const JsonValue& payload,
                                                 ResponseHandler callback) {
    // During BlockDelay requests are still accepted, since a reconnection within the delay will
    // send them. Once blocked, the callback runs before this call returns.
    if (_queueState != QueueState::Blocked) {
        _requestQueue.push_back({route, payload, std::move(callback)});
    } else if (callback) {
        callback(_queueBlockedResponse);
    }
}

void MetagameCommunicationScheduler::SendRequestParallel(const std::string& route, const JsonValue& payload,
                                                         ResponseHandler callback) {
    // An answer that arrives once the client is gone, as the application ends, is dropped: the handlers that asked
    // are being destroyed with it.
    _socketHandler.SendRequest(route, payload, callback ? Guard(this, std::move(callback)) : ResponseHandler());
}

Subscription MetagameCommunicationScheduler::RegisterPushListener(const std::string& route, ResponseHandler callback) {
    return _socketHandler.RegisterPushListener(route, std::move(callback));
}

void MetagameCommunicationScheduler::DeregisterPushListener(const std::string& route, Subscription listener) {
    _socketHandler.DeregisterPushListener(route, listener);
}

void MetagameCommunicationScheduler::SendNotify(const std::string& route, const JsonValue& payload) {
    // Outside Processing a notification is dropped without a word to the caller. Those queued
    // before a loss stay, and go out if the queues restart before the delay ends.
    if (_queueState == QueueState::Processing) _notifyQueue.push_back({route, payload});
}

void MetagameCommunicationScheduler::StartProcessQueueRoutine() {
    // The pending block is cancelled and the old routines are stopped before new ones start, so a
    // repeated call never leaves two loops draining one queue.
    Stop(_blockQueueRoutine);
    Stop(_requestQueueRoutine);
    _requestQueueRoutine = _routineHelper->StartRoutine(ProcessRequestQueue());
    Stop(_notifyQueueRoutine);
    _notifyQueueRoutine = _routineHelper->StartRoutine(ProcessNotifyQueue());
    _queueState = QueueState::Processing;
}

void MetagameCommunicationScheduler::StopProcessingQueueRoutine() {
    Stop(_requestQueueRoutine);
    Stop(_notifyQueueRoutine);
    // Only a loss while Processing starts the delay. If this is called at 0 s and again at 3 s,
    // the second call returns here and the queue is still failed at 5 s, not 8 s.
    if (_queueState != QueueState::Processing || !_routineHelper) return;
    Stop(_blockQueueRoutine);
    _queueState = QueueState::BlockDelay;
    _blockQueueRoutine = _routineHelper->StartRoutine(BlockQueueRoutine());
}

void MetagameCommunicationScheduler::ClearRequestQueue() {
    // What the callbacks queue meanwhile is left alone, or one that retries at once would never let this end.
    for (const auto& request : std::exchange(_requestQueue, {})) Complete(request.Callback, _cleanQueueResponse);
}

void MetagameCommunicationScheduler::ClearQueues() {
    ClearRequestQueue();
    _notifyQueue.clear();
}

Routine MetagameCommunicationScheduler::ProcessRequestQueue() {
    // The wait is the loop's own step, so both the `break` below and an empty queue lead to the
    // next frame before the queue is read again.
    for (;; co_await NextFrame()) {
        while (!_requestQueue.empty()) {
            const auto failed = std::make_shared<bool>(false);
            // The entry leaves the queue before it is sent, so it isn't among those failed below.
            // With A, B and C queued and A failing on a critical route, A gets its own answer, B
            // and C get "DefaultFailResponse", and a D queued by B's callback is sent from the
            // next frame on.
            co_await Send(TakeOldest(_requestQueue), failed);
            if (!*failed) continue;

            // What was queued behind a request that went wrong may depend on it. Only what is queued now is failed:
            // a callback that queues its request again at once would otherwise keep this run going for ever, and what
            // they queue goes out with the next run.
            for (const auto& request : std::exchange(_requestQueue, {}))
                Complete(request.Callback, _defaultFailResponse);
            break;
        }
    }
}

Routine MetagameCommunicationScheduler::ProcessNotifyQueue() {
    for (;; co_await NextFrame()) {
        // `continue` still passes through the wait for the next frame, so an empty queue doesn't
        // spin.
        if (_notifyQueue.empty()) continue;
        const CommunicationObject notification = TakeOldest(_notifyQueue);
        _socketHandler.SendNotify(notification.Route, notification.Payload);
    }
}

Routine MetagameCommunicationScheduler::BlockQueueRoutine() {
    co_await Seconds(_blockQueuesDelay);
    if (_queueState == QueueState::Processing) co_return;
    // Blocked is set before the queues are cleared, so a callback that sends again on its failure
    // is refused at once instead of joining a queue that nothing drains.
    _queueState = QueueState::Blocked;
    ClearQueues();
}

Routine MetagameCommunicationScheduler::Send(CommunicationObject entry, std::shared_ptr<bool> failed) {
    // The task ends when the request is completed, and awaiting it below is what keeps the queue
    // to one request at a time.
    const auto request =
        std::make_shared<net::impl::Request>(std::move(entry.Route), std::move(entry.Payload),
                                             std::make_shared<core::ActionTask<>>(), std::move(entry.Callback));
    _socketHandler.SendRequest(request->Route(), request->Param(),
                               Guard(this, [this, request, failed](const JsonValue& received) {
                                   // A null answer is replaced before use, so the callback and the
                                   // critical-route check both see a failure with a code and a
                                   // message.
                                   const JsonValue answer = received.IsNull() ? _defaultFailResponse : received;
                                   request->Complete(answer);
                                   *failed = CheckCriticalRouteError(request->Route(), answer);
                               }));
    const std::shared_ptr<core::ActionTask<>>& task = request->RequestTask();
    co_await task;
    // Here the callback didn't throw, and `failed` keeps what the critical-route check wrote.
    if (!task->IsFaulted()) co_return;
    *failed = true;
    // What the callback threw is logged here, where it is read, rather than once the task is gone.
    if (!task->IsCancelled()) Log::Catching([&] { std::rethrow_exception(task->Exception()); });
}

// True only for a failure on a critical route. Any other failure is reported to analytics and the
// queue goes on, so its caller alone has to deal with it.
bool MetagameCommunicationScheduler::CheckCriticalRouteError(const std::string& route, const JsonValue& answer) {
    const std::string code = MetagameUtils::ExtractResponseCode(answer);
    if (net::KarvexStatusCodes::IsSuccess(code)) return false;

    const std::string message = MetagameUtils::ExtractResponseMessage(answer);
    if (!CriticalRoutesTable::IsCriticalRoute(route)) {
        analytics::Analytics::MetagameAnalytics().RouteFailed(route, code, message);
        return false;
    }
    analytics::Analytics::MetagameAnalytics().CriticalRouteFailed(route, code, message);
    // Subscribers run inside the answer's callback, before the flag that makes the request loop
    // fail the rest of the queue is set.
    CriticalRouteFail();
    return true;
}

}  // namespace karvex::metagame
