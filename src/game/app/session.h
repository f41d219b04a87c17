#pragma once

#include "game/app/stopwatch.h"

namespace karvex::app {

/// Turns pauses and resumes into sessions: a short pause continues one, and a long pause starts the next.
class Session {
public:
    /// The key exists once the game has been played on this installation.
    static constexpr const char* TotalTimeKey = "TotalSessionTimes";

    explicit Session(float pausedMinutesThreshold) : _pausedMinutesThreshold(pausedMinutesThreshold) {}

    float Length() const { return _sinceStart.Seconds(); }
    bool IsFirst() const { return _isFirst; }
    void MarkAsFirst() { _isFirst = true; }

    /// A new session from now: unless it is the one of the start-up, the bundles no longer used are deleted first.
    void StartSession(bool startup);
    void Pause();
    void Resume();

private:
    float _pausedMinutesThreshold;
    // The start of the session and of the last pause, each kept as the real time elapsed since then.
    Stopwatch _sinceStart;
    Stopwatch _sincePause;
    bool _isFirst = false;
};

}  // namespace karvex::app
