#pragma once

#include <string>
#include <utility>

#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"

namespace karvex::liveevents::seasonal {

/// The player's health and the match timer, as every seasonal match's hub relays them to its HUD.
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
/// `OnStart` and `OnDispose`.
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
        if (!level) return;
        _started = true;
        PlayerStatus& status = level->GetPlayerStatus();
        status.Configured.Subscribe(this, [this](PlayerStatus& configured) { PlayerStatusConfigured(configured); });
        status.HealthChanged.Subscribe(this,
                                       [this](PlayerStatus& changed, const PlayerStatus::HealthChangedInfo& info) {
                                           PlayerStatusHealthChanged(changed, info);
                                       });
        MatchTimer& timer = level->MatchTimer();
        timer.TimerUpdated.Subscribe(this, [this](const MatchTimer::TimeUpdatedInfo& info) { TimerUpdated(info); });
        timer.TimerFinished.Subscribe(this, [this] { TimerFinished(); });
        Finish& finish = level->MatchFinish();
        finish.MatchFinished.Subscribe(this,
                                       [this](const typename Finish::MatchFinishedInfo& info) { MatchFinished(info); });
        finish.MatchResultReported.Subscribe(this, [this](const Result& result) { MatchResultReported(result); });
        finish.MatchResultReceived.Subscribe(this, [this](const Result& result) { MatchResultReceived(result); });
        finish.MatchResultReceivedError.Subscribe(this,
                                                  [this](const std::string& code) { MatchResultReceivedError(code); });
        OnStart(*level);
    }

    /// Nothing once the match is gone.
    void Dispose() {
        if (!std::exchange(_started, false)) return;
        const Ref<Level> level = CurrentLevel();
        if (!level) return;
        level->GetPlayerStatus().Configured.UnsubscribeAll(this);
        level->GetPlayerStatus().HealthChanged.UnsubscribeAll(this);
        level->MatchTimer().TimerUpdated.UnsubscribeAll(this);
        level->MatchTimer().TimerFinished.UnsubscribeAll(this);
        level->MatchFinish().MatchFinished.UnsubscribeAll(this);
        level->MatchFinish().MatchResultReported.UnsubscribeAll(this);
        level->MatchFinish().MatchResultReceived.UnsubscribeAll(this);
        level->MatchFinish().MatchResultReceivedError.UnsubscribeAll(this);
        OnDispose(*level);
    }

protected:
    virtual void OnStart(Level& level) = 0;
    virtual void OnDispose(Level& level) = 0;

    /// A pooled enemy comes back many times: one relay of its damage for each of its lives, then its creation.
    template <class Target, class DamageInfo>
    void RelaySpawn(Target& target, Signal<Target&, const DamageInfo&>& tookDamage, Signal<Target&>& created) {
        target.TookDamage.UnsubscribeAll(this);
        target.TookDamage.Subscribe(this,
                                    [&tookDamage](Target& hurt, const DamageInfo& info) { tookDamage(hurt, info); });
        created(target);
    }

    /// Each wave's announcement and start, relayed as the mode's own.
    template <class Config>
    void RelayWaves(Signal<const Config&>& willSpawn, Signal<const Config&>& spawned, Signal<const Config&>& ownWill,
                    Signal<const Config&>& ownSpawned) {
        willSpawn.Subscribe(this, [&ownWill](const Config& config) { ownWill(config); });
        spawned.Subscribe(this, [&ownSpawned](const Config& config) { ownSpawned(config); });
    }

private:
    bool _started = false;
};

}  // namespace karvex::liveevents::seasonal
