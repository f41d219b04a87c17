/*
 * Stops the player from going on without the game server when the configuration requires a
 * connection. A loss starts a wait, then brings a lost-connection screen, then a popup with retry
 * and help. A connection that returns by itself ends the first two, while an open popup waits for
 * the player to press retry. The waits are routines run by the presenter, and a few flags keep the
 * steps from overlapping: one marks the screen, one the popup phase and one a retry in progress.
 * After a long outage the retry leads back to the menus instead of the interrupted play.
 */
#include "game/metagame/guard/connection_required_manager.h"

#include "base/guard.h"
#include "base/strings.h"
#include "engine/device/device.h"
#include "engine/scene/time.h"
#include "framework/analytics/analytics_wrapper.h"
#include "framework/core/scene/screen_overlay.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/boot/loading.h"
#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/guard/connection_required_presenter.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/support/support.h"

namespace karvex::metagame {

namespace {

namespace waits = core::KarvexUtils;
using Manager = ConnectionRequiredManager;

bool IsLevelControllerInKillCam() {
    return level::LevelController::IsInState(level::LevelController::LevelState::KillCam);
}

/// An arena match cannot be paused, so there the lost-connection screen stays alone.
bool ShouldShowConnectionErrorPopup() {
    // A null level counts as being outside the arena, so the popup is allowed.
    const Ref<campaign::LevelData> level = App::CurrentLevel();
    return !level || !level->IsArena();
}

ConnectionRequiredPopupView::ViewInfo GetConnectionErrorViewInfo() {
    using localization::Localization;
    // Looked up anew for each popup, so the texts follow the language in use at that moment. Only
    // the message keeps its own letter case.
    return {ToUpper(Localization::Get("BlockMetagameOfflineTitle")),
            Localization::Get("connectionRequiredLostConnection"),
            ToUpper(Localization::Get("BlockMetagameRetryConnection")), ToUpper(Localization::Get("OptionsHelpLabel"))};
}

}  // namespace

void ConnectionRequiredAnalytics::LogEvent(Event eventType, const std::string& internetReachability) {
    // Any event other than the connected one is logged under the disconnected name, so a new enum
    // value would need a case of its own here.
    const char* name = eventType == Event::ConnectionRequiredPlayerConnected ? "ConnectionRequiredPlayerConnected"
                                                                             : "ConnectionRequiredPlayerDisconnected";
    analytics::Analytics::ToolsAnalytics().LogEvent(name, {{"InternetReachability", internetReachability}});
}

ConnectionRequiredManager::ConnectionRequiredManager(ConnectionRequiredPresenter& presenter,
                                                     app::Loading& loadingScreen, core::ScreenOverlay& screenOverlay,
                                                     IMetagameStatus& status, IMetagameConnection& connection)
    : _metagameStatus(&status),
      _metagameConnection(&connection),
      _connectionRequiredPresenter(&presenter),
      _loadingScreen(&loadingScreen),
      _screenOverlay(&screenOverlay) {
    // Subscribed even when no connection is required yet, because a later configuration may bring
    // the requirement in, and OnRemoteConfigChanged then runs Setup.
    App::BackendRemoteConfig().ConfigUpdated.Subscribe(this, &Manager::OnRemoteConfigChanged);
    Setup();
}

void ConnectionRequiredManager::Setup() {
    // On this early return `_isEnabled` stays false, so the next configuration update tries again.
    // Once it is true, OnRemoteConfigChanged no longer calls Setup, which keeps the handlers below
    // from being subscribed twice.
    if (!IsInternetConnectionRequired()) return;
    _isEnabled = true;
    _connectionRequiredPresenter->PopupRetryButtonClicked.Subscribe(this, &Manager::OnRetryButtonPopupClick);
    _connectionRequiredPresenter->PopupHelpButtonClicked.Subscribe(this, &Manager::OnHelpButtonPopupClick);
    App::MenusLoaded().Subscribe(this, &Manager::OnMenusLoaded);
    _metagameStatus->Connected.Subscribe(this, &Manager::MetagameConnected);
    _metagameStatus->Disconnected.Subscribe(this, &Manager::MetagameDisconnected);

    // Covers the start, when no Disconnected signal has set off the usual chain. If the player is
    // not connected within the first-session limit, the popup phase begins directly, without the
    // lost-connection screen before it; an earlier connection just dismisses the presenter.
    _connectionRequiredPresenter->Show();
    _connectionRequiredPresenter->StartRoutine(waits::WaitForSecondsFixedAndExecuteActionOrBreak(
        static_cast<float>(SecondsForConnectionErrorFirstSession()),
        Guard(this, &Manager::CheckIfCanShowConnectionErrorPopup), IsConnectedCheck(),
        Guard(_connectionRequiredPresenter, &ConnectionRequiredPresenter::Dismiss)));
}

// Run only on a configuration change, while App and the presenter on it live: the guard's end at App's destruction
// drops its subscriptions by itself. So neither is asked after here.
void ConnectionRequiredManager::UnregisterEvents() {
    _connectionRequiredPresenter->PopupRetryButtonClicked.UnsubscribeAll(this);
    _connectionRequiredPresenter->PopupHelpButtonClicked.UnsubscribeAll(this);
    App::MenusLoaded().UnsubscribeAll(this);
    _metagameStatus->Connected.UnsubscribeAll(this);
    _metagameStatus->Disconnected.UnsubscribeAll(this);
    // A popup left up would have a dead retry button, and lock the game.
    _connectionRequiredPresenter->Dismiss();
}

void ConnectionRequiredManager::OnRemoteConfigChanged() {
    if (!_isEnabled) {
        Setup();
    } else if (!IsInternetConnectionRequired()) {
        UnregisterEvents();
    }
}

void ConnectionRequiredManager::MetagameConnected() {
    ConnectionRequiredAnalytics::LogEvent(ConnectionRequiredAnalytics::Event::ConnectionRequiredPlayerConnected,
                                          std::string(EnumName(Device::NetworkReachability())));
    // With a loss at 100 s, a return at 130 s and a limit of 20, the outage is 30 and the player
    // goes back to the menus; with a limit of 30 he stays, since the test is strict. The first
    // connection is left out, as there may be no earlier loss to measure from. This must be
    // settled before MetagameIsBackFromConnectionFailed reads it.
    const float outage = Time::RealtimeSinceStartup() - _timeMetagameDisconnected;
    _shouldGoBackToMenus = !_firstSession && outage > static_cast<float>(SecondsForConnectionErrorForReturnToMenus());
    // Only a retry ends the popup phase here. If the connection returns by itself under an open
    // popup, neither this test nor the one on the screen's flag passes, and the popup stays until
    // RetryConnection finds the connection up.
    if (_isConnectionWithError && _isRetrying) MetagameIsBackFromConnectionFailed();
    _firstSession = false;
    if (_isConnectionFailShowing) DismissConnectionFailScreen();
}

void ConnectionRequiredManager::DismissConnectionFailScreen() {
    _isConnectionFailShowing = false;
    _connectionRequiredPresenter->HideConnectionLostScreen();
    _connectionRequiredPresenter->Dismiss();
}

void ConnectionRequiredManager::OnRetryButtonPopupClick() {
    RetryConnection();
}

void ConnectionRequiredManager::OnHelpButtonPopupClick() {
    App::CustomerSupport().ShowHelpcenter();
}

void ConnectionRequiredManager::MetagameDisconnected() {
    ConnectionRequiredAnalytics::LogEvent(ConnectionRequiredAnalytics::Event::ConnectionRequiredPlayerDisconnected,
                                          std::string(EnumName(Device::NetworkReachability())));
    _timeMetagameDisconnected = Time::RealtimeSinceStartup();
    // Once the screen or the popup phase has begun, a further loss only restarts the outage
    // measurement and opens no second chain.
    if (!_isConnectionFailShowing && !_isConnectionWithError) WaitToShowConnectionFailScreen();
}

void ConnectionRequiredManager::OnMenusLoaded() {
    if (_metagameStatus->IsConnected()) {
        // Completes the return to the menus begun in MetagameIsBackFromConnectionFailed, which
        // leaves the presenter up until this point.
        if (_connectionRequiredPresenter->IsActiveAndEnabled()) _connectionRequiredPresenter->Dismiss();
    } else if (_isConnectionFailShowing) {
        // This is how a loss during an arena match gets its popup: the screen stood alone there,
        // and the popup phase starts once the menus have loaded.
        CheckIfCanShowConnectionErrorPopup();
    }
}

void ConnectionRequiredManager::WaitToShowConnectionFailScreen() {
    // The exchange sets the flag and answers its old value, so a second loss during the wait
    // leaves the first timer running. Both ends of the wait must clear the flag, or no later loss
    // would bring up the screen.
    if (std::exchange(_isWaitingToShowFailScreen, true)) return;
    _connectionRequiredPresenter->Show();
    UnlessConnectedWithin(SecondsForShowConnectionFailScreen(), &Manager::WaitOneFrameToShowConnectionFailScreen,
                          &Manager::StopWaitingToShowFailScreen);
}

void ConnectionRequiredManager::WaitOneFrameToShowConnectionFailScreen() {
    _isWaitingToShowFailScreen = false;
    _connectionRequiredPresenter->Show();
    _connectionRequiredPresenter->StartRoutine(
        waits::WaitForFramesAndExecutAction(1, Guard(this, &Manager::ShowConnectionFailScreen)));
}

void ConnectionRequiredManager::StopWaitingToShowFailScreen() {
    _isWaitingToShowFailScreen = false;
    _connectionRequiredPresenter->Dismiss();
}

void ConnectionRequiredManager::ShowConnectionFailScreen() {
    // The connection may have returned during the frame of delay, so it is asked for again before
    // the screen goes up.
    if (_metagameStatus->IsConnected()) return;
    _isConnectionFailShowing = true;
    _connectionRequiredPresenter->ShowConnectionLostScreen();
    if (ShouldShowConnectionErrorPopup()) {
        // No action is given for the connected case, because MetagameConnected takes the screen
        // down by its flag.
        UnlessConnectedWithin(SecondsForConnectionErrorPopup(), &Manager::CheckIfCanShowConnectionErrorPopup);
    }
}

void ConnectionRequiredManager::CheckIfCanShowConnectionErrorPopup() {
    // Each popup is preceded by this step, so `_isRetrying` is cleared before the button can be
    // pressed again; left set, it would make RetryConnection return at once.
    _isConnectionWithError = true;
    _isRetrying = false;
    if (!IsLevelControllerInKillCam()) return ShowConnectionErrorPopup();
    // The popup is held back during the kill cam. If the kill cam ends within `timeToWaitKillCam`,
    // the popup follows after a further `timeToWaitAfterKillCam`; if it is still running when the
    // time is up, the popup appears without that extra wait.
    _connectionRequiredPresenter->StartRoutine(waits::WaitForSecondsRealtimeAndExecuteActionOrBreak(
        timeToWaitKillCam, Guard(this, &Manager::ShowConnectionErrorPopup), std::not_fn(IsLevelControllerInKillCam),
        Guard(this, &Manager::ShowConnectionErrorPopupAfterKillCam)));
}

void ConnectionRequiredManager::ShowConnectionErrorPopupAfterKillCam() {
    _connectionRequiredPresenter->StartRoutine(waits::WaitForSecondsNoTimeScaleExecuteAction(
        timeToWaitAfterKillCam, Guard(this, &Manager::ShowConnectionErrorPopup)));
}

void ConnectionRequiredManager::ShowConnectionErrorPopup() {
    _loadingScreen->GetSceneObject().SetActive(true);
    // With the screen's flag cleared, a connection that returns by itself does not dismiss the
    // popup through MetagameConnected.
    _isConnectionFailShowing = false;
    GameShouldBePaused();
    _connectionRequiredPresenter->ShowConnectionErrorPopup(GetConnectionErrorViewInfo());
}

void ConnectionRequiredManager::RetryConnection() {
    if (_isRetrying) return;
    _connectionRequiredPresenter->HideConnectionErrorPopup();
    // Set before Connect, so that a Connected signal raised from then on, even during the call,
    // counts as the success of this retry.
    _isRetrying = true;
    // The connection may have come back while the popup was open. Its Connected signal has passed
    // by then, so the recovery is finished here instead of waiting for another.
    if (_metagameStatus->IsConnected()) return MetagameIsBackFromConnectionFailed();
    _metagameConnection->Connect();
    // A retry that does not connect in time leads back to the popup, and the player can try again
    // as often as needed.
    UnlessConnectedWithin(SecondsForConnectionErrorPopup(), &Manager::CheckIfCanShowConnectionErrorPopup);
}

void ConnectionRequiredManager::MetagameIsBackFromConnectionFailed() {
    if (_shouldGoBackToMenus) {
        App::GotoMenus(menus::MenusScreen::Home);  // the presenter stays up until they have loaded
    } else {
        _connectionRequiredPresenter->Dismiss();
        _screenOverlay->FadeFromBlack();
    }
    // Lets the next loss start the chain again, since MetagameDisconnected opens none while this
    // is set.
    _isConnectionWithError = false;
}

// Runs one of two steps: `onTimeUp` when the seconds pass offline, `onConnected` when the
// connection comes first. A null `onConnected` becomes an empty function, for callers that leave
// that case to MetagameConnected.
void ConnectionRequiredManager::UnlessConnectedWithin(int seconds, Step onTimeUp, Step onConnected) {
    _connectionRequiredPresenter->StartRoutine(waits::WaitForSecondsRealtimeAndExecuteActionOrBreak(
        static_cast<float>(seconds), Guard(this, onTimeUp), IsConnectedCheck(),
        onConnected ? Guard(this, onConnected) : std::function<void()>()));
}

// Answers a function rather than a value, so that a wait can ask again while it runs and notice a
// connection made after it started.
std::function<bool()> ConnectionRequiredManager::IsConnectedCheck() const {
    return Guard(_metagameStatus, &IMetagameStatus::IsConnected);
}

}  // namespace karvex::metagame
