/*
 * Builds the Halloween service and its per-event data fetchers, and instantiates the shared
 * seasonal templates for them. Each fetcher listens to the live events' fetcher from construction
 * on, so a failure there is passed on as its own.
 */
#include "game/liveevents/seasonal/halloween/halloween_service.h"

#include "game/liveevents/seasonal/seasonal_service_impl.h"

namespace karvex::liveevents::halloween {

HalloweenLiveEventDataFetcher::HalloweenLiveEventDataFetcher(
    app::IDataFetchStatusReportWithError& liveEventsDataFetcher, std::string eventId,
    metagame::IMetagameCommunication& communication)
    : _liveEventsDataFetcher(&liveEventsDataFetcher), _eventId(std::move(eventId)), _halloweenHandler(communication) {
    // Subscribes with this object as the key; the destructor's Dispose() must drop the entry
    // before the object's memory goes.
    _liveEventsDataFetcher->FetchFailed.Subscribe(this, &HalloweenLiveEventDataFetcher::TriggerFetchFailed);
}

HalloweenLiveEventService::HalloweenLiveEventService(LiveEventsService& liveEventsService,
                                                     metagame::IMetagameCommunication& communication)
    : _logger({"halloween-live-event", "live-events"}),
      _liveEventsService(&liveEventsService),
      _metagameCommunication(&communication) {}

}  // namespace karvex::liveevents::halloween

template class karvex::liveevents::seasonal::SeasonalLiveEventDataFetcher<
    karvex::liveevents::halloween::HalloweenLiveEventDataFetcher>;
// The template finds the fetcher map through the service's Fetchers(), which is private and
// reached by friendship.
template class karvex::liveevents::seasonal::SeasonalLiveEventService<
    karvex::liveevents::halloween::HalloweenLiveEventService,
    karvex::liveevents::halloween::HalloweenLiveEventDataFetcher,
    karvex::liveevents::halloween::HalloweenEventProxyHandler>;
