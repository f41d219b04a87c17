#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/guard.h"
#include "base/ordered_map.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_listeners.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::liveevents::seasonal {

/// The lookups of a seasonal mode's events in the live events' list, by the word that their type holds.
struct SeasonalModeEvents {
    /// The first running event whose type holds the word in any case, or empty.
    static std::string FirstRunningEventId(const LiveEvents* events, std::string_view modeWord);
    static bool IsAnyEventComingSoon(const LiveEvents* events, std::string_view modeWord);
    /// The live events are known and the feature is unlocked; the fetcher is never null.
    static bool IsListReady(const app::IDataFetchStatusReportWithError* liveEventsDataFetcher);
};

/// Loads the player's play data of one event of a seasonal mode, once the live events are known. `Handler` answers
/// `FetchEventData(eventId, callback(success, response))` with the response's `code` and `data`. Halloween and
/// Christmas share this template, so its request step is `FetchModeData` for both, its mode handler is `_handler`,
/// and the service's map of fetchers is the mode's by its type, not by a name of each mode.
template <class Handler, class Data>
class SeasonalLiveEventDataFetcher : public Tracked, public app::IDataFetcherWithError {
public:
    SeasonalLiveEventDataFetcher(app::IDataFetchStatusReportWithError& liveEventsDataFetcher, std::string eventId,
                                 metagame::IMetagameCommunication& communication)
        : _liveEventsDataFetcher(&liveEventsDataFetcher), _eventId(std::move(eventId)), _handler(communication) {
        _liveEventsDataFetcher->FetchFailed.Subscribe(this, &SeasonalLiveEventDataFetcher::TriggerFetchFailed);
    }
    /// The service destroys its fetchers as it goes: one going without its dispose step still leaves the list
    /// fetcher, which outlives it, with no call into it.
    ~SeasonalLiveEventDataFetcher() override { Dispose(); }

    void Fetch() override {
        if (_liveEventsDataFetcher->IsDataFetched()) {
            FetchModeData();
        } else {
            // Asked again while the list is awaited, the step is still subscribed once: the list's arrival sends one
            // request, not one per call, and the listeners hear one answer.
            _liveEventsDataFetcher->FetchSucceeded.Unsubscribe(this, &SeasonalLiveEventDataFetcher::FetchModeData);
            _liveEventsDataFetcher->FetchSucceeded.Subscribe(this, &SeasonalLiveEventDataFetcher::FetchModeData);
        }
    }
    /// The live events are known and unlocked, and the play data has come.
    bool IsDataFetched() const override { return SeasonalModeEvents::IsListReady(_liveEventsDataFetcher) && _data; }
    /// The live events' error first.
    std::string GetError() const override {
        std::string listError = _liveEventsDataFetcher->GetError();
        return listError.empty() ? _errorCode : listError;
    }
    void Dispose() override {
        _liveEventsDataFetcher->FetchFailed.UnsubscribeAll(this);
        _liveEventsDataFetcher->FetchSucceeded.UnsubscribeAll(this);
        FetchSucceeded.Clear();
        FetchFailed.Clear();
    }
    /// Shared with the presentation and the match, which keep it after the fetcher is cleared.
    const std::shared_ptr<Data>& GetData() const { return _data; }
    void Clear() { _data.reset(); }
    /// Passes on the live events' failure to this fetcher's listeners.
    void TriggerFetchFailed() { FetchFailed(); }

private:
    void FetchModeData() {
        _liveEventsDataFetcher->FetchSucceeded.Unsubscribe(this, &SeasonalLiveEventDataFetcher::FetchModeData);
        _handler.FetchEventData(
            _eventId, Guard(this, [this](bool success, const typename Handler::FetchEventDataResponse& response) {
                if (!success) {
                    // A failure without a code of its own still leaves one, so that the screens have an error to show.
                    _errorCode = response.code.empty() ? "KVX-000" : response.code;
                    FetchFailed();
                }
                // Whatever a failed answer carries is not the player's play data: it would make the failure read as
                // fetched, and a match could start on it.
                _data = success && response.data ? std::make_shared<Data>(*response.data) : nullptr;
                FetchSucceeded();
            }));
    }

    /// The live events' fetcher, which the live-events service keeps for as long as this service lives; never null.
    app::IDataFetchStatusReportWithError* _liveEventsDataFetcher;
    std::string _eventId;
    Handler _handler;
    std::shared_ptr<Data> _data;
    std::string _errorCode;
};

/// Links a seasonal mode to the live events: finds its event, loads the player's play data per event, and makes the
/// proxies through which the mode talks to its server handler. The play data is dropped on leaving a match.
template <class Fetcher, class ProxyHandler>
class SeasonalLiveEventService : public core::IService, public app::IServiceSceneChangeListener {
public:
    SeasonalLiveEventService(LiveEventsService& liveEventsService, metagame::IMetagameCommunication& communication,
                             std::string_view modeWord, std::initializer_list<std::string_view> loggerTags)
        : _logger(loggerTags),
          _liveEventsService(&liveEventsService),
          _metagameCommunication(&communication),
          _modeWord(modeWord) {}
    /// Services have no dispose step of their own here: the service list ends them by destroying them, so the
    /// fetchers are disposed, in map order, when the service goes.
    ~SeasonalLiveEventService() override {
        for (auto& [id, fetcher] : _dataFetchers) fetcher->Dispose();
    }

    /// Made on first request, and kept.
    Fetcher& GetDataFetcher(const std::string& eventId) {
        auto found = _dataFetchers.find(eventId);
        if (found == _dataFetchers.end()) {
            found = _dataFetchers
                        .try_emplace(eventId, std::make_unique<Fetcher>(_liveEventsService->GetLiveEventsDataFetcher(),
                                                                        eventId, *_metagameCommunication))
                        .first;
        }
        return *found->second;
    }
    /// A new one at every call, owned by the caller.
    std::unique_ptr<ProxyHandler> GetHandler(const std::string& eventId) const {
        return std::make_unique<ProxyHandler>(*_metagameCommunication, eventId);
    }
    /// The first running event whose type holds the mode's word, or empty.
    std::string GetFirstAvailableEventId() const {
        return SeasonalModeEvents::FirstRunningEventId(_liveEventsService->LiveEvents(), _modeWord);
    }
    bool IsAnyEventComingSoon() const {
        return SeasonalModeEvents::IsAnyEventComingSoon(_liveEventsService->LiveEvents(), _modeWord);
    }
    void ClearCachedData() {
        for (auto& [id, fetcher] : _dataFetchers) fetcher->Clear();
    }

    void OnWillLeaveGame() override { ClearCachedData(); }

private:
    core::TagLogger _logger;
    Ref<LiveEventsService> _liveEventsService;
    OrderedMap<std::string, std::unique_ptr<Fetcher>> _dataFetchers;
    Ref<metagame::IMetagameCommunication> _metagameCommunication;
    std::string_view _modeWord;
};

}  // namespace karvex::liveevents::seasonal
