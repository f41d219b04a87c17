#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/enum.h"
#include "base/json.h"
#include "base/signal.h"
#include "engine/routines/routine.h"
#include "framework/core/tasks/updatables_runner.h"
#include "game/weapons/materials/materials_model.h"

namespace karvex::pvp {

class ArenaMatchmaker;
class IArenaLoadingPopup;
class IArenaMatchmaker;
class MultiplayerManager;
struct MatchFoundPush;
struct WaitingForMatchResponse;

KARVEX_ENUM(ArenaMatchMakingState, Idle = 0, Cancelling = 1, Connecting = 2, Searching = 3, Joining = 4);

/// Matchmaking for one arena match: it searches through a new matchmaker, joins the match server that the match-found
/// push names, says that the player is ready, and reports the match ready or the search failed, while it drives the
/// loading popup through its states.
class ArenaMatchMakingHandler : public Tracked, public core::IUpdatable {
public:
    /// From the match found to the room connected.
    static constexpr double ReadyTimeout = 30;
    static constexpr double CancelTimeout = 15;

    explicit ArenaMatchMakingHandler(MultiplayerManager& manager);
    ~ArenaMatchMakingHandler() override;
    ArenaMatchMakingHandler(const ArenaMatchMakingHandler&) = delete;
    ArenaMatchMakingHandler& operator=(const ArenaMatchMakingHandler&) = delete;

    /// With the text key of the reason.
    Signal<const std::string&> OnConnectionError;
    /// The match is set up (the room connected), or it failed.
    Signal<bool> OnMatchReady;
    Signal<> OnArenaLoadingPopupCloseWhileWaiting;

    /// Resets to `Idle` and follows the popup's close-while-waiting press.
    void Init(IArenaLoadingPopup& loadingPopup);
    void Dispose();

    void StartMatchmaker();
    void CancelMatchmaking();
    /// Ends the search, the cancel or the wait for the room when its time-out has passed. Called every frame.
    void CheckTimeout();
    void DoUpdate() override { CheckTimeout(); }

    ArenaMatchMakingState CurrentState() const { return _currentState; }
    bool IsInCancelableState() const {
        return _currentState == ArenaMatchMakingState::Connecting || _currentState == ArenaMatchMakingState::Searching;
    }
    IArenaMatchmaker* MatchMaker() const;

    /// Puts the popup into `Cancelling`, waits while the handler is `Connecting`, then runs the request once unless the
    /// handler has become `Idle`.
    Routine WaitAndRequestMatchMakingCancel(std::function<void()> cancelRequest);
    void SetArenaPopupToAlreadyInMatch(DateTime endOfMatchDateTime);
    void SetArenaPopupToCancel();

    /// The body of the find-match request, from the player's loadout.
    static JsonValue BuildJoinQueueRequest();
    void JoinQueue(std::optional<weapons::Rarity> weaponRarity);

private:
    void SetState(ArenaMatchMakingState state);
    void OnWaitingForMatch(float estimatedSeconds);
    void OnMatchFound(const MatchFoundPush& push);
    void OnMatchmakingTimeout();
    void OnRemovedFromQueue();
    void OnSocketConnected();
    void OnFlux(const std::string& type, const JsonValue& push);
    void Fail(const std::string& reason);
    void CloseWhileWaiting();

    Ref<MultiplayerManager> _manager;
    /// None before `Init` and after `Dispose`: the search goes on without a popup to show it.
    IArenaLoadingPopup* _loadingPopup = nullptr;
    Ref<Tracked> _loadingPopupOwner;
    std::shared_ptr<ArenaMatchmaker> _matchmaker;
    ArenaMatchMakingState _currentState = ArenaMatchMakingState::Idle;
    /// When the present state gives up, in the game's real time.
    std::optional<double> _stateDeadline;
    bool _readySent = false;
    bool _registered = false;
};

}  // namespace karvex::pvp
