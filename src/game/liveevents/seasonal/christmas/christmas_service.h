#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/ordered_map.h"
#include "base/tracked.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_listeners.h"
#include "game/liveevents/seasonal/christmas/christmas_data.h"
#include "game/liveevents/seasonal/christmas/christmas_handler.h"
#include "game/liveevents/seasonal/seasonal_service.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::liveevents {
class LiveEventsService;
}

namespace karvex::liveevents::christmas {

/// Loads the player's play data of one Christmas event, once the live events are known.
class ChristmasLiveEventDataFetcher final
    : public seasonal::SeasonalLiveEventDataFetcher<ChristmasLiveEventDataFetcher> {
public:
    ChristmasLiveEventDataFetcher(app::IDataFetchStatusReportWithError& liveEventsDataFetcher, std::string eventId,
                                  metagame::IMetagameCommunication& communication);
    /// The service destroys its fetchers as it goes: one going without its dispose step still leaves the list
    /// fetcher, which outlives it, with no call into it.
    ~ChristmasLiveEventDataFetcher() override { Dispose(); }

private:
    friend SeasonalLiveEventDataFetcher;
    void FetchChristmasData() { RequestData(); }
    static constexpr auto requestStep = &ChristmasLiveEventDataFetcher::FetchChristmasData;
    ChristmasLiveEventHandler& ModeHandler() { return _christmasLiveEventHandler; }

    /// The live events' fetcher, which the live-events service keeps for as long as this service lives; never null.
    app::IDataFetchStatusReportWithError* _liveEventsDataFetcher;
    std::string _eventId;
    ChristmasLiveEventHandler _christmasLiveEventHandler;
    std::shared_ptr<ChristmasLiveEventData> _data;
    std::string _errorCode;
};

/// Links the Christmas mode to the live events: finds its event (one whose type says "xmas"), loads the player's
/// play data per event, and makes the proxies through which the mode talks to its server handler. The play data is
/// dropped on leaving a match.
class ChristmasLiveEventService final
    : public seasonal::SeasonalLiveEventService<ChristmasLiveEventService, ChristmasLiveEventDataFetcher,
                                                ChristmasLiveEventProxyHandler> {
public:
    static constexpr std::string_view modeWord = "xmas";

    ChristmasLiveEventService(LiveEventsService& liveEventsService, metagame::IMetagameCommunication& communication);
    /// Services end by their destruction, which disposes the fetchers.
    ~ChristmasLiveEventService() override { Dispose(); }

private:
    friend SeasonalLiveEventService;
    auto& Fetchers() { return _christmasLiveEventDataFetchers; }

    core::TagLogger _logger;
    Ref<LiveEventsService> _liveEventsService;
    OrderedMap<std::string, std::unique_ptr<ChristmasLiveEventDataFetcher>> _christmasLiveEventDataFetchers;
    Ref<metagame::IMetagameCommunication> _metagameCommunication;
};

}  // namespace karvex::liveevents::christmas
