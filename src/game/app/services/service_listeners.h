#pragma once

#include "framework/core/services/service_list.h"

namespace karvex::app {

/// For a service that follows the connection to the game server.
class IServiceMetagameListener {
public:
    virtual ~IServiceMetagameListener() = default;

    /// At the first connection only.
    virtual void OnMetagameConnectOnce() = 0;
    virtual void OnMetagameDisconnect() {}
};

/// For a service that follows the changes between the menus and the levels.
class IServiceSceneChangeListener {
public:
    virtual ~IServiceSceneChangeListener() = default;

    virtual void OnSceneChangedToMenus() {}
    virtual void OnSceneChangedToGame() {}
    virtual void OnWillLeaveMenus() {}
    virtual void OnWillLeaveGame() {}
};

}  // namespace karvex::app
