#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::app {
class Loading;
}

namespace karvex::core {
class ScreenOverlay;
}

namespace karvex::metagame {

class ConnectionRequiredPresenter;

struct ConnectionRequiredConfig;

/// The wire form of the guard's settings, under "connectionRequiredConfig" of the game server's configuration. A
/// section that names only some fields takes these defaults for the others.
struct ConnectionRequiredConfigPayload : remoteconfig::BaseRemoteConfigPayload<ConnectionRequiredConfig> {
    bool enabled = false;
    int secondsToShowErrorPopup = 3;
    int secondsToShowFailScreen = 3;
    int secondsToWaitFirstSession = 9;
    int secondsToReturnToMenusAfterLoseConnection = 60;

    void Describe(Fields& fields) {
        fields("enabled", enabled);
        fields("secondsToShowErrorPopup", secondsToShowErrorPopup);
        fields("secondsToShowFailScreen", secondsToShowFailScreen);
        fields("secondsToWaitFirstSession", secondsToWaitFirstSession);
        fields("secondsToReturnToMenusAfterLoseConnection", secondsToReturnToMenusAfterLoseConnection);
    }
    ConnectionRequiredConfig Convert() const override;
};

/// The guard's settings. Until the server's configuration has come (or its cache has been read), a record of zeros
/// stands, with the guard off.
struct ConnectionRequiredConfig : remoteconfig::BackendConfig<ConnectionRequiredConfig, "ConnectionRequiredConfig"> {
    using Payload = ConnectionRequiredConfigPayload;

    bool Enabled = false;
    int SecondsToShowErrorPopup = 0;  // after the lost-connection screen, and after each retry
    int SecondsToShowFailScreen = 0;
    int SecondsToWaitFirstSession = 0;
    int SecondsToReturnToMenusAfterLoseConnection = 0;

    void Describe(Fields& fields) {
        fields("Enabled", Enabled);
        fields("SecondsToShowErrorPopup", SecondsToShowErrorPopup);
        fields("SecondsToShowFailScreen", SecondsToShowFailScreen);
        fields("SecondsToWaitFirstSession", SecondsToWaitFirstSession);
        fields("SecondsToReturnToMenusAfterLoseConnection", SecondsToReturnToMenusAfterLoseConnection);
    }
};

inline ConnectionRequiredConfig ConnectionRequiredConfigPayload::Convert() const {
    ConnectionRequiredConfig config;
    config.Enabled = enabled;
    config.SecondsToShowErrorPopup = secondsToShowErrorPopup;
    config.SecondsToShowFailScreen = secondsToShowFailScreen;
    config.SecondsToWaitFirstSession = secondsToWaitFirstSession;
    config.SecondsToReturnToMenusAfterLoseConnection = secondsToReturnToMenusAfterLoseConnection;
    return config;
}

/// The guard's two analytics events, each with the device's network reachability by name.
struct ConnectionRequiredAnalytics {
    enum class Event : std::uint8_t { ConnectionRequiredPlayerConnected = 0, ConnectionRequiredPlayerDisconnected = 1 };

    static void LogEvent(Event eventType, const std::string& internetReachability);
};

/// Blocks the game while the game server is out of reach, when the server's configuration asks for that: first a
/// lost-connection screen, then an error popup with a retry button. Once switched off it stays off until the next
/// start. It has no Dispose: the application's holdings destroy it with the application, and its subscriptions are
/// tracked by their subscriber, so they end with it.
class ConnectionRequiredManager : public Tracked {
public:
    /// The loading indicator comes up with the error popup and is never put away: where it sits decides when it goes.
    /// Changes of the application's backend configuration arm the guard or switch it off.
    ConnectionRequiredManager(ConnectionRequiredPresenter& presenter, app::Loading& loadingScreen,
                              core::ScreenOverlay& screenOverlay, IMetagameStatus& status,
                              IMetagameConnection& connection);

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

    static constexpr float timeToWaitKillCam = 8;
    static constexpr float timeToWaitAfterKillCam = 2;

    void Setup();
    void UnregisterEvents();
    void OnRemoteConfigChanged();
    void MetagameConnected();
    void MetagameDisconnected();
    void OnMenusLoaded();
    void OnRetryButtonPopupClick();
    void OnHelpButtonPopupClick();

    void DismissConnectionFailScreen();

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

    core::TagLogger _logger{"connection required manager"};
    Ref<IMetagameStatus> _metagameStatus;
    Ref<IMetagameConnection> _metagameConnection;
    Ref<ConnectionRequiredPresenter> _connectionRequiredPresenter;
    Ref<app::Loading> _loadingScreen;
    Ref<core::ScreenOverlay> _screenOverlay;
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
