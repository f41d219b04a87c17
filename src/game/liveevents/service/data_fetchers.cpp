/*
 * Requests the live events' configuration, the event list, single events and leaderboards, and
 * raises a success or failure event with a stored error code for each answer. A fetch through the
 * orchestrator runs in two steps: the configuration comes first, and its success starts the list
 * request only while the feature is unlocked. The orchestrator then holds the list, marked from
 * the device's cache, while the single-event and leaderboard fetchers write into the running
 * game's list, which they look up by event id. State is set before an event is raised, since a
 * subscriber may read it or start another fetch from inside the call.
 */
#include "game/liveevents/service/data_fetchers.h"

#include "engine/device/preferences.h"
#include "engine/routines/waits.h"
#include "game/liveevents/service/event_handler.h"
#include "game/liveevents/service/live_events_handler.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::liveevents {

using FetchEventsResponse = LiveEventsHandler::FetchEventsResponse;

namespace {

/// The event of that id in the running game's list, or none.
LiveEvent* FindEvent(std::string_view id) {
    // The result points into the list and is not owned, so the code here looks an event up again
    // by id after a request instead of keeping the pointer across it.
    LiveEvents* events = ListedEvents();
    return events ? events->GetEvent(id) : nullptr;
}

/// The error of a failed answer. One without a code of its own still leaves one, since an empty error tells the
/// screens that the last answer was good.
std::string FailureCode(const std::string& code) {
    return code.empty() ? "KVX-000" : code;
}

}  // namespace

LiveEventsConfigDataFetcher::LiveEventsConfigDataFetcher(metagame::IMetagameCommunication& communication)
    : _metagameCommunication(&communication) {}

// A request under way is not cancelled: while this fetcher lives its answer is still saved, but no
// subscriber hears of it.
void LiveEventsConfigDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void LiveEventsConfigDataFetcher::Fetch() {
    // Lowered until the answer comes, so a reload counts as not fetched, while the error of the
    // previous answer stays readable in the meantime.
    _fetched = false;
    LiveEventsHandler(*_metagameCommunication)
        .FetchConfigs(Guard(this, [this](bool success, const LiveEventsHandler::FetchConfigsResponse& response) {
            _fetched = success;
            if (success) {
                _errorCode.clear();
                OnFetchSuccess(response.liveEvents);
            } else {
                _errorCode = FailureCode(response.code);
                FetchFailed();
            }
        }));
}

void LiveEventsConfigDataFetcher::OnFetchSuccess(const std::optional<LiveEventsConfig>& configs) {
    // Saving goes first because the orchestrator's subscriber reads `LiveEventsConfig::Get()`
    // inside the `FetchSucceeded` call to decide whether the events are to be requested.
    LiveEventsConfig::SaveConfig(configs);
    FetchSucceeded();
}

LiveEventsDataFetcher::LiveEventsDataFetcher(metagame::IMetagameCommunication& communication)
    : _metagameCommunication(&communication) {}

void LiveEventsDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void LiveEventsDataFetcher::Fetch() {
    _fetched = false;
    LiveEventsHandler(*_metagameCommunication)
        .FetchEvents(Guard(this, [this](bool success, const FetchEventsResponse& response) {
            // Calls to `Fetch` may overlap, so an earlier answer may have raised the flag since
            // this request went out; a failure here must leave it lowered. The last good list is
            // kept either way.
            _fetched = false;
            if (!success) {
                _errorCode = FailureCode(response.code);
                FetchFailed();
                return;
            }
            // An answer reported as good but without a readable list counts as a failure, with an
            // error code of its own.
            std::optional<LiveEvents> events = response.ReadEvents();
            if (!events) {
                _errorCode = LiveEventsErrorCodes::MissingEvents;
                FetchFailed();
                return;
            }
            _fetched = true;
            // A new list object replaces the pointer, so whoever shares the earlier list keeps it
            // unchanged.
            _liveEvents = std::make_shared<LiveEvents>(std::move(*events));
            _errorCode.clear();
            FetchSucceeded();
        }));
}

LiveEventsDataFetcherOrchestrator::LiveEventsDataFetcherOrchestrator(const core::TagLogger& logger,
                                                                     metagame::IMetagameCommunication& communication)
    : _logger(logger.WithTags({"data-orchestrator"})),
      _liveEventsDataFetcher(communication),
      _liveEventsConfigDataFetcher(communication) {
    // Configuration success leads to the second step, list success ends the fetch, and a failure
    // of either step is passed on as the orchestrator's own.
    _liveEventsConfigDataFetcher.FetchSucceeded.Subscribe(this,
                                                          &LiveEventsDataFetcherOrchestrator::OnConfigFetchSuccess);
    _liveEventsConfigDataFetcher.FetchFailed.Subscribe(this, &LiveEventsDataFetcherOrchestrator::TriggerFetchFail);
    _liveEventsDataFetcher.FetchSucceeded.Subscribe(this, &LiveEventsDataFetcherOrchestrator::OnDataFetchSuccess);
    _liveEventsDataFetcher.FetchFailed.Subscribe(this, &LiveEventsDataFetcherOrchestrator::TriggerFetchFail);
}

bool LiveEventsDataFetcherOrchestrator::IsDataFetched() const {
    // With the feature locked the configuration alone is enough; with it unlocked, a loaded
    // configuration and a list still on its way give false.
    return _liveEventsConfigDataFetcher.IsDataFetched() &&
           (!LiveEventsConfig::Get().IsFeatureUnlocked() || _liveEventsDataFetcher.IsDataFetched());
}

std::string LiveEventsDataFetcherOrchestrator::GetError() const {
    // The configuration's error goes before the list's: with both set, only the first is told, and
    // an empty result means that neither fetcher holds one.
    std::string error = _liveEventsConfigDataFetcher.GetError();
    return error.empty() ? _liveEventsDataFetcher.GetError() : error;
}

void LiveEventsDataFetcherOrchestrator::Dispose() {
    _liveEventsConfigDataFetcher.FetchSucceeded.UnsubscribeAll(this);
    _liveEventsConfigDataFetcher.FetchFailed.UnsubscribeAll(this);
    _liveEventsDataFetcher.FetchSucceeded.UnsubscribeAll(this);
    _liveEventsDataFetcher.FetchFailed.UnsubscribeAll(this);
    _liveEventsConfigDataFetcher.Dispose();
    _liveEventsDataFetcher.Dispose();
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void LiveEventsDataFetcherOrchestrator::OnConfigFetchSuccess() {
    if (LiveEventsConfig::Get().IsFeatureUnlocked()) {
        FetchLiveEvents();
    } else {
        // No list is requested here, so success may be raised with `_liveEvents` still null, or
        // still holding the list of an earlier fetch.
        FetchSucceeded();
    }
}

void LiveEventsDataFetcherOrchestrator::OnDataFetchSuccess() {
    // The list fetcher sets its list before raising success, so the pointer is not null here. Both
    // share one object, and the marks are set on it before subscribers hear of it.
    _liveEvents = _liveEventsDataFetcher.GetLiveEvents();
    LiveEventsFactory::EnrichLiveEventsData(*_liveEvents);
    FetchSucceeded();
}

LiveEvents& LiveEventsFactory::EnrichLiveEventsData(LiveEvents& liveEvents) {
    for (LiveEvent& event : liveEvents.events) EnrichLiveEvent(event);
    return liveEvents;
}

void LiveEventsFactory::EnrichLiveEvent(LiveEvent& liveEvent) {
    // A hub record that came with the event is kept, and only its two marks are overwritten from
    // the cache.
    if (!liveEvent.eventsHub) liveEvent.eventsHub.emplace();
    const LiveEventsLocalCacheHandler cache;
    liveEvent.eventsHub->hasBeenSeen = cache.HasSeenEventOnHub(liveEvent.id);
    liveEvent.eventsHub->hasReportedEnd = cache.HasReportedEndEventOnHub(liveEvent.id);
}

LiveEventSingleEventDataFetcher::LiveEventSingleEventDataFetcher(
    std::string liveEventId, metagame::IMetagameCommunication& communication,
    app::IDataFetchStatusReportWithError& liveEventsDataFetcher, const core::TagLogger& logger)
    : _logger(logger.WithTags({"single-event-data-fetcher"})),
      _liveEventsDataFetcher(&liveEventsDataFetcher),
      _liveEventId(std::move(liveEventId)),
      _metagameCommunication(&communication) {
    // Subscribed from construction, so a list failure is passed on even when `Fetch` was never
    // called; success is subscribed to only while a fetch waits for the list.
    _listFailed =
        liveEventsDataFetcher.FetchFailed.Subscribe(this, &LiveEventSingleEventDataFetcher::TriggerFetchFailed);
}

void LiveEventSingleEventDataFetcher::Fetch() {
    if (_liveEventsDataFetcher->IsDataFetched()) {
        FetchEventData();
    } else if (_listSucceeded == Subscription::None) {
        // A second call before the list comes waits on the same subscription: one request goes either way.
        _listSucceeded =
            _liveEventsDataFetcher->FetchSucceeded.Subscribe(this, &LiveEventSingleEventDataFetcher::FetchEventData);
    }
}

void LiveEventSingleEventDataFetcher::FetchEventData() {
    // The wait is for one list only: left subscribed, this would send a request at each later list
    // reload. When `Fetch` calls directly there is no subscription to drop.
    if (_listSucceeded != Subscription::None) {
        _liveEventsDataFetcher->FetchSucceeded.Unsubscribe(_listSucceeded);
        _listSucceeded = Subscription::None;
    }
    if (_fetching) return;
    _fetching = true;
    LiveEventsHandler(*_metagameCommunication)
        .FetchEvents({_liveEventId}, Guard(this, [this](bool success, const FetchEventsResponse& response) {
                         // Lowered before either event is raised, so a subscriber may call `Fetch`
                         // again from inside it without being turned away.
                         _fetching = false;
                         if (!success) {
                             _errorCode = FailureCode(response.code);
                             FetchFailed();
                             return;
                         }
                         bool hasArray = false;
                         std::optional<LiveEvents> events = response.ReadEvents(&hasArray);
                         // The missing array is tested before the count, so it is not taken for an
                         // empty one: an array of zero or two events gives `WrongEventCount`
                         // instead. Both cases go on to `FetchFailed` below.
                         if (!events || !hasArray) {
                             _errorCode = LiveEventsErrorCodes::MissingEvents;
                         } else if (events->events.size() != 1) {
                             _errorCode = LiveEventsErrorCodes::WrongEventCount;
                         } else {
                             LiveEvents* current = ListedEvents();
                             const int index = current ? current->GetEventIndex(_liveEventId) : -1;
                             // An event that has left the list since is not put back into it.
                             if (index >= 0) {
                                 LiveEvent& received = events->events.front();
                                 // The answer carries no hub record and none of the device's marks. Taken as
                                 // received, the event would lose its seen mark and report its end a second time,
                                 // so it is given the same record and marks as an event of the list fetch.
                                 LiveEventsFactory::EnrichLiveEvent(received);
                                 // Overwritten in its place, so the order of the list stays the
                                 // same.
                                 current->GetEvent(index) = std::move(received);
                             }
                             // Also reached when the event has left the list: the request itself
                             // was good, so success is raised, though `IsDataFetched` then gives
                             // false.
                             _errorCode.clear();
                             FetchSucceeded();
                             return;
                         }
                         FetchFailed();
                     }));
}

bool LiveEventSingleEventDataFetcher::IsDataFetched() const {
    if (!_liveEventsDataFetcher->IsDataFetched()) return false;
    const LiveEvent* event = FindEvent(_liveEventId);
    // Judged by the listed event rather than by a flag of this fetcher: a list reload that brings
    // the event without milestones or a leaderboard makes this false again.
    return event && event->milestones && event->leaderboard;
}

std::string LiveEventSingleEventDataFetcher::GetError() const {
    std::string error = _liveEventsDataFetcher->GetError();
    return error.empty() ? _errorCode : error;
}

void LiveEventSingleEventDataFetcher::Dispose() {
    // The list fetcher belongs to others, so only this object's own subscriptions are removed from
    // it, and it must still be alive at this point.
    _liveEventsDataFetcher->FetchFailed.Unsubscribe(_listFailed);
    if (_listSucceeded != Subscription::None) _liveEventsDataFetcher->FetchSucceeded.Unsubscribe(_listSucceeded);
    _listFailed = _listSucceeded = Subscription::None;
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

LiveEventLeaderboardDataFetcher::LiveEventLeaderboardDataFetcher(const core::TagLogger& logger,
                                                                 metagame::IMetagameCommunication& communication,
                                                                 std::string liveEventId)
    : _logger(logger.WithTags({"leaderboard-data-fetcher"})),
      _metagameCommunication(&communication),
      _liveEventId(std::move(liveEventId)) {}

void LiveEventLeaderboardDataFetcher::Fetch() {
    // The call is dropped without an event of its own; the answer already awaited will raise one.
    // For an event off the list, no event follows at all.
    if (_fetching) return;
    const LiveEvent* event = FindEvent(_liveEventId);
    // An event that has left the list has no leaderboard to ask for.
    if (!event) return;
    _fetching = true;
    LiveEventsHandler(*_metagameCommunication)
        .FetchEventLeaderboard(
            event->id,
            Guard(this, [this](bool success, const LiveEventsHandler::FetchEventLeaderboardResponse& response) {
                _fetching = false;
                if (success) {
                    // The event may have left the list while the request was out.
                    if (LiveEvent* current = FindEvent(_liveEventId)) current->leaderboard = response.leaderboard;
                    _errorCode.clear();
                    FetchSucceeded();
                } else {
                    // The leaderboard stored earlier stays in place, so `IsDataFetched` may still
                    // be true after a failed reload.
                    _errorCode = FailureCode(response.code);
                    FetchFailed();
                }
            }));
}

bool LiveEventLeaderboardDataFetcher::IsDataFetched() const {
    const LiveEvent* event = FindEvent(_liveEventId);
    // An event that has left the list, or one sent without a leaderboard, has nothing to show yet.
    if (!event || !event->leaderboard) return false;
    const bool hasEntries = !event->leaderboard->entries.empty();
    // With no entries, a progress of 40 against 100 points to unlock counts as fetched, since an
    // empty board is expected there; a progress of 100 does not, as the player's entries are still
    // to come.
    const bool notRanked = event->progress < event->leaderboard->PointsToUnlock();
    return (hasEntries || notRanked) && !event->HasEndedAndNotUpdated();
}

}  // namespace karvex::liveevents
