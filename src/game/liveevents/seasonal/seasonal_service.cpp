#include "game/liveevents/seasonal/seasonal_service.h"

#include "base/strings.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/model/live_event.h"

namespace karvex::liveevents::seasonal {

namespace {

bool IsOfTheMode(const LiveEvent& event, std::string_view modeWord) {
    return Contains(ToLower(event.type), modeWord);
}

}  // namespace

std::string SeasonalModeEvents::FirstRunningEventId(const LiveEvents* events, std::string_view modeWord) {
    // The live events' list is absent until its first answer arrives; no event of the mode is running before then.
    if (!events) return {};
    for (const LiveEvent& event : events->events) {
        if (event.IsEventRunning() && IsOfTheMode(event, modeWord)) return event.id;
    }
    return {};
}

bool SeasonalModeEvents::IsAnyEventComingSoon(const LiveEvents* events, std::string_view modeWord) {
    // As above: before the list's first answer nothing is known to be coming.
    if (!events) return false;
    for (const LiveEvent& event : events->events) {
        if (event.IsComingSoon() && IsOfTheMode(event, modeWord)) return true;
    }
    return false;
}

bool SeasonalModeEvents::IsListReady(const app::IDataFetchStatusReportWithError* liveEventsDataFetcher) {
    return liveEventsDataFetcher->IsDataFetched() && LiveEventsConfig::Get().IsFeatureUnlocked();
}

}  // namespace karvex::liveevents::seasonal
