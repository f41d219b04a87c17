#pragma once

#include "game/liveevents/seasonal/christmas/christmas_data.h"
#include "game/liveevents/seasonal/christmas/christmas_handler.h"
#include "game/liveevents/seasonal/seasonal_service.h"

namespace karvex::liveevents::christmas {

/// Loads the player's play data of one Christmas event, once the live events are known.
class ChristmasLiveEventDataFetcher final
    : public seasonal::SeasonalLiveEventDataFetcher<ChristmasLiveEventHandler, ChristmasLiveEventData> {
public:
    using SeasonalLiveEventDataFetcher::SeasonalLiveEventDataFetcher;
};

/// Links the Christmas mode to the live events: its events are those whose type says "xmas".
class ChristmasLiveEventService final
    : public seasonal::SeasonalLiveEventService<ChristmasLiveEventDataFetcher, ChristmasLiveEventProxyHandler> {
public:
    ChristmasLiveEventService(LiveEventsService& liveEventsService, metagame::IMetagameCommunication& communication)
        : SeasonalLiveEventService(liveEventsService, communication, "xmas", {"christmas-live-event", "live-events"}) {}
};

}  // namespace karvex::liveevents::christmas
