#pragma once

#include <deque>
#include <memory>
#include <string>

#include "framework/core/tasks/routine_helper.h"
#include "framework/net/socket/socket_handler.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::metagame {

/// One entry of the request or the notification queue; a notification has no callback.
struct CommunicationObject {
    std::string Route;
    JsonValue Payload;
    ResponseHandler Callback;
};

/// Whether the scheduler's queues are being sent (online), held for a short while after a loss, or refused (offline).
enum class QueueState { Processing = 0, BlockDelay = 1, Blocked = 2 };

/// Sends queued requests one at a time and notifications one a frame. When the socket is lost it holds requests for a
/// few seconds, then answers them itself, so that no caller waits for ever.
class MetagameCommunicationScheduler : public Tracked {
public:
    MetagameCommunicationScheduler(net::IManagedSocketHandler& socketHandler, core::IRoutineHelper& routineHelper);
    ~MetagameCommunicationScheduler() override;

    /// A queued request failed on a critical route; its own callback has already run.
    Signal<> CriticalRouteFail;

    void SendRequest(const std::string& route, const JsonValue& payload, ResponseHandler callback);
    /// Straight to the socket whatever the state: no fixed answers and no critical-route check.
    void SendRequestParallel(const std::string& route, const JsonValue& payload, ResponseHandler callback);
    void SendNotify(const std::string& route, const JsonValue& payload);
    Subscription RegisterPushListener(const std::string& route, ResponseHandler callback);
    void DeregisterPushListener(const std::string& route, Subscription listener);

    void StartProcessQueueRoutine();
    void StopProcessingQueueRoutine();
    /// Fails every queued request, oldest first, with "CleanQueueResponse".
    void ClearRequestQueue();
    /// That, and drops the notifications.
    void ClearQueues();

private:
    Routine ProcessRequestQueue();
    Routine ProcessNotifyQueue();
    Routine BlockQueueRoutine();
    /// Sends the oldest queued request and answers whether it failed: its callback threw, or its route is critical.
    Routine Send(CommunicationObject entry, std::shared_ptr<bool> failed);
    /// The handle alone is stopped once the helper is gone with the application.
    void Stop(RoutineHandle& routine);
    bool CheckCriticalRouteError(const std::string& route, const JsonValue& answer);

    /// How long after a loss the queued requests wait for a reconnection before they are failed.
    static constexpr float _blockQueuesDelay = 5.0F;
    /// Built once; every caller that gets one of them is handed the same answer.
    const JsonValue _defaultFailResponse;
    const JsonValue _cleanQueueResponse;
    const JsonValue _queueBlockedResponse;
    net::IManagedSocketHandler& _socketHandler;
    Ref<core::IRoutineHelper> _routineHelper;
    std::deque<CommunicationObject> _requestQueue;
    std::deque<CommunicationObject> _notifyQueue;
    RoutineHandle _requestQueueRoutine;
    RoutineHandle _notifyQueueRoutine;
    RoutineHandle _blockQueueRoutine;
    QueueState _queueState = QueueState::Blocked;
};

}  // namespace karvex::metagame
