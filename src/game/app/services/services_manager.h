#pragma once

#include "framework/core/services/service_list.h"
#include "game/app/feature_types.h"
#include "game/app/holdings.h"
#include "game/app/services/routine_runner.h"

namespace karvex::app {

/// Owns the game's services, and tells them of the connection and of the scene changes, in their order of creation.
class ServicesManager : public Tracked {
public:
    /// Creates the services.
    ServicesManager();
    ~ServicesManager() override;

    void ListenToMetagame(metagame::IMetagameStatus& status);
    void ListenToSceneChange();

    /// Appends a service, ending an earlier one of its type.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        return _holdings.Publish(_services.AddNewService(std::make_unique<T>(std::forward<Args>(args)...)));
    }

private:
    void CreateServices();
    /// The live-events service, then the services of the modes that stand on it.
    void CreateLiveEventsService();
    void CreateUpgrademaniaService();

    template <class Listener>
    std::function<void()> Relay(void (Listener::*moment)());

    RoutineRunner _routineRunner;
    Holdings _holdings;
    core::ServiceList _services;
};

}  // namespace karvex::app
