/*
 * Pause saves the game and stamps the time; Resume measures the absence from that stamp, then
 * either starts a new session or announces that the current one goes on. The App getters at the
 * end answer from the Session kept in Holdings.
 */
#include "game/app/session.h"

#include "engine/device/preferences.h"
#include "framework/core/logging/debuglytics.h"
#include "framework/localization/localization_manager.h"
#include "game/ads/ads_mediation_wrapper.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/player_settings.h"
#include "game/app/stopwatch.h"
#include "game/metagame/clock/pelorn_clock.h"
#include "game/support/support.h"

namespace karvex::app {

namespace {

void LogElapsed(const Stopwatch& stopwatch) {
    core::Debuglytics::LogMessage("OnApplicationPause", fmt::format("Elapsed {0}", stopwatch.Milliseconds()));
}

}  // namespace

void Session::Pause() {
    const Stopwatch stopwatch;
    analytics::Analytics::DoPauseEvents();
    App::ForceSaveGame();
    _pauseTime = Time::RealtimeSinceStartup();
    Preferences::SetFloat(TotalTimeKey, Preferences::GetFloat(TotalTimeKey) + GetSessionLength());
    Holdings::Get<ads::AdsMediationWrapper>().Pause(true);
    // The features' local notifications go to the system as the game leaves the screen, the one moment at which they
    // can be seen, and with what each feature holds by then.
    if (auto* notifications = Holdings::Find<support::Notifications>()) notifications->ScheduleNotifications();
    LogElapsed(stopwatch);
}

void Session::Resume() {
    const Stopwatch stopwatch;
    const PlayerSettings& settings = Holdings::Get<PlayerSettings>();
    settings.UpdateAudioEnabled();
    settings.UpdateMusicEnabled();
    localization::LocalizationManager::ApplyMainLanguage();
    // Both times are in seconds and the threshold is in minutes: with a threshold of 5, an absence
    // of 300 seconds starts a new session and one of 299 continues the old.
    if (Time::RealtimeSinceStartup() - _pauseTime >= _pausedMinutesThreshold * 60) {
        // Cleared before the start is announced, so a SessionStarted handler that asks
        // App::IsFirstSession already gets false.
        _isFirstSession = false;
        StartSession(false);
    } else {
        analytics::Analytics::DoResumeEvents();
        App::OnAppResume()();
    }
    App::PelornClock().OnApplicationResumed();
    Holdings::Get<ads::AdsMediationWrapper>().Pause(false);
    LogElapsed(stopwatch);
}

void Session::StartSession(bool startup) {
    // Set ahead of the signal below, so handlers that ask for the session's length measure it from
    // the new start.
    _sessionStartTime = Time::RealtimeSinceStartup();
    if (!startup) App::DeleteUnusedBundles();
    App::SessionStarted()();
}

bool App::IsFirstSession() {
    return Holdings::Get<Session>().GetIsFirstSession();
}

float App::SessionLength() {
    return Holdings::Get<Session>().GetSessionLength();
}

}  // namespace karvex::app
