#pragma once

#include "game/liveevents/seasonal/halloween/halloween_handler.h"
#include "game/liveevents/seasonal/seasonal_service.h"

namespace karvex::liveevents::halloween {

/// Loads the player's play data of one Halloween event, once the live events are known.
class HalloweenLiveEventDataFetcher final
    : public seasonal::SeasonalLiveEventDataFetcher<HalloweenHandler, HalloweenLiveEventData> {
public:
    using SeasonalLiveEventDataFetcher::SeasonalLiveEventDataFetcher;
};

/// Links the Halloween mode to the live events: its events are those whose type says "halloween".
class HalloweenLiveEventService final
    : public seasonal::SeasonalLiveEventService<HalloweenLiveEventDataFetcher, HalloweenEventProxyHandler> {
public:
    HalloweenLiveEventService(LiveEventsService& liveEventsService, metagame::IMetagameCommunication& communication)
        : SeasonalLiveEventService(liveEventsService, communication, "halloween",
                                   {"halloween-live-event", "live-events"}) {}
};

}  // namespace karvex::liveevents::halloween
