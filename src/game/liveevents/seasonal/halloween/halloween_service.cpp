#include "game/liveevents/seasonal/halloween/halloween_service.h"

#include "base/strings.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::liveevents::halloween {

namespace {

constexpr std::string_view ModeWord = "halloween";

bool IsOfTheMode(const LiveEvent& event) {
    return Contains(ToLower(event.type), ModeWord);
}

}  // namespace

HalloweenLiveEventDataFetcher::HalloweenLiveEventDataFetcher(app::IDataFetcherWithError& liveEventsDataFetcher,
                                                             std::string eventId,
                                                             metagame::IMetagameCommunication& communication)
    : _liveEventsDataFetcher(&liveEventsDataFetcher), _eventId(std::move(eventId)), _halloweenHandler(communication) {
    _liveEventsDataFetcher->FetchFailed.Subscribe(this, &HalloweenLiveEventDataFetcher::TriggerFetchFailed);
}

HalloweenLiveEventDataFetcher::~HalloweenLiveEventDataFetcher() {
    Dispose();
}

void HalloweenLiveEventDataFetcher::Fetch() {
    if (_liveEventsDataFetcher && _liveEventsDataFetcher->IsDataFetched()) {
        FetchHalloweenData();
    } else if (_liveEventsDataFetcher) {
        _liveEventsDataFetcher->FetchSucceeded.Unsubscribe(this, &HalloweenLiveEventDataFetcher::FetchHalloweenData);
        _liveEventsDataFetcher->FetchSucceeded.Subscribe(this, &HalloweenLiveEventDataFetcher::FetchHalloweenData);
    }
}

void HalloweenLiveEventDataFetcher::FetchHalloweenData() {
    if (_liveEventsDataFetcher) {
        _liveEventsDataFetcher->FetchSucceeded.Unsubscribe(this, &HalloweenLiveEventDataFetcher::FetchHalloweenData);
    }
    _halloweenHandler.FetchEventData(
        _eventId, Guard(this, [this](bool success, const HalloweenHandler::FetchEventDataResponse& response) {
            if (!success) {
                _errorCode = response.code.empty() ? "KVX-000" : response.code;
                FetchFailed();
            }
            _data = success && response.data ? std::make_shared<HalloweenLiveEventData>(*response.data) : nullptr;
            FetchSucceeded();
        }));
}

bool HalloweenLiveEventDataFetcher::IsDataFetched() const {
    return _liveEventsDataFetcher && _liveEventsDataFetcher->IsDataFetched() &&
           LiveEventsConfig::Get().IsFeatureUnlocked() && _data;
}

std::string HalloweenLiveEventDataFetcher::GetError() const {
    std::string listError = _liveEventsDataFetcher ? _liveEventsDataFetcher->GetError() : std::string();
    return listError.empty() ? _errorCode : listError;
}

void HalloweenLiveEventDataFetcher::Dispose() {
    if (_liveEventsDataFetcher) {
        _liveEventsDataFetcher->FetchFailed.UnsubscribeAll(this);
        _liveEventsDataFetcher->FetchSucceeded.UnsubscribeAll(this);
    }
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

HalloweenLiveEventService::HalloweenLiveEventService(LiveEventsService& liveEventsService,
                                                     metagame::IMetagameCommunication& communication)
    : _logger({"halloween-live-event", "live-events"}),
      _liveEventsService(&liveEventsService),
      _metagameCommunication(&communication) {}

HalloweenLiveEventService::~HalloweenLiveEventService() {
    for (auto& [id, fetcher] : _halloweenLiveEventDataFetchers) fetcher->Dispose();
}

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
    const LiveEvents* events = _liveEventsService ? _liveEventsService->GetLiveEvents() : nullptr;
    if (!events) return {};
    for (const LiveEvent& event : events->events) {
        if (event.IsEventRunning() && IsOfTheMode(event)) return event.id;
    }
    return {};
}

bool HalloweenLiveEventService::IsAnyEventComingSoon() const {
    const LiveEvents* events = _liveEventsService ? _liveEventsService->GetLiveEvents() : nullptr;
    if (!events) return false;
    for (const LiveEvent& event : events->events) {
        if (event.IsComingSoon() && IsOfTheMode(event)) return true;
    }
    return false;
}

void HalloweenLiveEventService::ClearCachedData() {
    for (auto& [id, fetcher] : _halloweenLiveEventDataFetchers) fetcher->Clear();
}

}  // namespace karvex::liveevents::halloween
