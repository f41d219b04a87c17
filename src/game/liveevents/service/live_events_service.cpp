/*
 * Keeps the running game's live events up to date and hands out the objects that work on them.
 * Fetches go through a retrying fetcher wrapped around the orchestrator, which also serves as the
 * provider of the fetched list. Each success sets up gameplay reporting and notifications and
 * reports ended events, and the first one also clears stored progress of events no longer listed.
 * Two maps hold objects by event id: event handlers are thrown away on a refetch, while the
 * request handlers they refer to stay. Joining or leaving a squad triggers that refetch.
 */
#include "game/liveevents/service/live_events_service.h"

#include <algorithm>

#include "base/format.h"
#include "base/strings.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/clans/service/clans_interactor.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/live_events_notification.h"
#include "game/liveevents/reporting/gameplay_data_reporter.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::liveevents {
namespace {

// Kept outside the service, so that the application's notification list still reads it once the service is gone.
Global<std::shared_ptr<support::INotificationScheduler>> notificationScheduler;

constexpr std::string_view ProgressKey = "eventsProgress";

}  // namespace

LiveEventsService::LiveEventsService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status,
                                     app::IRoutineRunner& routineRunner)
    : _logger({"live-events-service", "live-events"}),
      _metagameCommunication(&communication),
      _metagameStatus(&status),
      _nullClientGameplayDataReporter(std::make_shared<NullClientGameplayDataReporter>()) {
    auto orchestrator = std::make_unique<LiveEventsDataFetcherOrchestrator>(_logger, communication);
    // The retrying fetcher is given the orchestrator by reference, so it must be built before the
    // pointer is moved into the provider below; the move changes the owner, not the object's
    // address.
    _liveEventsDataFetcherOrchestrator =
        std::make_unique<LiveEventsRetryDataFetcher>(_logger, *orchestrator, routineRunner);
    _liveEventsDataProvider = std::move(orchestrator);
    _liveEventsDataFetcherOrchestrator->FetchSucceeded.Subscribe(this, &LiveEventsService::OnFetchSucceeded);
    // The subscription is kept because the cleaning removes itself after its first run, while
    // OnFetchSucceeded stays subscribed for later fetches.
    _cleanKeysSubscription =
        _liveEventsDataFetcherOrchestrator->FetchSucceeded.Subscribe(this, [this] { CleanOldProgressKeys(); });
    // From here on the reporter is never null, which lets the destructor dispose it without a
    // check.
    _clientGameplayDataReporter = _nullClientGameplayDataReporter;
    notificationScheduler.Get() = std::make_shared<NullNotificationScheduler>();
    // A game made without squads (the tools and some tests) has no clans interactor to listen to.
    if (auto* clansService = app::Holdings::Find<clans::ClansInteractor>()) {
        clansService->OnLocalPlayerLeftClanEvent.Subscribe(this, &LiveEventsService::OnLocalPlayerLeftClan);
        clansService->OnPlayerMembershipRequestResolved.Subscribe(this, &LiveEventsService::OnLocalPlayerJoinedClan);
    }
}

// The service is disposed by being destroyed, as every service is when the service list ends it.
LiveEventsService::~LiveEventsService() {
    // Unsubscribed before anything is disposed, so that no success can call back into a service
    // that is being taken apart.
    _liveEventsDataFetcherOrchestrator->FetchSucceeded.UnsubscribeAll(this);
    _liveEventsDataFetcherOrchestrator->Dispose();
    _clientGameplayDataReporter->Dispose();
    DisposeHandlers();
    if (auto* clansService = app::Holdings::Find<clans::ClansInteractor>()) {
        clansService->OnLocalPlayerLeftClanEvent.UnsubscribeAll(this);
        clansService->OnPlayerMembershipRequestResolved.UnsubscribeAll(this);
    }
}

// Makes the handler on first request. Its constructor asks the running game's service for the
// request handler of the same id, so this service must already be reachable through the services
// provider. The returned reference ends with the next Refetch, which destroys the handler; ask
// again rather than keep it.
EventHandler& LiveEventsService::GetEventHandler(const std::string& eventID) {
    auto& handler = _eventsHandlers[eventID];
    if (!handler) {
        handler = std::make_unique<EventHandler>(eventID, *_metagameCommunication, *_liveEventsDataFetcherOrchestrator,
                                                 _logger);
    }
    return *handler;
}

// These entries are not cleared by Refetch: event handlers hold plain references to them, and an
// elite pass activation comes back here for its reload after its event handler may have gone.
LiveEventsHandler& LiveEventsService::GetLiveEventHandler(const std::string& eventID) {
    auto& handler = _liveEventsHandlers[eventID];
    if (!handler) handler = std::make_unique<LiveEventsHandler>(*_metagameCommunication);
    return *handler;
}

const LiveEvent* LiveEventsService::CurrentEvent() const {
    // Looked up by id each time, so the result comes from the list as it is now; it is null once
    // the event has left that list.
    return _currentEventId.empty() ? nullptr : _liveEventsDataProvider->FindEvent(_currentEventId);
}

void LiveEventsService::SetCurrentEvent(const LiveEvent* liveEvent) {
    _currentEventId = liveEvent ? liveEvent->id : std::string();
}

void LiveEventsService::SetClientGameplayDataReporter(std::shared_ptr<IClientGameplayDataReporter> reporter) {
    // Null puts the do-nothing reporter back instead of being stored, which keeps the field
    // non-null.
    _clientGameplayDataReporter = reporter ? std::move(reporter) : _nullClientGameplayDataReporter;
}

// Works without a service too, by making a do-nothing scheduler on demand. Don't hold on to the
// reference: the next successful fetch with the feature unlocked puts another scheduler in its
// place.
support::INotificationScheduler& LiveEventsService::GetNotificationScheduler() {
    auto& scheduler = notificationScheduler.Get();
    if (!scheduler) scheduler = std::make_shared<NullNotificationScheduler>();
    return *scheduler;
}

void LiveEventsService::Refetch() {
    // Disposal has to come before the clear, while the handlers still exist. Both come before the
    // fetch, so the handlers asked for afterwards are new ones.
    DisposeHandlers();
    _eventsHandlers.clear();
    _liveEventsDataFetcherOrchestrator->Fetch();
}

void LiveEventsService::OnMetagameConnectOnce() {
    _liveEventsDataFetcherOrchestrator->Fetch();
}

void LiveEventsService::OnLocalPlayerLeftClan(bool) {
    Refetch();
}

void LiveEventsService::OnLocalPlayerJoinedClan(bool approved, const std::string&, const std::string&) {
    // A declined request leaves the player's squad as it was, so the handlers and the list are
    // kept.
    if (approved) Refetch();
}

void LiveEventsService::OnFetchSucceeded() {
    // While the feature is locked, a successful fetch reports no gameplay and ends here, before
    // the scheduler is replaced or any ended event is reported.
    if (!LiveEventsConfig::Get().IsFeatureUnlocked()) {
        SetClientGameplayDataReporter(_nullClientGameplayDataReporter);
        return;
    }
    // Compared by identity with the one shared do-nothing object, so later fetches keep the
    // reporter already at work, including one set from outside.
    if (_clientGameplayDataReporter == _nullClientGameplayDataReporter) {
        // The points of a reported mission show at once: leaving the level fetched the events before the report went.
        SetClientGameplayDataReporter(std::make_shared<liveevents::ClientGameplayDataReporter>(
            _logger, *_metagameCommunication, *_metagameStatus,
            Guard(this, [this] { _liveEventsDataFetcherOrchestrator->Fetch(); })));
    }
    // Made again on every such fetch, so that notifications are built from the list just received.
    notificationScheduler.Get() = std::make_shared<LiveEventsNotification>(_logger, SharedLiveEvents());
    // The list is there after a successful fetch; a success without one (none has been seen) reports nothing rather
    // than fail, here and when the keys are cleaned.
    liveevents::LiveEvents* events = LiveEvents();
    if (!events) return;
    for (LiveEvent& event : events->events) {
        if (!event.HasToReportEnd()) continue;
        EventHandler& handler = GetEventHandler(event.id);
        LiveEventsAnalytics::LogEventEnd(event, &event.analyticsData);
        // Marked right after logging, on the device and on the listed event, so that the next
        // fetch does not log the same end again.
        handler.MarkEventEndReportedOnHub();
    }
}

void LiveEventsService::CleanOldProgressKeys() {
    CleanKeys();
    // Runs even when there was no list to compare with, so the cleaning is tried once per service.
    _liveEventsDataFetcherOrchestrator->FetchSucceeded.Unsubscribe(_cleanKeysSubscription);
}

void LiveEventsService::CleanKeys() const {
    const liveevents::LiveEvents* events = LiveEvents();
    // Without a list every stored id would look outdated, so nothing is deleted.
    if (!events) return;
    std::vector<std::string> stored = Split(Preferences::GetString(ProgressKey), ",");
    std::string kept;
    for (const LiveEvent& event : events->events) {
        const auto found = std::ranges::find(stored, event.id);
        if (found == stored.end()) continue;
        // Ids still listed are taken out, which leaves in stored the ones whose progress is to be
        // deleted. With "a,b," stored and only b listed, kept becomes "b," and a remains.
        stored.erase(found);
        kept += event.id + ",";
    }
    for (const std::string& id : stored) {
        // Each kept id is written with a comma after it, so splitting the text can give an empty
        // last piece, which names no event.
        if (id.empty()) continue;
        Preferences::DeleteKey(id + "::LastProgress");
        for (int n = 0;; ++n) {
            const std::string key = Format("{0}::{1}::wasPlayed", id, n);
            const std::string next = Format("{0}::{1}::wasPlayed", id, n + 1);
            const bool exists = Preferences::HasKey(key);
            // Looks one number ahead so that a single gap does not end the search. With keys 1 and
            // 2 stored, 0 is missing but 1 exists, so the loop goes on, deletes both and stops at
            // 3, where neither 3 nor 4 exists.
            if (!exists && !Preferences::HasKey(next)) break;
            if (exists) Preferences::DeleteKey(key);
        }
    }
    // Written after the deletions, so an id stays in the stored list until its own keys have been
    // removed.
    Preferences::SetString(ProgressKey, kept);
    Preferences::Save();
}

// Each handler's disposal is that of its leaderboard, claim and single-event fetchers.
void LiveEventsService::DisposeHandlers() {
    for (auto& [id, handler] : _eventsHandlers) handler->Dispose();
}

// The way to the list for code that holds no service, such as the event handlers, which look their
// event up again for each operation. Callers must expect null.
LiveEvents* ListedEvents() {
    // Without the game's root (the tools, or as the game shuts down) no event is listed.
    if (!app::App::IsValid()) return nullptr;
    return app::App::ServicesProvider().GetLiveEventsService().LiveEvents();
}

const LiveEvent* FindListedEvent(const std::string& id) {
    const LiveEvents* events = ListedEvents();
    // Null means either that there is no list or that the id is not in it; the two are not told
    // apart.
    return events ? events->GetEvent(id) : nullptr;
}

}  // namespace karvex::liveevents
