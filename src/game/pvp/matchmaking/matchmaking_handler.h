#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/json.h"
#include "base/ref.h"
#include "base/signal.h"
#include "framework/net/socket/routes.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/pvp/matchmaking/matchmaking_records.h"

namespace karvex::pvp {

/// The game server's matchmaking queue: the find-match and cancel requests, and the pushes of a search, handed to the
/// listeners of the current search. One lives for the whole run. Tracked, so that a push or an answer that comes after
/// it is gone is dropped.
class MatchmakingHandler : public Tracked {
public:
    static constexpr const char* handlerName = "matchmakingHandler";
    static constexpr const char* RouteFindMatch = "findMatch";
    static constexpr const char* RouteMatchFound = "matchFound";
    static constexpr const char* RouteCancel = "cancel";
    static constexpr const char* RouteTimeout = "timeout";
    static constexpr const char* RouteWaiting = "waiting";

    using MatchFoundListener = std::function<void(const MatchFoundPush&)>;
    using SpecialBulletsListener = std::function<void(const std::map<std::string, int>&)>;
    using TimeoutListener = std::function<void()>;
    using WaitingListener = std::function<void(int seconds)>;

    explicit MatchmakingHandler(metagame::IMetagameCommunication& communication);
    /// Unregisters its events.
    ~MatchmakingHandler() override;
    MatchmakingHandler(const MatchmakingHandler&) = delete;
    MatchmakingHandler& operator=(const MatchmakingHandler&) = delete;

    /// Queued; the answer is passed on whatever its code, so that an error reads as zeros.
    void SendJoinMatch(const JsonValue& args, std::function<void(const WaitingForMatchResponse&)> callback);
    /// Queued; the callback runs whatever the answer holds.
    void SendCancel(const JsonValue& args, std::function<void()> callback);
    /// Each listener given replaces the current one; an empty one keeps it.
    void SetMatchmakingEventListeners(MatchFoundListener onMatchFound, TimeoutListener onTimeout,
                                      SpecialBulletsListener onReceiveSpecialBulletsAmount,
                                      WaitingListener onMatchWaiting);

private:
    /// Deregisters the three push listeners, the same ones as registered, while the communication is still there.
    void UnregisterEvents();
    void OnMatchFound(const JsonValue& push);
    void OnTimeout(const JsonValue& push);
    void OnWaiting(const JsonValue& push);

    Ref<metagame::IMetagameCommunication> _socketHandler;
    static constexpr net::RouteBuilder routesBuilder{metagame::ServerNames::Metagame, handlerName};
    /// What the three push registrations returned, which deregistering them takes.
    Subscription _matchFoundSubscription;
    Subscription _timeoutSubscription;
    Subscription _waitingSubscription;
    MatchFoundListener _matchFoundEvent;
    SpecialBulletsListener _receivedSpecialBulletsAmount;
    TimeoutListener _timeoutEvent;
    WaitingListener _waitingEvent;
};

}  // namespace karvex::pvp
