#include "game/liveevents/seasonal/christmas/christmas_service.h"

#include "base/guard.h"
#include "game/liveevents/seasonal/seasonal_service.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::liveevents::christmas {

ChristmasLiveEventDataFetcher::ChristmasLiveEventDataFetcher(
    app::IDataFetchStatusReportWithError& liveEventsDataFetcher, std::string eventId,
    metagame::IMetagameCommunication& communication)
    : _liveEventsDataFetcher(&liveEventsDataFetcher),
      _eventId(std::move(eventId)),
      _christmasLiveEventHandler(communication) {
    _liveEventsDataFetcher->FetchFailed.Subscribe(this, &ChristmasLiveEventDataFetcher::TriggerFetchFailed);
}

void ChristmasLiveEventDataFetcher::Fetch() {
    if (_liveEventsDataFetcher->IsDataFetched()) {
        FetchChristmasData();
    } else {
        _liveEventsDataFetcher->FetchSucceeded.Subscribe(this, &ChristmasLiveEventDataFetcher::FetchChristmasData);
    }
}

bool ChristmasLiveEventDataFetcher::IsDataFetched() const {
    return seasonal::SeasonalModeEvents::IsListReady(_liveEventsDataFetcher) && _data;
}

std::string ChristmasLiveEventDataFetcher::GetError() const {
    std::string listError = _liveEventsDataFetcher->GetError();
    return listError.empty() ? _errorCode : listError;
}

void ChristmasLiveEventDataFetcher::Dispose() {
    // Every subscription of this fetcher goes, also a request step that several fetches made while the list was
    // awaited left there: a disposed fetcher is to ask for nothing when the list comes.
    _liveEventsDataFetcher->FetchFailed.UnsubscribeAll(this);
    _liveEventsDataFetcher->FetchSucceeded.UnsubscribeAll(this);
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void ChristmasLiveEventDataFetcher::FetchChristmasData() {
    _liveEventsDataFetcher->FetchSucceeded.Unsubscribe(this, &ChristmasLiveEventDataFetcher::FetchChristmasData);
    _christmasLiveEventHandler.FetchEventData(
        _eventId, Guard(this, [this](bool success, const ChristmasLiveEventHandler::FetchEventDataResponse& response) {
            if (!success) {
                // A failure without a code of its own still leaves one, so that the screens have an error to show.
                _errorCode = response.code.empty() ? "KVX-000" : response.code;
                FetchFailed();
            }
            // Whatever a failed answer carries is not the player's play data: it would make the failure read as
            // fetched, and a match could start on it.
            _data = success && response.data ? std::make_shared<ChristmasLiveEventData>(*response.data) : nullptr;
            FetchSucceeded();
        }));
}

ChristmasLiveEventService::ChristmasLiveEventService(LiveEventsService& liveEventsService,
                                                     metagame::IMetagameCommunication& communication)
    : _logger({"christmas-live-event", "live-events"}),
      _liveEventsService(&liveEventsService),
      _metagameCommunication(&communication) {}

ChristmasLiveEventDataFetcher& ChristmasLiveEventService::GetDataFetcher(const std::string& eventId) {
    auto found = _christmasLiveEventDataFetchers.find(eventId);
    if (found == _christmasLiveEventDataFetchers.end()) {
        found = _christmasLiveEventDataFetchers
                    .try_emplace(eventId,
                                 std::make_unique<ChristmasLiveEventDataFetcher>(
                                     _liveEventsService->GetLiveEventsDataFetcher(), eventId, *_metagameCommunication))
                    .first;
    }
    return *found->second;
}

std::unique_ptr<ChristmasLiveEventProxyHandler> ChristmasLiveEventService::GetHandler(
    const std::string& eventId) const {
    return std::make_unique<ChristmasLiveEventProxyHandler>(*_metagameCommunication, eventId);
}

std::string ChristmasLiveEventService::GetFirstAvailableEventId() const {
    return seasonal::SeasonalModeEvents::FirstRunningEventId(_liveEventsService->LiveEvents(), modeWord);
}

bool ChristmasLiveEventService::IsAnyEventComingSoon() const {
    return seasonal::SeasonalModeEvents::IsAnyEventComingSoon(_liveEventsService->LiveEvents(), modeWord);
}

void ChristmasLiveEventService::ClearCachedData() {
    for (auto& [id, fetcher] : _christmasLiveEventDataFetchers) fetcher->Clear();
}

void ChristmasLiveEventService::Dispose() {
    for (auto& [id, fetcher] : _christmasLiveEventDataFetchers) fetcher->Dispose();
}

}  // namespace karvex::liveevents::christmas
