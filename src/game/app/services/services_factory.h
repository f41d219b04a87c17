#pragma once

#include <memory>
#include <vector>

#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "game/app/holdings.h"
#include "game/app/services/routine_runner.h"

namespace karvex::liveevents {
class LiveEventsService;
}
namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::app {

/// Builds the game's services with what each needs, keeps them in their order of creation, and hands them out to
/// `App::ServicesProvider`.
class ServicesFactory {
public:
    /// The runner serves every service that runs timed routines.
    explicit ServicesFactory(IRoutineRunner& routineRunner) : _routineRunner(routineRunner) {}
    ~ServicesFactory();
    ServicesFactory(const ServicesFactory&) = delete;

    void CreateServices();
    /// The services that wait for the application's start.
    void CreateServicesOnAppStart();

    /// Appends a service, ending an earlier one of its type.
    template <class T, class... Args>
    T& AddNewService(Args&&... args) {
        return _holdings.Publish(_services.AddNewService(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    /// In their order of creation.
    const core::ServiceList& GetAllServices() const { return _services; }

private:
    /// The live-events service, then the services of the modes that stand on it.
    void CreateLiveEventsService();
    /// The zivaz-aru event's service, on the live-events service and the game server's communication.
    void CreateZivazAruService(liveevents::LiveEventsService& liveEvents,
                               metagame::IMetagameCommunication& communication);
    void CreateUpgrademaniaService();

    core::ServiceList _services;
    /// The services as the application hands them out, one of each type.
    Holdings _holdings;
    IRoutineRunner& _routineRunner;
    core::TagLogger _logger{"services-factory"};
};

}  // namespace karvex::app
