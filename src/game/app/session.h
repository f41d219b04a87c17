#pragma once

#include "engine/scene/time.h"

namespace karvex::app {

/// Turns pauses and resumes into sessions: a short pause continues one, and a long pause starts the next.
class Session {
public:
    /// The key exists once the game has been played on this installation.
    static constexpr const char* TotalTimeKey = "TotalSessionTimes";

    explicit Session(float pausedMinutesThreshold) : _pausedMinutesThreshold(pausedMinutesThreshold) {}

    float GetSessionLength() const { return Time::RealtimeSinceStartup() - _sessionStartTime; }
    bool GetIsFirstSession() const { return _isFirstSession; }
    void MarkAsFirstSession() { _isFirstSession = true; }

    /// A new session from now: unless it is the one of the start-up, the bundles no longer used are deleted first.
    void StartSession(bool startup);
    void Pause();
    void Resume();

private:
    float _pausedMinutesThreshold;
    /// Seconds of real time since the process started, when the last pause began and when this session did.
    float _pauseTime = 0;
    float _sessionStartTime = 0;
    bool _isFirstSession = false;
};

}  // namespace karvex::app
