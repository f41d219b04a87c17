#include "game/app/services/services_manager.h"

#include "base/guard.h"
#include "game/app/app.h"
#include "game/app/services/service_listeners.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::app {

ServicesManager::ServicesManager() {
    _servicesFactory.CreateServices();
}

// The manager's disposal is its destruction, with App's. The relays go with it: each is guarded by the manager, so the
// connection handler and the scene and disconnection handlers it left do nothing from then on. The runner's routines
// stop first, so that no routine of a service outlives it. The factory then ends the services, the last made first
// rather than in their order of creation: to end a service here is to destroy it, and a service may stand on one made
// before it (the seasonal events' services on the live events service), which must still be there while it goes.
ServicesManager::~ServicesManager() {
    _routineRunner.Dispose();
}

template <class Listener>
std::function<void()> ServicesManager::Relay(void (Listener::*moment)()) {
    return Guard(this, [this, moment] {
        for (const Ref<Listener>& listener : GetServicesOfType<Listener>()) {
            // A service ended by an earlier one's call is skipped.
            if (listener) (listener.Get()->*moment)();
        }
    });
}

void ServicesManager::ListenToMetagame(metagame::IMetagameStatus& status) {
    status.ExecuteOnConnect(Relay(&IServiceMetagameListener::OnMetagameConnectOnce));
    status.Disconnected.Subscribe(this, Relay(&IServiceMetagameListener::OnMetagameDisconnect));
}

void ServicesManager::ListenToSceneChange() {
    App::MenusLoaded().Subscribe(this, Relay(&IServiceSceneChangeListener::OnSceneChangedToMenus));
    App::LevelLoaded().Subscribe(this, Relay(&IServiceSceneChangeListener::OnSceneChangedToGame));
    App::WillLeaveMenus().Subscribe(this, Relay(&IServiceSceneChangeListener::OnWillLeaveMenus));
    App::WillLeaveLevels().Subscribe(this, Relay(&IServiceSceneChangeListener::OnWillLeaveGame));
}

}  // namespace karvex::app
