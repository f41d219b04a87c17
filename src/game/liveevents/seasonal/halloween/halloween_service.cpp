#include "game/liveevents/seasonal/halloween/halloween_service.h"

#include "base/guard.h"
#include "game/liveevents/seasonal/seasonal_service.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::liveevents::halloween {

HalloweenLiveEventDataFetcher::HalloweenLiveEventDataFetcher(
    app::IDataFetchStatusReportWithError& liveEventsDataFetcher, std::string eventId,
    metagame::IMetagameCommunication& communication)
    : _liveEventsDataFetcher(&liveEventsDataFetcher), _eventId(std::move(eventId)), _halloweenHandler(communication) {
    _liveEventsDataFetcher->FetchFailed.Subscribe(this, &HalloweenLiveEventDataFetcher::TriggerFetchFailed);
}

void HalloweenLiveEventDataFetcher::Fetch() {
    if (_liveEventsDataFetcher->IsDataFetched()) {
        FetchHalloweenData();
    } else {
        _liveEventsDataFetcher->FetchSucceeded.Subscribe(this, &HalloweenLiveEventDataFetcher::FetchHalloweenData);
    }
}

bool HalloweenLiveEventDataFetcher::IsDataFetched() const {
    return seasonal::SeasonalModeEvents::IsListReady(_liveEventsDataFetcher) && _data;
}

std::string HalloweenLiveEventDataFetcher::GetError() const {
    std::string listError = _liveEventsDataFetcher->GetError();
    return listError.empty() ? _errorCode : listError;
}

void HalloweenLiveEventDataFetcher::Dispose() {
    // Every subscription of this fetcher goes, also a request step that several fetches made while the list was
    // awaited left there: a disposed fetcher is to ask for nothing when the list comes.
    _liveEventsDataFetcher->FetchFailed.UnsubscribeAll(this);
    _liveEventsDataFetcher->FetchSucceeded.UnsubscribeAll(this);
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void HalloweenLiveEventDataFetcher::FetchHalloweenData() {
    _liveEventsDataFetcher->FetchSucceeded.Unsubscribe(this, &HalloweenLiveEventDataFetcher::FetchHalloweenData);
    _halloweenHandler.FetchEventData(
        _eventId, Guard(this, [this](bool success, const HalloweenHandler::FetchEventDataResponse& response) {
            if (!success) {
                // A failure without a code of its own still leaves one, so that the screens have an error to show.
                _errorCode = response.code.empty() ? "KVX-000" : response.code;
                FetchFailed();
            }
            // Whatever a failed answer carries is not the player's play data: it would make the failure read as
            // fetched, and a match could start on it.
            _data = success && response.data ? std::make_shared<HalloweenLiveEventData>(*response.data) : nullptr;
            FetchSucceeded();
        }));
}

HalloweenLiveEventService::HalloweenLiveEventService(LiveEventsService& liveEventsService,
                                                     metagame::IMetagameCommunication& communication)
    : _logger({"halloween-live-event", "live-events"}),
      _liveEventsService(&liveEventsService),
      _metagameCommunication(&communication) {}

HalloweenLiveEventDataFetcher& HalloweenLiveEventService::GetDataFetcher(const std::string& eventId) {
    auto found = _halloweenLiveEventDataFetchers.find(eventId);
    if (found == _halloweenLiveEventDataFetchers.end()) {
        found = _halloweenLiveEventDataFetchers
                    .try_emplace(eventId,
                                 std::make_unique<HalloweenLiveEventDataFetcher>(
                                     _liveEventsService->GetLiveEventsDataFetcher(), eventId, *_metagameCommunication))
                    .first;
    }
    return *found->second;
}

std::unique_ptr<HalloweenEventProxyHandler> HalloweenLiveEventService::GetHandler(const std::string& eventId) const {
    return std::make_unique<HalloweenEventProxyHandler>(*_metagameCommunication, eventId);
}

std::string HalloweenLiveEventService::GetFirstAvailableEventId() const {
    return seasonal::SeasonalModeEvents::FirstRunningEventId(_liveEventsService->LiveEvents(), modeWord);
}

bool HalloweenLiveEventService::IsAnyEventComingSoon() const {
    return seasonal::SeasonalModeEvents::IsAnyEventComingSoon(_liveEventsService->LiveEvents(), modeWord);
}

void HalloweenLiveEventService::ClearCachedData() {
    for (auto& [id, fetcher] : _halloweenLiveEventDataFetchers) fetcher->Clear();
}

void HalloweenLiveEventService::Dispose() {
    for (auto& [id, fetcher] : _halloweenLiveEventDataFetchers) fetcher->Dispose();
}

}  // namespace karvex::liveevents::halloween
