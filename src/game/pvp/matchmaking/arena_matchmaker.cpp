/*
 * Runs the search for a match as a state machine driven by DoUpdate. JoinQueue sets the handlers
 * and starts the machine; entering Running sends the join request, and the answer sets the
 * deadline and moves on to WaitingForMatch. A found match, a cancellation or a timeout ends the
 * wait. Transitions are queued and take effect when the machine is updated, whereas the
 * matchmaker's own events are raised straight away, so a listener may still see the previous
 * state. The respawn cost and currency multiplier of the last answer are kept outside the
 * instance.
 */
#include "game/pvp/matchmaking/arena_matchmaker.h"

#include <cmath>

#include "base/guard.h"
#include "base/log.h"
#include "engine/scene/global.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/pvp/matchmaking/matchmaking_handler.h"

namespace karvex::pvp {

namespace {

struct LastWaitingAnswer {
    int respawnCost = 0;
    float currencyMultiplier = 0;
};

Global<LastWaitingAnswer> lastWaitingAnswer;

}  // namespace

void MatchMakingStateMachine::Transition(MatchmakingState state) {
    const std::lock_guard lock(_syncLock);
    // A state numbered 2 or above is dropped without notice while the machine is in NotRunning.
    // The test looks at the current state, not at transitions still waiting in the queue.
    if (static_cast<int>(state) < 2 || _currentState != MatchmakingState::NotRunning)
        _pendingTransitions.push_back(state);
}

void MatchMakingStateMachine::DoUpdate() {
    while (!_pendingTransitions.empty()) {
        const MatchmakingState state = _pendingTransitions.front();
        // Taken off the queue, and made the current state, before its handlers run. A handler thus
        // sees the state it was called for, and a transition it asks for is handled by this same
        // loop.
        _pendingTransitions.pop_front();
        _currentState = state;
        const auto handlers = _handlers.find(state);
        if (handlers == _handlers.end()) continue;
        // A callback may register or clear handlers; run those that were there when the state was entered.
        const std::vector<Handler> toRun = handlers->second;
        for (const Handler& handler : toRun) handler();
    }
}

void MatchMakingStateMachine::AddHandler(MatchmakingState state, Handler handler) {
    _handlers[state].push_back(std::move(handler));
}

int ArenaMatchmaker::RespawnCost() {
    return lastWaitingAnswer->respawnCost;
}
void ArenaMatchmaker::SetRespawnCost(int cost) {
    lastWaitingAnswer->respawnCost = cost;
}
float ArenaMatchmaker::CurrencyMultiplier() {
    return lastWaitingAnswer->currencyMultiplier;
}
void ArenaMatchmaker::SetCurrencyMultiplier(float multiplier) {
    lastWaitingAnswer->currencyMultiplier = multiplier;
}

void Logr::D(std::string_view message) {
    Log::Debug("[LOG - {}] {}", core::DeviceUtcNow().ToString("yyyy-MM-dd HH:mm:ss"), message);
}

ArenaMatchmaker::ArenaMatchmaker(MatchmakingHandler& handler) : _handler(&handler) {}

MatchMakingStateMachine& ArenaMatchmaker::StateMachine() {
    // Made on first use, so callers can rely on the reference without a check.
    if (!_stateMachine) _stateMachine = std::make_unique<MatchMakingStateMachine>();
    return *_stateMachine;
}

void ArenaMatchmaker::JoinQueue(const JsonValue& args) {
    if (StateMachine().CurrentState() != MatchmakingState::NotRunning) {
        throw InvalidStateToJoinException("Can only join matchmaking queue when in NotRunning state (" +
                                          std::string(EnumName(StateMachine().CurrentState())) + ").");
    }
    // Without this, each new search would add a second set of handlers and send its requests
    // twice. The handlers hold `args` by value because they may run after the caller's object is
    // gone.
    StateMachine().RemoveAllHandlers();
    StateMachine().AddHandler(MatchmakingState::Running, Guard(this, [this, args] { StartSearch(args); }));
    StateMachine().AddHandler(MatchmakingState::Canceled, Guard(this, [this, args] {
                                  _handler->SendCancel(args, Guard(this, &ArenaMatchmaker::OnRemovedFromQueue));
                              }));
    StateMachine().AddHandler(MatchmakingState::Done, [] {});
    StateMachine().Run();
}

void ArenaMatchmaker::StartSearch(const JsonValue& args) {
    // A first deadline, set before the request goes out, so that a join which is never answered
    // still times out. OnWaitingForMatch replaces it with the server's estimate.
    _matchmakingTimeout = core::DeviceLocalNow().AddSeconds(FirstAnswerTimeout);
    // The listeners are in place before the join is sent, so a push that follows quickly is not
    // lost.
    _handler->SetMatchmakingEventListeners(
        Guard(this, &ArenaMatchmaker::OnMatchFound), Guard(this, &ArenaMatchmaker::OnMatchmakingTimeout),
        Guard(this, &ArenaMatchmaker::OnReceiveSpecialBulletsAmount), Guard(this, &ArenaMatchmaker::OnMatchWaiting));
    _handler->SendJoinMatch(args, Guard(this, &ArenaMatchmaker::OnWaitingForMatch));
}

void ArenaMatchmaker::Cancel() {
    // Only asks for the state: the cancel request is sent when DoUpdate enters Canceled, and the
    // queue counts as left once OnRemovedFromQueue is called.
    StateMachine().Transition(MatchmakingState::Canceled);
}

void ArenaMatchmaker::Reset() {
    _matchmakingTimeout.reset();
    StateMachine().Stop();
    // Applies what is queued now instead of at the next frame's update, so that the caller finds
    // the machine already settled.
    StateMachine().DoUpdate();
}

void ArenaMatchmaker::DoUpdate() {
    CheckTimeout();
    StateMachine().DoUpdate();
}

void ArenaMatchmaker::OnWaitingForMatch(const WaitingForMatchResponse& response) {
    // A wait that is not a number, is negative or is endless could never be reached: give up at the next update.
    const double wait = static_cast<double>(response.estimatedTimeout) * TimeoutTolerange;
    const bool reachable = std::isfinite(wait) && wait > 0;
    // Zero seconds makes the deadline equal to now, which CheckTimeout already takes as passed. An
    // estimate of 0 or one that is not a number ends up here.
    _matchmakingTimeout = core::DeviceLocalNow().AddSeconds(reachable ? wait : 0);
    SetRespawnCost(response.respawnCost);
    SetCurrencyMultiplier(response.currencyMultiplier);
    StateMachine().Transition(MatchmakingState::WaitingForMatch);
    // Listeners are given the server's own estimate, without the tolerance that the deadline
    // includes.
    _onWaitingForMatch(response.estimatedTimeout);
}

void ArenaMatchmaker::OnMatchFound(const MatchFoundPush& push) {
    StateMachine().Transition(MatchmakingState::Done);
    _onMatchFound(push);
}

void ArenaMatchmaker::OnMatchmakingTimeout() {
    // Listeners hear of the timeout before the machine is stopped, in the same order as in
    // CheckTimeout.
    _onMatchmakingTimeout();
    Reset();
}

void ArenaMatchmaker::OnMatchWaiting(int seconds) {
    _onMatchWaiting(seconds);
}

void ArenaMatchmaker::OnReceiveSpecialBulletsAmount(const std::map<std::string, int>& amounts) {
    mods::SpecialBulletAmounts update;
    for (const auto& [id, amount] : amounts) update[id] = amount;
    App::SpecialBulletManager().UpdateSpecialBulletsAmount(update, false);
}

void ArenaMatchmaker::OnRemovedFromQueue() {
    // Back to NotRunning, the one state from which JoinQueue accepts a new search.
    StateMachine().Transition(MatchmakingState::NotRunning);
    _onRemovedFromQueue();
}

void ArenaMatchmaker::CheckTimeout() {
    const MatchmakingState state = StateMachine().CurrentState();
    // A deadline left over in Canceled or Done is ignored, as only these two states wait for an
    // answer.
    if (state != MatchmakingState::WaitingForMatch && state != MatchmakingState::Running) return;
    // The deadline was made from the same local clock. With one of 12:00:30, the search goes on at
    // 12:00:29 and times out at 12:00:30 exactly.
    if (!_matchmakingTimeout || *_matchmakingTimeout > core::DeviceLocalNow()) return;
    // Logged before Reset, which clears the deadline this line reads.
    Logr::D("Matchmaking timeout: " + _matchmakingTimeout->ToString("yyyy-MM-dd HH:mm:ss"));
    _onMatchmakingTimeout();
    Reset();
}

}  // namespace karvex::pvp
