#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/tracked.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_listeners.h"

namespace karvex::liveevents {
struct LiveEvents;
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

/// Loads the player's play data of one event of a mode, once the live events are known. `Fetcher` is the mode's
/// fetcher: it holds the live events' fetcher, the event's id, the play data and the last error under the names
/// used here, hands out its server handler in `ModeHandler()`, and names its request step, which calls
/// `RequestData`, in `requestStep`. The bodies are in `seasonal_service_impl.h`.
template <class Fetcher>
class SeasonalLiveEventDataFetcher : public Tracked, public app::IDataFetcherWithError {
public:
    /// Asks now, or once the live events have come; each call asks once.
    void Fetch() override;
    /// The live events are known and unlocked, and the play data has come.
    bool IsDataFetched() const override;
    /// The live events' error first.
    std::string GetError() const override;
    void Dispose() override;
    /// Shared with the presentation and the match, which keep it after the fetcher is cleared.
    const auto& GetData() const { return Self()._data; }
    void Clear() { Self()._data.reset(); }
    /// Passes on the live events' failure to this fetcher's listeners.
    void TriggerFetchFailed() { FetchFailed(); }

protected:
    /// Asks the mode's handler for the event's play data, once for each `Fetch`.
    void RequestData();

private:
    Fetcher& Self() { return static_cast<Fetcher&>(*this); }
    const Fetcher& Self() const { return static_cast<const Fetcher&>(*this); }
};

/// Links a seasonal mode to the live events: finds its event (one whose type holds `Service::modeWord`), loads the
/// player's play data per event, and makes the proxies through which the mode talks to its server handler. The play
/// data is dropped on leaving a match. `Service` is the mode's service: it holds the live-events service and the
/// request channel under the names used here and hands out its fetchers' map in `Fetchers()`. The bodies are in
/// `seasonal_service_impl.h`.
template <class Service, class Fetcher, class ProxyHandler>
class SeasonalLiveEventService : public core::IService, public app::IServiceSceneChangeListener {
public:
    /// Made on first request, and kept.
    Fetcher& GetDataFetcher(const std::string& eventId);
    /// A new one at every call, owned by the caller.
    std::unique_ptr<ProxyHandler> GetHandler(const std::string& eventId) const;
    /// The first running event whose type holds the mode's word, or empty.
    std::string GetFirstAvailableEventId() const;
    bool IsAnyEventComingSoon() const;
    void ClearCachedData();
    /// Disposes every fetcher, in map order.
    void Dispose();

    void OnWillLeaveGame() override { ClearCachedData(); }

private:
    Service& Self() { return static_cast<Service&>(*this); }
    const Service& Self() const { return static_cast<const Service&>(*this); }
};

}  // namespace karvex::liveevents::seasonal
