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
#include "game/liveevents/seasonal/halloween/halloween_handler.h"
#include "game/liveevents/seasonal/seasonal_service.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::liveevents {
class LiveEventsService;
}

namespace karvex::liveevents::halloween {

/// Loads the player's play data of one Halloween event, once the live events are known.
class HalloweenLiveEventDataFetcher final
    : public seasonal::SeasonalLiveEventDataFetcher<HalloweenLiveEventDataFetcher> {
public:
    HalloweenLiveEventDataFetcher(app::IDataFetchStatusReportWithError& liveEventsDataFetcher, std::string eventId,
                                  metagame::IMetagameCommunication& communication);
    /// The service destroys its fetchers as it goes: one going without its dispose step still leaves the list
    /// fetcher, which outlives it, with no call into it.
    ~HalloweenLiveEventDataFetcher() override { Dispose(); }

private:
    friend SeasonalLiveEventDataFetcher;
    void FetchHalloweenData() { RequestData(); }
    static constexpr auto requestStep = &HalloweenLiveEventDataFetcher::FetchHalloweenData;
    HalloweenHandler& ModeHandler() { return _halloweenHandler; }

    /// The live events' fetcher, which the live-events service keeps for as long as this service lives; never null.
    app::IDataFetchStatusReportWithError* _liveEventsDataFetcher;
    std::string _eventId;
    HalloweenHandler _halloweenHandler;
    std::shared_ptr<HalloweenLiveEventData> _data;
    std::string _errorCode;
};

/// Links the Halloween mode to the live events: finds its event (one whose type says "halloween"), loads the player's
/// play data per event, and makes the proxies through which the mode talks to its server handler. The play data is
/// dropped on leaving a match.
class HalloweenLiveEventService final
    : public seasonal::SeasonalLiveEventService<HalloweenLiveEventService, HalloweenLiveEventDataFetcher,
                                                HalloweenEventProxyHandler> {
public:
    static constexpr std::string_view modeWord = "halloween";

    HalloweenLiveEventService(LiveEventsService& liveEventsService, metagame::IMetagameCommunication& communication);
    /// Services end by their destruction, which disposes the fetchers.
    ~HalloweenLiveEventService() override { Dispose(); }

private:
    friend SeasonalLiveEventService;
    auto& Fetchers() { return _halloweenLiveEventDataFetchers; }

    core::TagLogger _logger;
    Ref<LiveEventsService> _liveEventsService;
    OrderedMap<std::string, std::unique_ptr<HalloweenLiveEventDataFetcher>> _halloweenLiveEventDataFetchers;
    Ref<metagame::IMetagameCommunication> _metagameCommunication;
};

}  // namespace karvex::liveevents::halloween
