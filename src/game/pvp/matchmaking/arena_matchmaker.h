#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "base/json.h"
#include "base/signal.h"
#include "framework/core/tasks/updatables_runner.h"
#include "game/pvp/matchmaking/matchmaking_records.h"

namespace karvex::pvp {

class MatchmakingHandler;

KARVEX_ENUM(MatchmakingState, NotRunning = 0, Running = 1, Connected = 2, Canceled = 3, WaitingForMatch = 4, Done = 5,
            SendingMatchResult = 6);

namespace MatchmakingImpl {
/// Run when the state machine enters a state.
using Handler = std::function<void()>;
}  // namespace MatchmakingImpl

/// The matchmaker's state, changed in the order asked at its next update. A change may be asked at any time; the queue
/// is applied on the main thread.
class MatchMakingStateMachine {
public:
    using Handler = MatchmakingImpl::Handler;

    /// `NotRunning` and `Running` are always queued; the others only while the machine is not `NotRunning`.
    void Transition(MatchmakingState state);
    /// Applies every queued change, oldest first, with the callbacks of each state entered.
    void DoUpdate();
    void AddHandler(MatchmakingState state, Handler handler);
    void RemoveAllHandlers() { _handlers.clear(); }
    void Run() { Transition(MatchmakingState::Running); }
    void Stop() { Transition(MatchmakingState::NotRunning); }
    MatchmakingState CurrentState() const { return _currentState; }

private:
    /// Taken while a change is queued.
    std::mutex _syncLock;
    std::deque<MatchmakingState> _pendingTransitions;
    std::map<MatchmakingState, std::vector<Handler>> _handlers;
    MatchmakingState _currentState = MatchmakingState::NotRunning;
};

/// The matchmaker's own debug lines, stamped with the UTC time.
struct Logr {
    static void D(std::string_view message);
};

/// The queue as the PvP runtime sees it.
class IArenaMatchmaker {
public:
    virtual ~IArenaMatchmaker() = default;

    virtual Signal<const MatchFoundPush&>& onMatchFound() = 0;
    /// The server's estimated wait, in seconds.
    virtual Signal<float>& onWaitingForMatch() = 0;
    virtual Signal<>& onMatchmakingTimeout() = 0;
    virtual Signal<>& onRemovedFromQueue() = 0;
    /// The server's hint of the wait, in seconds.
    virtual Signal<int>& onMatchWaiting() = 0;

    /// Throws InvalidStateToJoinException unless the matchmaker is `NotRunning`.
    virtual void JoinQueue(const JsonValue& args) = 0;
    virtual void Cancel() = 0;
    virtual void Reset() = 0;
};

/// The client of the PvP queue for one search: it joins, waits with its own time-out, and cancels, through the one
/// matchmaking handler of the run.
class ArenaMatchmaker : public Tracked, public IArenaMatchmaker, public core::IUpdatable {
public:
    static constexpr float TimeoutTolerange = 1.25F;
    /// Until the server's first estimate.
    static constexpr double FirstAnswerTimeout = 10;

    /// Of the last waiting answer, for every matchmaker. Kept in a value that the engine owns and makes afresh when
    /// it starts again, rather than in a plain static, so a restarted game does not read the last run's answer.
    static int RespawnCost();
    static void SetRespawnCost(int cost);
    static float CurrencyMultiplier();
    static void SetCurrencyMultiplier(float multiplier);

    explicit ArenaMatchmaker(MatchmakingHandler& handler);

    Signal<const MatchFoundPush&>& onMatchFound() override { return _onMatchFound; }
    Signal<float>& onWaitingForMatch() override { return _onWaitingForMatch; }
    Signal<>& onMatchmakingTimeout() override { return _onMatchmakingTimeout; }
    Signal<>& onRemovedFromQueue() override { return _onRemovedFromQueue; }
    Signal<int>& onMatchWaiting() override { return _onMatchWaiting; }
    void JoinQueue(const JsonValue& args) override;
    void Cancel() override;
    void Reset() override;
    void DoUpdate() override;

    /// Made on first use.
    MatchMakingStateMachine& StateMachine();

    // The handler's callbacks.
    void OnWaitingForMatch(const WaitingForMatchResponse& response);
    void OnMatchFound(const MatchFoundPush& push);
    void OnMatchmakingTimeout();
    void OnMatchWaiting(int seconds);
    void OnReceiveSpecialBulletsAmount(const std::map<std::string, int>& amounts);
    void OnRemovedFromQueue();

private:
    void StartSearch(const JsonValue& args);
    void CheckTimeout();

    Ref<MatchmakingHandler> _handler;
    std::unique_ptr<MatchMakingStateMachine> _stateMachine;
    std::optional<DateTime> _matchmakingTimeout;
    Signal<const MatchFoundPush&> _onMatchFound;
    Signal<float> _onWaitingForMatch;
    Signal<> _onMatchmakingTimeout;
    Signal<> _onRemovedFromQueue;
    Signal<int> _onMatchWaiting;
};

}  // namespace karvex::pvp
