#pragma once

// The bodies of the seasonal match finish, for the file that instantiates it for its mode.

#include "game/liveevents/seasonal/match_finish.h"

namespace karvex::liveevents::seasonal {

template <class Result, class ProxyHandler>
SeasonalLiveEventMatchFinish<Result, ProxyHandler>::~SeasonalLiveEventMatchFinish() {
    // A finish that goes without the level's teardown (a scene whose set-up failed, a test) still drops a pending
    // answer; after the teardown's disposal there is nothing left to let go of, and it is not disposed again.
    if (!_disposed) Dispose();
}

template <class Result, class ProxyHandler>
void SeasonalLiveEventMatchFinish<Result, ProxyHandler>::Dispose() {
    _disposed = true;
    UnregisterEvents();
    if (_handler) _handler->Dispose();
}

template <class Result, class ProxyHandler>
void SeasonalLiveEventMatchFinish<Result, ProxyHandler>::KeepWinStreak(
    std::function<void(const std::string& errorCode)> callback) {
    if (!_handler) {
        if (callback) callback("KVX-000");
        return;
    }
    _handler->KeepWinStreak(std::move(callback));
}

template <class Result, class ProxyHandler>
bool SeasonalLiveEventMatchFinish<Result, ProxyHandler>::Reported(const Result& result) {
    NotifyMatchResultReported(result);
    if (_handler) return true;
    NotifyMatchResultReceivedError("KVX-000");
    return false;
}

template <class Result, class ProxyHandler>
void SeasonalLiveEventMatchFinish<Result, ProxyHandler>::Received(const Result& result) {
    NotifyMatchResultReceived(result);
}

template <class Result, class ProxyHandler>
void SeasonalLiveEventMatchFinish<Result, ProxyHandler>::RaiseHighScore(const Result& result) {
    if (_handler && _handler->GetHighScore() < result.TotalScore) _handler->SetHighScore(result.TotalScore);
}

}  // namespace karvex::liveevents::seasonal
