#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_listeners.h"
#include "game/clans/squadwars/squad_wars_data.h"
#include "game/clans/squadwars/squad_wars_handler.h"

namespace karvex::liveevents {
class LiveEventsService;
struct LiveEvent;
}  // namespace karvex::liveevents

namespace karvex::clans {

/// The squad's participation and war status in one event; it waits for the live events before it asks. Its
/// subscriptions go with it (it is their owner), so only the service's end disposes it.
class SquadWarsLiveEventDataFetcher : public app::IDataFetcherWithError, public Tracked {
public:
    SquadWarsLiveEventDataFetcher(liveevents::LiveEventsService& liveEvents, std::string eventId,
                                  SquadWarsLiveEventProxyHandler& handler);

    void Fetch() override;
    bool IsDataFetched() const override;
    std::string GetError() const override;
    void Dispose() override;
    void Clear();
    /// None until fetched.
    const std::shared_ptr<SquadWarsLiveEventData>& GetData() const { return _data; }

    /// The participation that the server just accepted becomes the held record's; the one last reported stays. An
    /// answer that comes before the first fetch has no record to change.
    void OnParticipationStatusChanged(bool participation);
    /// The live events' fetch failed, and with it this one.
    void TriggerFetchFailed();
    void TriggerSucceeded();

private:
    void FetchSquadParticipation();
    void Fail(const std::string& code);

    liveevents::LiveEventsService& _liveEvents;
    std::string _eventId;
    SquadWarsLiveEventProxyHandler& _handler;
    std::shared_ptr<SquadWarsLiveEventData> _data;
    std::string _errorCode;
    bool _fetched = false;
    bool _lastOptIn = false;
};

/// A war's result. The record stays when fetched again, and with it whether its rewards were collected.
class SquadWarsLiveEventWarResultDataFetcher : public app::IDataFetcherWithError, public Tracked {
public:
    SquadWarsLiveEventWarResultDataFetcher(liveevents::LiveEventsService& liveEvents, std::string eventId,
                                           metagame::IMetagameCommunication& communication);

    void Fetch() override;
    bool IsDataFetched() const override;
    std::string GetError() const override;
    void Dispose() override;
    const std::shared_ptr<SquadWarsLiveEventWarResultData>& GetData() const { return _data; }
    void TriggerFetchFailed();

private:
    void FetchSquadWarsResult();

    liveevents::LiveEventsService& _liveEvents;
    std::string _eventId;
    SquadWarsLiveEventHandler _handler;
    std::shared_ptr<SquadWarsLiveEventWarResultData> _data;
    std::string _errorCode;
    bool _fetched = false;
};

/// The game service of the squad-wars live event: its events among the live events, one fetcher of each kind an
/// event, and the one handler through which the squad signs up. The handler is the service's own rather than one in a
/// static slot: a slot outlives the application, and the handler in it would keep the connection of an application
/// that has gone, while a second service (the game restarted) would leave the first one's fetchers on a handler it
/// had replaced. The application makes one such service, and the handler goes with it. Services end by destruction,
/// which disposes the participation fetchers.
class SquadWarsLiveEventService final : public core::IService, public app::IServiceSceneChangeListener {
public:
    SquadWarsLiveEventService(liveevents::LiveEventsService& liveEvents,
                              metagame::IMetagameCommunication& communication);
    ~SquadWarsLiveEventService() override;

    SquadWarsLiveEventDataFetcher& GetDataFetcher(const std::string& eventId);
    SquadWarsLiveEventWarResultDataFetcher& GetWarResultFetcher(const std::string& eventId);
    SquadWarsLiveEventProxyHandler& GetHandler() { return *_handler; }
    /// Empty when no squad-wars event runs.
    std::string GetFirstAvailableEventId() const;
    std::string GetAvailableEventId(int index) const;
    const liveevents::LiveEvent* GetFirstComingSoonEvent() const;
    const liveevents::LiveEvent* GetFirstEndedEvent() const;
    void ClearCachedData();

    void OnWillLeaveGame() override { ClearCachedData(); }

    /// Whether the event is of the squad-wars kind, whatever the case of its type.
    static bool IsSquadWars(const liveevents::LiveEvent& event);

private:
    core::TagLogger _logger{"squadWars-live-event", "live-events"};
    liveevents::LiveEventsService& _liveEvents;
    metagame::IMetagameCommunication& _communication;
    std::unique_ptr<SquadWarsLiveEventProxyHandler> _handler;
    std::map<std::string, std::unique_ptr<SquadWarsLiveEventDataFetcher>> _dataFetchers;
    std::map<std::string, std::unique_ptr<SquadWarsLiveEventWarResultDataFetcher>> _warResultFetchers;
};

}  // namespace karvex::clans
