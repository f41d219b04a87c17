#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/guard.h"
#include "base/ref.h"
#include "framework/core/logging/tag_logger.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/model/live_event.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::liveevents {

/// What holds the current list of events.
class ILiveEventsDataProvider {
public:
    virtual ~ILiveEventsDataProvider() = default;
    virtual const std::shared_ptr<LiveEvents>& GetLiveEvents() const = 0;

    /// The event of that id in the current list, or none.
    LiveEvent* FindEvent(std::string_view id) const {
        const auto& events = GetLiveEvents();
        return events ? events->GetEvent(id) : nullptr;
    }
};

/// Loads the feature's configuration.
class LiveEventsConfigDataFetcher final : public Tracked, public app::IDataFetcherWithError {
public:
    explicit LiveEventsConfigDataFetcher(metagame::IMetagameCommunication& communication);

    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    std::string GetError() const override { return _errorCode; }
    /// Drops every subscriber of both events.
    void Dispose() override;
    /// Saves the configuration and tells of success, leaving the fetched flag and the error as they are.
    void OnFetchSuccess(const std::optional<LiveEventsConfig>& configs);

private:
    Ref<metagame::IMetagameCommunication> _metagameCommunication;
    bool _fetched = false;
    std::string _errorCode;
};

/// Loads every event of the player.
class LiveEventsDataFetcher final : public Tracked, public app::IDataFetcherWithError {
public:
    explicit LiveEventsDataFetcher(metagame::IMetagameCommunication& communication);

    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    std::string GetError() const override { return _errorCode; }
    /// Drops every subscriber of both events.
    void Dispose() override;
    /// The last good list, or none.
    const std::shared_ptr<LiveEvents>& GetLiveEvents() const { return _liveEvents; }

private:
    std::string _errorCode;
    std::shared_ptr<LiveEvents> _liveEvents;
    bool _fetched = false;
    Ref<metagame::IMetagameCommunication> _metagameCommunication;
};

/// Loads the configuration and then, while the feature is unlocked, the events, which it enriches with the marks that
/// the device keeps.
class LiveEventsDataFetcherOrchestrator final : public Tracked,
                                                public app::IDataFetcherWithError,
                                                public ILiveEventsDataProvider {
public:
    LiveEventsDataFetcherOrchestrator(const core::TagLogger& logger, metagame::IMetagameCommunication& communication);

    void Fetch() override { _liveEventsConfigDataFetcher.Fetch(); }
    void FetchConfig() { Fetch(); }
    void FetchLiveEvents() { _liveEventsDataFetcher.Fetch(); }
    bool IsDataFetched() const override;
    std::string GetError() const override;
    void Dispose() override;
    const std::shared_ptr<LiveEvents>& GetLiveEvents() const override { return _liveEvents; }

private:
    void OnConfigFetchSuccess();
    void OnDataFetchSuccess();
    void TriggerFetchFail() { FetchFailed(); }

    core::TagLogger _logger;
    std::shared_ptr<LiveEvents> _liveEvents;
    LiveEventsDataFetcher _liveEventsDataFetcher;
    LiveEventsConfigDataFetcher _liveEventsConfigDataFetcher;
};

/// Sets the marks of the device on freshly fetched events.
struct LiveEventsFactory {
    static LiveEvents& EnrichLiveEventsData(LiveEvents& liveEvents);
    /// Gives the event an empty hub record when it has none, and reads its two marks; also for an event reloaded on
    /// its own, whose answer carries neither.
    static void EnrichLiveEvent(LiveEvent& liveEvent);
};

/// Retries a failed fetch after 2, 4, 8... seconds of real time, without end; a success starts again from 2.
class LiveEventsRetryDataFetcher final : public app::RelayingRetryDataFetcher {
public:
    /// The wrapped fetcher and the runner must outlive it.
    using RelayingRetryDataFetcher::RelayingRetryDataFetcher;
};

/// Reloads one event, after the list is known, and puts it in the running game's list in place of the old one.
class LiveEventSingleEventDataFetcher final : public Tracked, public app::IDataFetcherWithError {
public:
    LiveEventSingleEventDataFetcher(std::string liveEventId, metagame::IMetagameCommunication& communication,
                                    app::IDataFetchStatusReportWithError& liveEventsDataFetcher,
                                    const core::TagLogger& logger);

    void Fetch() override;
    bool IsDataFetched() const override;
    std::string GetError() const override;
    void Dispose() override;

private:
    void FetchEventData();
    /// Every failure of the list fetch is this fetcher's failure too.
    void TriggerFetchFailed() { FetchFailed(); }

    bool _fetching = false;
    std::string _errorCode;
    core::TagLogger _logger;
    Ref<app::IDataFetchStatusReportWithError> _liveEventsDataFetcher;
    std::string _liveEventId;
    Ref<metagame::IMetagameCommunication> _metagameCommunication;
    Subscription _listFailed;
    Subscription _listSucceeded;
};

/// Loads the leaderboard of one event of the running game's list.
class LiveEventLeaderboardDataFetcher final : public Tracked, public app::IDataFetcherWithError {
public:
    LiveEventLeaderboardDataFetcher(const core::TagLogger& logger, metagame::IMetagameCommunication& communication,
                                    std::string liveEventId);

    void Fetch() override;
    /// Entries there, or the player not yet ranked, and the final standing not awaited.
    bool IsDataFetched() const override;
    std::string GetError() const override { return _errorCode; }
    /// Drops the subscribers; an answer still to come stores the leaderboard all the same while the event's handler
    /// lives. A refetch destroys the handler, and with it the answer's guarded callback: the next handler's fetch
    /// brings the leaderboard again.
    void Dispose() override {
        FetchSucceeded.Clear();
        FetchFailed.Clear();
    }

private:
    bool _fetching = false;
    std::string _errorCode;
    core::TagLogger _logger;
    Ref<metagame::IMetagameCommunication> _metagameCommunication;
    std::string _liveEventId;
};

}  // namespace karvex::liveevents
