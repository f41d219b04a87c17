#pragma once

#include "game/app/feature_types.h"
#include "game/app/services/routine_runner.h"
#include "game/app/services/services_factory.h"

namespace karvex::app {

/// Owns the game's services through their factory, and tells them of the connection and of the scene changes, in
/// their order of creation. No service waits for the application's start: the only one that would, the play time of
/// the China-compliant edition, does not exist in this edition (`IPlaytimeService::Current` answers none). The relays
/// do not log and the factory has nothing to report, so neither keeps a tagged logger.
class ServicesManager : public Tracked {
public:
    /// Creates the services.
    ServicesManager();
    ~ServicesManager() override;

    void ListenToMetagame(metagame::IMetagameStatus& status);
    void ListenToSceneChange();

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

    /// Shared by every service that takes one.
    RoutineRunner _routineRunner;
    ServicesFactory _servicesFactory{_routineRunner};
};

}  // namespace karvex::app
