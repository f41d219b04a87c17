#pragma once

// The bodies of the seasonal match finish, for the file that instantiates it for its mode.

#include "game/level/controller/level_controller.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"
#include "game/liveevents/seasonal/match_finish.h"

namespace karvex::liveevents::seasonal {

// Without a running level (a match built with no level scene around it) only the timer and the player end it; each
// still goes through the level, which then has none to win or fail.
template <class Finish, class Result, class ProxyHandler>
void SeasonalLiveEventMatchFinish<Finish, Result, ProxyHandler>::Start() {
    Self()._matchTimer->TimerFinished.Subscribe(this, &SeasonalLiveEventMatchFinish::OnTimerFinished);
    Self()._playerStatus->HealthChanged.Subscribe(
        this, [this](halloween::PlayerStatus&, const halloween::PlayerStatus::HealthChangedInfo& info) {
            OnHealthChanged(info.IsDead);
        });
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.Subscribe(this, &SeasonalLiveEventMatchFinish::WinMatch);
        level->OnFail.Subscribe(this, [this](const std::string&) { LoseMatch(); });
    }
}

template <class Finish, class Result, class ProxyHandler>
void SeasonalLiveEventMatchFinish<Finish, Result, ProxyHandler>::Dispose() {
    Self()._disposed = true;
    UnregisterEvents();
    if (Self()._handler) Self()._handler->Dispose();
}

template <class Finish, class Result, class ProxyHandler>
void SeasonalLiveEventMatchFinish<Finish, Result, ProxyHandler>::DisposeUnlessDisposed() {
    if (Self()._disposed) {
        // By the level's own teardown the scene's references, the timer's and the player's among them, may have
        // emptied: only what is left is let go of.
        UnregisterEvents();
        return;
    }
    Dispose();
}

// Also run as the level controller that owns the finish is freed: by then the timer's and the player's references
// may have emptied.
template <class Finish, class Result, class ProxyHandler>
void SeasonalLiveEventMatchFinish<Finish, Result, ProxyHandler>::UnregisterEvents() {
    if (Self()._matchTimer) Self()._matchTimer->TimerFinished.UnsubscribeAll(this);
    if (Self()._playerStatus) Self()._playerStatus->HealthChanged.UnsubscribeAll(this);
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.UnsubscribeAll(this);
        level->OnFail.UnsubscribeAll(this);
    }
}

// Both ends go through the running level; with none (the scene is going) there is nothing to win or lose.
template <class Finish, class Result, class ProxyHandler>
void SeasonalLiveEventMatchFinish<Finish, Result, ProxyHandler>::OnTimerFinished() {
    const Ref<level::LevelController> level = level::LevelController::Instance();
    if (!level) return;
    level->SetMissionResult(level::LevelController::MissionResultState::Win);
    level->Win(false);
}

template <class Finish, class Result, class ProxyHandler>
void SeasonalLiveEventMatchFinish<Finish, Result, ProxyHandler>::OnHealthChanged(bool isDead) {
    if (!isDead) return;
    const Ref<level::LevelController> level = level::LevelController::Instance();
    if (!level) return;
    level->SetMissionResult(level::LevelController::MissionResultState::Fail);
    level->Fail("", false);
}

template <class Finish, class Result, class ProxyHandler>
void SeasonalLiveEventMatchFinish<Finish, Result, ProxyHandler>::FinishMatch(bool won) {
    if (Self()._matchHasFinished) return;
    Self()._matchHasFinished = true;
    UnregisterEvents();
    NotifyMatchFinish({.HasWon = won});
}

template <class Finish, class Result, class ProxyHandler>
void SeasonalLiveEventMatchFinish<Finish, Result, ProxyHandler>::KeepWinStreak(
    std::function<void(const std::string& errorCode)> callback) {
    if (!Self()._handler) {
        if (callback) callback("KVX-000");
        return;
    }
    Self()._handler->KeepWinStreak(std::move(callback));
}

template <class Finish, class Result, class ProxyHandler>
bool SeasonalLiveEventMatchFinish<Finish, Result, ProxyHandler>::Reported(const Result& result) {
    NotifyMatchResultReported(result);
    if (Self()._handler) return true;
    NotifyMatchResultReceivedError("KVX-000");
    return false;
}

template <class Finish, class Result, class ProxyHandler>
void SeasonalLiveEventMatchFinish<Finish, Result, ProxyHandler>::RaiseHighScore(const Result& result) {
    if (Self()._handler && Self()._handler->GetHighScore() < result.TotalScore) {
        Self()._handler->SetHighScore(result.TotalScore);
    }
}

}  // namespace karvex::liveevents::seasonal
