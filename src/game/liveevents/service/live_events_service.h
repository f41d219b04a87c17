#pragma once

#include <memory>
#include <string>

#include "base/ordered_map.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/routine_runner.h"
#include "game/app/services/service_listeners.h"
#include "game/liveevents/service/data_fetchers.h"
#include "game/liveevents/service/event_handler.h"
#include "game/liveevents/service/live_events_handler.h"

namespace karvex::metagame {
class IMetagameStatus;
}
namespace karvex::support {
class INotificationScheduler;
}

namespace karvex::liveevents {

class IClientGameplayDataReporter;

/// Everything the client knows about live events: the configuration and the events, fetched on the first connection
/// and again after each level, one handler per event, the end of each event reported once, the local notifications
/// and the reporter of campaign missions.
class LiveEventsService final : public core::IService,
                                public app::IServiceMetagameListener,
                                public app::IServiceSceneChangeListener {
public:
    LiveEventsService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status,
                      app::IRoutineRunner& routineRunner);
    ~LiveEventsService() override;

    /// None until the first successful fetch of the events. Readers share it, and see in-place replacements.
    liveevents::LiveEvents* LiveEvents() const { return _liveEventsDataProvider->GetLiveEvents().get(); }
    /// The same list as the shared object the orchestrator holds, for a reader that outlives a refetch's replacement
    /// (the notification scheduler keeps it after the service has gone).
    const std::shared_ptr<liveevents::LiveEvents>& SharedLiveEvents() const {
        return _liveEventsDataProvider->GetLiveEvents();
    }
    /// The retrying fetcher of the configuration and the events, which screens watch. It is handed out as a fetcher,
    /// not only as a status: the composite fetchers of the hub and the squad screens start it with their own members.
    app::IDataFetcherWithError& GetLiveEventsDataFetcher() { return *_liveEventsDataFetcherOrchestrator; }
    /// One per id, made on first request; dropped by Refetch.
    EventHandler& GetEventHandler(const std::string& eventID);
    LiveEventsHandler& GetLiveEventHandler(const std::string& eventID);
    /// The event the player last entered from the hub. It is kept by its id and looked up in the current list, since
    /// a fetch replaces the list's events and a kept pointer would be left dangling; null once it is no longer listed.
    const LiveEvent* CurrentEvent() const;
    void SetCurrentEvent(const LiveEvent* liveEvent);
    IClientGameplayDataReporter& ClientGameplayDataReporter() const { return *_clientGameplayDataReporter; }
    /// Setting none puts the service's own null reporter back, so that the reporter is never missing.
    void SetClientGameplayDataReporter(std::shared_ptr<IClientGameplayDataReporter> reporter);
    /// The scheduler of the live events' notifications; it outlives the service. Before any service has set one (a
    /// notification list read at start-up), a null scheduler is made on first use.
    static support::INotificationScheduler& GetNotificationScheduler();
    /// Drops every event handler and fetches the configuration and the events again.
    void Refetch();

    void OnMetagameConnectOnce() override;
    void OnWillLeaveGame() override { Refetch(); }
    void OnLocalPlayerLeftClan(bool wasKicked);
    void OnLocalPlayerJoinedClan(bool approved, const std::string& clanName, const std::string& clanId);

    /// Forgets the device's keys of events that are no longer delivered.
    void CleanKeys() const;

private:
    void OnFetchSucceeded();
    void CleanOldProgressKeys();
    void DisposeHandlers();

    core::TagLogger _logger;
    Ref<metagame::IMetagameCommunication> _metagameCommunication;
    Ref<metagame::IMetagameStatus> _metagameStatus;
    OrderedMap<std::string, std::unique_ptr<EventHandler>> _eventsHandlers;
    OrderedMap<std::string, std::unique_ptr<LiveEventsHandler>> _liveEventsHandlers;
    // The orchestrator, held as the list it provides; the retrying fetcher wraps it.
    std::unique_ptr<ILiveEventsDataProvider> _liveEventsDataProvider;
    std::unique_ptr<app::IDataFetcherWithError> _liveEventsDataFetcherOrchestrator;
    std::string _currentEventId;
    std::shared_ptr<IClientGameplayDataReporter> _clientGameplayDataReporter;
    std::shared_ptr<IClientGameplayDataReporter> _nullClientGameplayDataReporter;
    Subscription _cleanKeysSubscription;
};

/// The events that the running game's service lists; none without a running game or before the first fetch.
liveevents::LiveEvents* ListedEvents();
/// The event of that id that the running game's service lists; null without a running game or such an event.
const LiveEvent* FindListedEvent(const std::string& id);

}  // namespace karvex::liveevents
