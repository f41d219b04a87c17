/*
 * Constructs the event's data fetcher and the service, and instantiates the shared seasonal
 * templates that supply the rest of their behaviour. Both classes hold what they are given by
 * address, so those objects must outlive them.
 */
#include "game/liveevents/seasonal/christmas/christmas_service.h"

#include "game/liveevents/seasonal/seasonal_service_impl.h"

namespace karvex::liveevents::christmas {

ChristmasLiveEventDataFetcher::ChristmasLiveEventDataFetcher(
    app::IDataFetchStatusReportWithError& liveEventsDataFetcher, std::string eventId,
    metagame::IMetagameCommunication& communication)
    : _liveEventsDataFetcher(&liveEventsDataFetcher),
      _eventId(std::move(eventId)),
      _christmasLiveEventHandler(communication) {
    // The subscription records this object's address, so a fetcher must stay where it was built;
    // the service's map holds each one by unique_ptr for that.
    _liveEventsDataFetcher->FetchFailed.Subscribe(this, &ChristmasLiveEventDataFetcher::TriggerFetchFailed);
}

ChristmasLiveEventService::ChristmasLiveEventService(LiveEventsService& liveEventsService,
                                                     metagame::IMetagameCommunication& communication)
    : _logger({"christmas-live-event", "live-events"}),
      _liveEventsService(&liveEventsService),
      _metagameCommunication(&communication) {}

}  // namespace karvex::liveevents::christmas

// Placed after the constructors, outside the namespace, where both derived classes are complete.
template class karvex::liveevents::seasonal::SeasonalLiveEventDataFetcher<
    karvex::liveevents::christmas::ChristmasLiveEventDataFetcher>;
template class karvex::liveevents::seasonal::SeasonalLiveEventService<
    karvex::liveevents::christmas::ChristmasLiveEventService,
    karvex::liveevents::christmas::ChristmasLiveEventDataFetcher,
    karvex::liveevents::christmas::ChristmasLiveEventProxyHandler>;
