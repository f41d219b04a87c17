#pragma once

#include <string>
#include <string_view>

#include "game/app/services/retry_data_fetcher.h"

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

}  // namespace karvex::liveevents::seasonal
