/*
 * Sends the find-match and cancel requests and hands the pushes of a search to whoever is
 * listening. The constructor registers three push routes, and each push arrives as JSON, is turned
 * into a record and goes to the stored listener. The match-found and time-out listeners serve one
 * push and are then gone, so a new search has to set them again, while the waiting listener stays
 * until it is replaced.
 */
#include "game/pvp/matchmaking/matchmaking_handler.h"

#include "base/guard.h"
#include "game/metagame/core/critical_routes.h"

namespace karvex::pvp {

MatchmakingHandler::MatchmakingHandler(metagame::IMetagameCommunication& communication)
    : _socketHandler(&communication) {
    metagame::CriticalRoutesTable::AddCriticalActions(routesBuilder, {RouteFindMatch});
    // What each registration returns has to be kept, since `UnregisterEvents` needs it together
    // with the same route.
    _matchFoundSubscription = communication.RegisterPushListener(routesBuilder.RouteForAction(RouteMatchFound),
                                                                 Guard(this, &MatchmakingHandler::OnMatchFound));
    _timeoutSubscription = communication.RegisterPushListener(routesBuilder.RouteForAction(RouteTimeout),
                                                              Guard(this, &MatchmakingHandler::OnTimeout));
    _waitingSubscription = communication.RegisterPushListener(routesBuilder.RouteForAction(RouteWaiting),
                                                              Guard(this, &MatchmakingHandler::OnWaiting));
}

MatchmakingHandler::~MatchmakingHandler() {
    UnregisterEvents();
}

void MatchmakingHandler::UnregisterEvents() {
    // The client may be gone first when the game shuts down, and its listeners with it.
    if (!_socketHandler) return;
    // Each route goes with the subscription that its own registration returned. A push route added
    // to the constructor needs its line here too.
    _socketHandler->DeregisterPushListener(routesBuilder.RouteForAction(RouteMatchFound), _matchFoundSubscription);
    _socketHandler->DeregisterPushListener(routesBuilder.RouteForAction(RouteTimeout), _timeoutSubscription);
    _socketHandler->DeregisterPushListener(routesBuilder.RouteForAction(RouteWaiting), _waitingSubscription);
}

void MatchmakingHandler::SendJoinMatch(const JsonValue& args,
                                       std::function<void(const WaitingForMatchResponse&)> callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(RouteFindMatch), args,
                                [callback = std::move(callback)](const JsonValue& answer) {
                                    if (callback) callback(WaitingForMatchResponse::FromJson(answer));
                                });
}

void MatchmakingHandler::SendCancel(const JsonValue& args, std::function<void()> callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(RouteCancel), args,
                                [callback = std::move(callback)](const JsonValue&) {
                                    if (callback) callback();
                                });
}

void MatchmakingHandler::SetMatchmakingEventListeners(MatchFoundListener onMatchFound, TimeoutListener onTimeout,
                                                      SpecialBulletsListener onReceiveSpecialBulletsAmount,
                                                      WaitingListener onMatchWaiting) {
    // Passing an empty listener does not clear anything. After a time-out, for instance, only the
    // time-out listener is gone, and the others stay until they are replaced or used.
    if (onMatchFound) _matchFoundEvent = std::move(onMatchFound);
    if (onTimeout) _timeoutEvent = std::move(onTimeout);
    if (onReceiveSpecialBulletsAmount) _receivedSpecialBulletsAmount = std::move(onReceiveSpecialBulletsAmount);
    if (onMatchWaiting) _waitingEvent = std::move(onMatchWaiting);
}

void MatchmakingHandler::OnMatchFound(const JsonValue& push) {
    // Without a match listener the whole push is dropped, its bullets included, and the bullets
    // listener stays set.
    if (!_matchFoundEvent) return;
    // A second push of the same search finds no listener. They are cleared before they are called, not after: a
    // listener that sets the next search's listeners while it runs keeps them.
    const MatchFoundListener found = std::exchange(_matchFoundEvent, nullptr);
    // Taken out before the match listener runs as well, so these bullets reach the listener of
    // this search even if that call sets new ones.
    const SpecialBulletsListener bullets = std::exchange(_receivedSpecialBulletsAmount, nullptr);
    const AvailableSpecialBullets available = AvailableSpecialBullets::FromJson(push);
    found(MatchFoundPush(push));
    // The match listener has run by now. A push without bullets uses up this listener without
    // calling it.
    if (!available.specialBullets.empty() && bullets) bullets(available.specialBullets);
}

void MatchmakingHandler::OnTimeout(const JsonValue&) {
    // Cleared before it is called, as the match's listeners are.
    if (const TimeoutListener timeout = std::exchange(_timeoutEvent, nullptr)) timeout();
}

void MatchmakingHandler::OnWaiting(const JsonValue& push) {
    const int seconds = MatchWaiting::FromJson(push).expectedTimeout;
    // A missing or zero wait is no hint: 0 is dropped, 5 is passed on as 5.
    if (seconds < 1) return;
    // Not cleared as the others are, so one search can receive several hints.
    if (_waitingEvent) _waitingEvent(seconds);
}

}  // namespace karvex::pvp
