#pragma once

#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"

namespace karvex::liveevents::seasonal {

/// The player's health and the match timer, as every seasonal match's hub relays them to its HUD. The presenters of
/// the health bar, the damage flash and the timer listen to this part of either mode's hub, so one class of each
/// serves both modes.
class MatchStatusHub : public Tracked {
public:
    using PlayerStatus = halloween::PlayerStatus;
    using MatchTimer = halloween::HalloweenLiveEventMatchTimer;

    Signal<PlayerStatus&> PlayerStatusConfigured;
    Signal<PlayerStatus&, const PlayerStatus::HealthChangedInfo&> PlayerStatusHealthChanged;
    Signal<const MatchTimer::TimeUpdatedInfo&> TimerUpdated;
    Signal<> TimerFinished;
};

/// What the screens over a match hear of it, without holding its parts: started, it relays the current match's
/// events as its own, and one call removes every relay. `Level` is the mode's level controller (`GetPlayerStatus()`,
/// `MatchTimer()` and `MatchFinish()`), `CurrentLevel` finds the running one; the mode adds its enemies and waves in
/// `OnStart` and `OnDispose`, between the player's status and the timer.
template <class Level, class Finish, class Result, Ref<Level> (*CurrentLevel)()>
class SeasonalLiveEventHub : public MatchStatusHub {
public:
    Signal<const typename Finish::MatchFinishedInfo&> MatchFinished;
    Signal<const Result&> MatchResultReported;
    Signal<const Result&> MatchResultReceived;
    Signal<const std::string&> MatchResultReceivedError;

    /// Only while a match of the mode exists; twice would relay every event twice.
    void Start() {
        const Ref<Level> level = CurrentLevel();
        // A screen presented after its match's scene has gone (a late dismissal order) has nothing to hear.
        if (!level) return;
        PlayerStatus& status = level->GetPlayerStatus();
        status.Configured.Subscribe(this, &SeasonalLiveEventHub::TriggerPlayerStatusConfigured);
        status.HealthChanged.Subscribe(this, &SeasonalLiveEventHub::TriggerPlayerStatusHealthChanged);
        OnStart(*level);
        MatchTimer& timer = level->MatchTimer();
        timer.TimerUpdated.Subscribe(this, &SeasonalLiveEventHub::TriggerTimerUpdated);
        timer.TimerFinished.Subscribe(this, &SeasonalLiveEventHub::TriggerTimerFinished);
        Finish& finish = level->MatchFinish();
        finish.MatchFinished.Subscribe(this, &SeasonalLiveEventHub::TriggerMatchFinished);
        finish.MatchResultReported.Subscribe(this, &SeasonalLiveEventHub::TriggerMatchResultReported);
        finish.MatchResultReceived.Subscribe(this, &SeasonalLiveEventHub::TriggerMatchResultReceived);
        finish.MatchResultReceivedError.Subscribe(this, &SeasonalLiveEventHub::TriggerMatchResultReceivedError);
    }

    /// Nothing once the match is gone. Disposing twice, or a hub never started, takes off nothing.
    void Dispose() {
        const Ref<Level> level = CurrentLevel();
        if (!level) return;
        level->GetPlayerStatus().Configured.UnsubscribeAll(this);
        level->GetPlayerStatus().HealthChanged.UnsubscribeAll(this);
        OnDispose(*level);
        level->MatchTimer().TimerUpdated.UnsubscribeAll(this);
        level->MatchTimer().TimerFinished.UnsubscribeAll(this);
        level->MatchFinish().MatchFinished.UnsubscribeAll(this);
        level->MatchFinish().MatchResultReported.UnsubscribeAll(this);
        level->MatchFinish().MatchResultReceived.UnsubscribeAll(this);
        level->MatchFinish().MatchResultReceivedError.UnsubscribeAll(this);
    }

protected:
    virtual void OnStart(Level& level) = 0;
    virtual void OnDispose(Level& level) = 0;

    // One relay per source event: it raises the hub's event of the same name.
    void TriggerPlayerStatusConfigured(PlayerStatus& status) { PlayerStatusConfigured(status); }
    void TriggerPlayerStatusHealthChanged(PlayerStatus& status, const PlayerStatus::HealthChangedInfo& info) {
        PlayerStatusHealthChanged(status, info);
    }
    void TriggerTimerUpdated(const MatchTimer::TimeUpdatedInfo& info) { TimerUpdated(info); }
    void TriggerTimerFinished() { TimerFinished(); }
    void TriggerMatchFinished(const typename Finish::MatchFinishedInfo& info) { MatchFinished(info); }
    void TriggerMatchResultReported(const Result& result) { MatchResultReported(result); }
    void TriggerMatchResultReceived(const Result& result) { MatchResultReceived(result); }
    void TriggerMatchResultReceivedError(const std::string& code) { MatchResultReceivedError(code); }
};

}  // namespace karvex::liveevents::seasonal
