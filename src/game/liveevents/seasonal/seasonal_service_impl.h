#pragma once

// The bodies of the seasonal modes' service and data fetcher, for the files that instantiate them for their mode.

#include <memory>
#include <type_traits>

#include "base/guard.h"
#include "game/liveevents/seasonal/seasonal_service.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::liveevents::seasonal {

// The data fetcher

template <class Fetcher>
void SeasonalLiveEventDataFetcher<Fetcher>::Fetch() {
    Fetcher& self = Self();
    if (self._liveEventsDataFetcher->IsDataFetched()) {
        (self.*Fetcher::requestStep)();
    } else {
        self._liveEventsDataFetcher->FetchSucceeded.Subscribe(&self, Fetcher::requestStep);
    }
}

template <class Fetcher>
bool SeasonalLiveEventDataFetcher<Fetcher>::IsDataFetched() const {
    return SeasonalModeEvents::IsListReady(Self()._liveEventsDataFetcher) && Self()._data;
}

template <class Fetcher>
std::string SeasonalLiveEventDataFetcher<Fetcher>::GetError() const {
    std::string listError = Self()._liveEventsDataFetcher->GetError();
    return listError.empty() ? Self()._errorCode : listError;
}

template <class Fetcher>
void SeasonalLiveEventDataFetcher<Fetcher>::Dispose() {
    Fetcher& self = Self();
    // Every subscription of this fetcher goes, also a request step that several fetches made while the list was
    // awaited left there: a disposed fetcher is to ask for nothing when the list comes.
    self._liveEventsDataFetcher->FetchFailed.UnsubscribeAll(&self);
    self._liveEventsDataFetcher->FetchSucceeded.UnsubscribeAll(&self);
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

template <class Fetcher>
void SeasonalLiveEventDataFetcher<Fetcher>::RequestData() {
    Fetcher& self = Self();
    self._liveEventsDataFetcher->FetchSucceeded.Unsubscribe(&self, Fetcher::requestStep);
    self.ModeHandler().FetchEventData(self._eventId, Guard(&self, [&self](bool success, const auto& response) {
                                          if (!success) {
                                              // A failure without a code of its own still leaves one, so that the
                                              // screens have an error to show.
                                              self._errorCode = response.code.empty() ? "KVX-000" : response.code;
                                              self.FetchFailed();
                                          }
                                          // Whatever a failed answer carries is not the player's play data: it would
                                          // make the failure read as fetched, and a match could start on it.
                                          using Data = typename std::decay_t<decltype(self._data)>::element_type;
                                          self._data = success && response.data ? std::make_shared<Data>(*response.data)
                                                                                : nullptr;
                                          self.FetchSucceeded();
                                      }));
}

// The service

template <class Service, class Fetcher, class ProxyHandler>
Fetcher& SeasonalLiveEventService<Service, Fetcher, ProxyHandler>::GetDataFetcher(const std::string& eventId) {
    Service& self = Self();
    auto& fetchers = self.Fetchers();
    auto found = fetchers.find(eventId);
    if (found == fetchers.end()) {
        found = fetchers
                    .try_emplace(eventId, std::make_unique<Fetcher>(self._liveEventsService->GetLiveEventsDataFetcher(),
                                                                    eventId, *self._metagameCommunication))
                    .first;
    }
    return *found->second;
}

template <class Service, class Fetcher, class ProxyHandler>
std::unique_ptr<ProxyHandler> SeasonalLiveEventService<Service, Fetcher, ProxyHandler>::GetHandler(
    const std::string& eventId) const {
    return std::make_unique<ProxyHandler>(*Self()._metagameCommunication, eventId);
}

template <class Service, class Fetcher, class ProxyHandler>
std::string SeasonalLiveEventService<Service, Fetcher, ProxyHandler>::GetFirstAvailableEventId() const {
    return SeasonalModeEvents::FirstRunningEventId(Self()._liveEventsService->LiveEvents(), Service::modeWord);
}

template <class Service, class Fetcher, class ProxyHandler>
bool SeasonalLiveEventService<Service, Fetcher, ProxyHandler>::IsAnyEventComingSoon() const {
    return SeasonalModeEvents::IsAnyEventComingSoon(Self()._liveEventsService->LiveEvents(), Service::modeWord);
}

template <class Service, class Fetcher, class ProxyHandler>
void SeasonalLiveEventService<Service, Fetcher, ProxyHandler>::ClearCachedData() {
    for (auto& [id, fetcher] : Self().Fetchers()) fetcher->Clear();
}

template <class Service, class Fetcher, class ProxyHandler>
void SeasonalLiveEventService<Service, Fetcher, ProxyHandler>::Dispose() {
    for (auto& [id, fetcher] : Self().Fetchers()) fetcher->Dispose();
}

}  // namespace karvex::liveevents::seasonal
