#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::app {
class Loading;
}

namespace karvex::core {
class ScreenOverlay;
}

namespace karvex::remoteconfig {
class BackendRemoteConfig;
}

namespace karvex::metagame {

class ConnectionRequiredPresenter;

struct ConnectionRequiredConfig : remoteconfig::BackendConfig<ConnectionRequiredConfig, "ConnectionRequiredConfig"> {
    bool Enabled = false;
    int SecondsToShowErrorPopup = 3;  // after the lost-connection screen, and after each retry
    int SecondsToShowFailScreen = 3;
    int SecondsToWaitFirstSession = 9;
    int SecondsToReturnToMenusAfterLoseConnection = 60;

    void Describe(Fields& fields) {
        fields("enabled", Enabled);
        fields("secondsToShowErrorPopup", SecondsToShowErrorPopup);
        fields("secondsToShowFailScreen", SecondsToShowFailScreen);
        fields("secondsToWaitFirstSession", SecondsToWaitFirstSession);
        fields("secondsToReturnToMenusAfterLoseConnection", SecondsToReturnToMenusAfterLoseConnection);
    }
};

/// Blocks the game while the game server is out of reach, when the server's configuration asks for that: first a
/// lost-connection screen, then an error popup with a retry button. Once switched off it stays off until the next
/// start. It writes no log lines of its own, only its two analytics events, so it keeps no logger.
class ConnectionRequiredManager : public Tracked {
public:
    /// The loading indicator comes up with the error popup and is never put away: where it sits decides when it goes.
    ConnectionRequiredManager(ConnectionRequiredPresenter& presenter, app::Loading& loadingScreen,
                              core::ScreenOverlay& screenOverlay, IMetagameStatus& status,
                              IMetagameConnection& connection, remoteconfig::BackendRemoteConfig& backendConfig);

    /// Raised each time the error popup is shown.
    Signal<> GameShouldBePaused;

    // Each reads the current configuration.
    static const ConnectionRequiredConfig& Config() { return ConnectionRequiredConfig::Get(); }
    static bool IsInternetConnectionRequired() { return Config().Enabled; }
    static int SecondsForConnectionErrorPopup() { return Config().SecondsToShowErrorPopup; }
    static int SecondsForShowConnectionFailScreen() { return Config().SecondsToShowFailScreen; }
    static int SecondsForConnectionErrorFirstSession() { return Config().SecondsToWaitFirstSession; }
    static int SecondsForConnectionErrorForReturnToMenus() {
        return Config().SecondsToReturnToMenusAfterLoseConnection;
    }

private:
    using Step = void (ConnectionRequiredManager::*)();

    void Setup();
    void SwitchOff();
    void OnRemoteConfigChanged();
    void MetagameConnected();
    void MetagameDisconnected();
    void OnMenusLoaded();

    void WaitToShowConnectionFailScreen();
    void WaitOneFrameToShowConnectionFailScreen();
    void StopWaitingToShowFailScreen();
    void ShowConnectionFailScreen();
    void CheckIfCanShowConnectionErrorPopup();
    void ShowConnectionErrorPopupAfterKillCam();
    void ShowConnectionErrorPopup();
    void RetryConnection();
    void MetagameIsBackFromConnectionFailed();

    /// Takes the first step after that much real time, unless the connection is back first: then the second, if any.
    void UnlessConnectedWithin(int seconds, Step onTimeUp, Step onConnected = nullptr);
    std::function<bool()> IsConnectedCheck() const;

    Ref<ConnectionRequiredPresenter> _presenter;
    Ref<app::Loading> _loadingScreen;
    Ref<core::ScreenOverlay> _screenOverlay;
    Ref<IMetagameStatus> _status;
    Ref<IMetagameConnection> _connection;
    bool _isEnabled = false;  // has been armed; never cleared
    bool _firstSession = true;
    bool _shouldGoBackToMenus = false;
    bool _isWaitingToShowFailScreen = false;
    bool _isConnectionFailShowing = false;
    bool _isConnectionWithError = false;
    bool _isRetrying = false;
    float _timeMetagameDisconnected = 0;
};

}  // namespace karvex::metagame
