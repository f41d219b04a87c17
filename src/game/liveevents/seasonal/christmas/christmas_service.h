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

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::liveevents {
class LiveEventsService;
}

namespace karvex::liveevents::christmas {

/// Loads the player's play data of one Christmas event, once the live events are known.
class ChristmasLiveEventDataFetcher final : public Tracked, public app::IDataFetcherWithError {
public:
    ChristmasLiveEventDataFetcher(app::IDataFetchStatusReportWithError& liveEventsDataFetcher, std::string eventId,
                                  metagame::IMetagameCommunication& communication);
    /// The service destroys its fetchers as it goes: one going without its dispose step still leaves the list
    /// fetcher, which outlives it, with no call into it.
    ~ChristmasLiveEventDataFetcher() override { Dispose(); }

    /// Asks now, or once the live events have come; each call asks once.
    void Fetch() override;
    /// The live events are known and unlocked, and the play data has come.
    bool IsDataFetched() const override;
    /// The live events' error first.
    std::string GetError() const override;
    void Dispose() override;
    /// Shared with the presentation and the match, which keep it after the fetcher is cleared.
    const std::shared_ptr<ChristmasLiveEventData>& GetData() const { return _data; }
    void Clear() { _data.reset(); }
    /// Passes on the live events' failure to this fetcher's listeners.
    void TriggerFetchFailed() { FetchFailed(); }

private:
    void FetchChristmasData();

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
class ChristmasLiveEventService final : public core::IService, public app::IServiceSceneChangeListener {
public:
    static constexpr std::string_view modeWord = "xmas";

    ChristmasLiveEventService(LiveEventsService& liveEventsService, metagame::IMetagameCommunication& communication);
    /// Services end by their destruction, which disposes the fetchers.
    ~ChristmasLiveEventService() override { Dispose(); }

    /// Made on first request, and kept.
    ChristmasLiveEventDataFetcher& GetDataFetcher(const std::string& eventId);
    /// A new one at every call, owned by the caller.
    std::unique_ptr<ChristmasLiveEventProxyHandler> GetHandler(const std::string& eventId) const;
    /// The first running event whose type holds the mode's word, or empty.
    std::string GetFirstAvailableEventId() const;
    bool IsAnyEventComingSoon() const;
    void ClearCachedData();
    /// Disposes every fetcher, in map order.
    void Dispose();

    void OnWillLeaveGame() override { ClearCachedData(); }

private:
    core::TagLogger _logger;
    Ref<LiveEventsService> _liveEventsService;
    OrderedMap<std::string, std::unique_ptr<ChristmasLiveEventDataFetcher>> _christmasLiveEventDataFetchers;
    Ref<metagame::IMetagameCommunication> _metagameCommunication;
};

}  // namespace karvex::liveevents::christmas
