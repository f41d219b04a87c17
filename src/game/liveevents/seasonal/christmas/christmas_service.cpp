#include "game/liveevents/seasonal/christmas/christmas_service.h"

#include "base/strings.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::liveevents::christmas {

namespace {

constexpr std::string_view ModeWord = "xmas";

bool IsOfTheMode(const LiveEvent& event) {
    return Contains(ToLower(event.type), ModeWord);
}

}  // namespace

ChristmasLiveEventDataFetcher::ChristmasLiveEventDataFetcher(app::IDataFetcherWithError& liveEventsDataFetcher,
                                                             std::string eventId,
                                                             metagame::IMetagameCommunication& communication)
    : _liveEventsDataFetcher(&liveEventsDataFetcher),
      _eventId(std::move(eventId)),
      _christmasLiveEventHandler(communication) {
    _liveEventsDataFetcher->FetchFailed.Subscribe(this, &ChristmasLiveEventDataFetcher::TriggerFetchFailed);
}

ChristmasLiveEventDataFetcher::~ChristmasLiveEventDataFetcher() {
    Dispose();
}

void ChristmasLiveEventDataFetcher::Fetch() {
    if (_liveEventsDataFetcher && _liveEventsDataFetcher->IsDataFetched()) {
        FetchChristmasData();
    } else if (_liveEventsDataFetcher) {
        _liveEventsDataFetcher->FetchSucceeded.Unsubscribe(this, &ChristmasLiveEventDataFetcher::FetchChristmasData);
        _liveEventsDataFetcher->FetchSucceeded.Subscribe(this, &ChristmasLiveEventDataFetcher::FetchChristmasData);
    }
}

void ChristmasLiveEventDataFetcher::FetchChristmasData() {
    if (_liveEventsDataFetcher) {
        _liveEventsDataFetcher->FetchSucceeded.Unsubscribe(this, &ChristmasLiveEventDataFetcher::FetchChristmasData);
    }
    _christmasLiveEventHandler.FetchEventData(
        _eventId, Guard(this, [this](bool success, const ChristmasLiveEventHandler::FetchEventDataResponse& response) {
            if (!success) {
                _errorCode = response.code.empty() ? "KVX-000" : response.code;
                FetchFailed();
            }
            _data = success && response.data ? std::make_shared<ChristmasLiveEventData>(*response.data) : nullptr;
            FetchSucceeded();
        }));
}

bool ChristmasLiveEventDataFetcher::IsDataFetched() const {
    return _liveEventsDataFetcher && _liveEventsDataFetcher->IsDataFetched() &&
           LiveEventsConfig::Get().IsFeatureUnlocked() && _data;
}

std::string ChristmasLiveEventDataFetcher::GetError() const {
    std::string listError = _liveEventsDataFetcher ? _liveEventsDataFetcher->GetError() : std::string();
    return listError.empty() ? _errorCode : listError;
}

void ChristmasLiveEventDataFetcher::Dispose() {
    if (_liveEventsDataFetcher) {
        _liveEventsDataFetcher->FetchFailed.UnsubscribeAll(this);
        _liveEventsDataFetcher->FetchSucceeded.UnsubscribeAll(this);
    }
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

ChristmasLiveEventService::ChristmasLiveEventService(LiveEventsService& liveEventsService,
                                                     metagame::IMetagameCommunication& communication)
    : _logger({"christmas-live-event", "live-events"}),
      _liveEventsService(&liveEventsService),
      _metagameCommunication(&communication) {}

ChristmasLiveEventService::~ChristmasLiveEventService() {
    for (auto& [id, fetcher] : _christmasLiveEventDataFetchers) fetcher->Dispose();
}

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
    const LiveEvents* events = _liveEventsService ? _liveEventsService->GetLiveEvents() : nullptr;
    if (!events) return {};
    for (const LiveEvent& event : events->events) {
        if (event.IsEventRunning() && IsOfTheMode(event)) return event.id;
    }
    return {};
}

bool ChristmasLiveEventService::IsAnyEventComingSoon() const {
    const LiveEvents* events = _liveEventsService ? _liveEventsService->GetLiveEvents() : nullptr;
    if (!events) return false;
    for (const LiveEvent& event : events->events) {
        if (event.IsComingSoon() && IsOfTheMode(event)) return true;
    }
    return false;
}

void ChristmasLiveEventService::ClearCachedData() {
    for (auto& [id, fetcher] : _christmasLiveEventDataFetchers) fetcher->Clear();
}

}  // namespace karvex::liveevents::christmas
