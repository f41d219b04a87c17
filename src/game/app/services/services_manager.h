#pragma once

#include "framework/core/logging/tag_logger.h"
#include "game/app/feature_types.h"
#include "game/app/services/routine_runner.h"
#include "game/app/services/services_factory.h"

namespace karvex::app {

/// Owns the game's services through their factory, and tells them of the connection and of the scene changes, in
/// their order of creation.
/// Its disposal is its destruction, with App's. The relays it subscribes are guarded by it, and a signal drops the
/// handlers of an owner that has gone, so it keeps neither the game server's status nor its connection handler to take
/// them back.
class ServicesManager : public Tracked {
public:
    /// Creates the services.
    ServicesManager();
    ~ServicesManager() override;

    void ListenToMetagame(metagame::IMetagameStatus& status);
    void ListenToSceneChange();
    /// The services that wait for the application's start, once every component has been created.
    void CreateServicesOnAppStart() { _servicesFactory.CreateServicesOnAppStart(); }

    /// What hands the services out; `App::ServicesProvider` finds them by type among what it published.
    ServicesFactory& ServiceProvider() { return _servicesFactory; }

    /// The services that are T, in their order of creation, as the list stands at the call.
    template <class T>
    std::vector<Ref<T>> GetServicesOfType() const {
        return _servicesFactory.GetAllServices().GetServicesOfType<T>();
    }

private:
    template <class Listener>
    std::function<void()> Relay(void (Listener::*moment)());

    /// Shared by every service that takes one. Declared before the factory, since C++ ends members in the reverse
    /// order: the services still stop their routines through it as they end.
    RoutineRunner _routineRunner;
    ServicesFactory _servicesFactory{_routineRunner};
    core::TagLogger _logger{"service-manager"};
};

}  // namespace karvex::app
