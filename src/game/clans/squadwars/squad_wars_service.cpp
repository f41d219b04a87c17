/*
 * Loads what the squad-wars screens need from the server and finds squad-wars events in the
 * live-events list. The service makes one standing fetcher and one war-result fetcher per event
 * id, on first request, and returns the same one afterwards. Both kinds ask the server only once
 * the live events have been fetched, then report through FetchSucceeded or FetchFailed, with
 * GetError giving the code. The standing fetchers share the service's handler, so a participation
 * change it announces updates the records they hold.
 */
#include "game/clans/squadwars/squad_wars_service.h"

#include <utility>

#include "base/guard.h"
#include "base/strings.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::clans {
namespace {

// Evaluated on every call rather than stored: a fetcher that already has its own answer still
// counts as not fetched while the live events are missing or the feature is locked.
bool LiveEventsReady(liveevents::LiveEventsService& liveEvents) {
    return liveEvents.GetLiveEventsDataFetcher().IsDataFetched() &&
           liveevents::LiveEventsConfig::Get().IsFeatureUnlocked();
}

}  // namespace

// The live-events service and the handler are kept by reference, so both must outlive the fetcher
// or its Dispose call.
SquadWarsLiveEventDataFetcher::SquadWarsLiveEventDataFetcher(liveevents::LiveEventsService& liveEvents,
                                                             std::string eventId,
                                                             SquadWarsLiveEventProxyHandler& handler)
    : _liveEvents(liveEvents), _eventId(std::move(eventId)), _handler(handler) {
    _handler.ParticipationStatusChanged.Subscribe(this, &SquadWarsLiveEventDataFetcher::OnParticipationStatusChanged);
    // A failure of the live events fails this fetcher too, even when nobody has called Fetch on
    // it.
    _liveEvents.GetLiveEventsDataFetcher().FetchFailed.Subscribe(this,
                                                                 &SquadWarsLiveEventDataFetcher::TriggerFetchFailed);
}

void SquadWarsLiveEventDataFetcher::OnParticipationStatusChanged(bool participation) {
    // The record is changed in place, so whoever shares it sees the new status without another
    // fetch. Before the first answer there is no record, and the status then arrives with the
    // fetch itself.
    if (_data) _data->optInStatus = participation;
}

void SquadWarsLiveEventDataFetcher::TriggerFetchFailed() {
    // Only the flag drops; a record from an earlier success stays until Clear or a new answer.
    _fetched = false;
    FetchFailed();
}

void SquadWarsLiveEventDataFetcher::TriggerSucceeded() {
    // Set before the announcement, so that a subscriber asking IsDataFetched during it does not
    // see the old state.
    _fetched = true;
    FetchSucceeded();
}

// A record already held does not stop the request: calling this again asks the server again.
void SquadWarsLiveEventDataFetcher::Fetch() {
    if (_liveEvents.GetLiveEventsDataFetcher().IsDataFetched()) {
        FetchSquadParticipation();
    } else {
        // Once however often it is asked before the live events arrive: each subscription would ask the server again.
        _liveEvents.GetLiveEventsDataFetcher().FetchSucceeded.UnsubscribeAll(this);
        _liveEvents.GetLiveEventsDataFetcher().FetchSucceeded.Subscribe(this, [this] { FetchSquadParticipation(); });
    }
}

void SquadWarsLiveEventDataFetcher::FetchSquadParticipation() {
    // Ends the wait that Fetch may have set up, so a later refresh of the live events does not ask
    // for the standing again.
    _liveEvents.GetLiveEventsDataFetcher().FetchSucceeded.UnsubscribeAll(this);
    // Two requests run in sequence: the squad's participation first, then the war's status, which
    // is asked only when the player has a squad.
    _handler.GetSquadParticipation(Guard(this, [this](bool success, const GetSquadParticipationResponse& answer) {
        if (!success) {
            Fail(answer.code);
            return;
        }
        // Held in a member because the record is built in the later war-status callback, where
        // this answer is no longer at hand.
        _lastOptIn = answer.participation;
        if (!answer.hasSquad) {
            // Having no squad is a success, not an error: subscribers get a record with its
            // default values.
            _data = std::make_shared<SquadWarsLiveEventData>();
            TriggerSucceeded();
            return;
        }
        _handler.GetWarStatus(_eventId, Guard(this, [this](bool found, const GetWarStatusResponse& status) {
                                  if (!found) {
                                      Fail(status.code);
                                      return;
                                  }
                                  // Built aside and swapped in whole, so a failed status request
                                  // leaves the previous record untouched, and holders of the old
                                  // record keep its old values.
                                  auto data = std::make_shared<SquadWarsLiveEventData>();
                                  data->optInStatus = _lastOptIn;
                                  data->hasSquad = true;
                                  data->participating = status.participating;
                                  data->warChatID = status.warChatID;
                                  if (status.participantSquads) data->participantSquads = *status.participantSquads;
                                  _data = std::move(data);
                                  TriggerSucceeded();
                              }));
    }));
}

void SquadWarsLiveEventDataFetcher::Fail(const std::string& code) {
    // Stored before FetchFailed is raised, so that its subscribers can already read the code
    // through GetError.
    _errorCode = code;
    _fetched = false;
    FetchFailed();
}

bool SquadWarsLiveEventDataFetcher::IsDataFetched() const {
    return LiveEventsReady(_liveEvents) && _fetched;
}

std::string SquadWarsLiveEventDataFetcher::GetError() const {
    // An error of the live events takes precedence, since this fetch depends on them; the
    // fetcher's own code is returned only when theirs is empty.
    const std::string error = _liveEvents.GetLiveEventsDataFetcher().GetError();
    return error.empty() ? _errorCode : error;
}

// Subscriptions stay in place, so the fetcher can be used again with Fetch; Dispose is the final
// counterpart.
void SquadWarsLiveEventDataFetcher::Clear() {
    _data.reset();
    _fetched = false;
}

void SquadWarsLiveEventDataFetcher::Dispose() {
    Clear();
    _liveEvents.GetLiveEventsDataFetcher().FetchFailed.UnsubscribeAll(this);
    _liveEvents.GetLiveEventsDataFetcher().FetchSucceeded.UnsubscribeAll(this);
    _handler.ParticipationStatusChanged.UnsubscribeAll(this);
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

SquadWarsLiveEventWarResultDataFetcher::SquadWarsLiveEventWarResultDataFetcher(
    liveevents::LiveEventsService& liveEvents, std::string eventId, metagame::IMetagameCommunication& communication)
    : _liveEvents(liveEvents), _eventId(std::move(eventId)), _handler(communication) {
    _liveEvents.GetLiveEventsDataFetcher().FetchFailed.Subscribe(
        this, &SquadWarsLiveEventWarResultDataFetcher::TriggerFetchFailed);
}

void SquadWarsLiveEventWarResultDataFetcher::TriggerFetchFailed() {
    _fetched = false;
    FetchFailed();
}

void SquadWarsLiveEventWarResultDataFetcher::Fetch() {
    if (_liveEvents.GetLiveEventsDataFetcher().IsDataFetched()) {
        FetchSquadWarsResult();
    } else {
        // Kept until disposed: each later fetch of the live events asks for the result again. Subscribed once however
        // often it is asked, so that each of those fetches asks once.
        _liveEvents.GetLiveEventsDataFetcher().FetchSucceeded.UnsubscribeAll(this);
        _liveEvents.GetLiveEventsDataFetcher().FetchSucceeded.Subscribe(
            this, &SquadWarsLiveEventWarResultDataFetcher::FetchSquadWarsResult);
    }
}

void SquadWarsLiveEventWarResultDataFetcher::FetchSquadWarsResult() {
    _handler.GetWarResult(_eventId, Guard(this, [this](bool success, const GetWarResultResponse& answer) {
                              if (!success) {
                                  _errorCode = answer.code;
                                  _fetched = false;
                                  FetchFailed();
                                  return;
                              }
                              // Made once and refilled by later answers, unlike the standing's
                              // record: a holder of the result sees the new values, and fields not
                              // assigned here keep theirs.
                              if (!_data) _data = std::make_shared<SquadWarsLiveEventWarResultData>();
                              _data->wonWar = answer.wonWar;
                              _data->trophiesDelta = answer.trophiesDelta;
                              _data->rewardsReceipt = answer.rewardsReceipt;
                              _data->claimableId = answer.claimableId;
                              _fetched = true;
                              FetchSucceeded();
                          }));
}

bool SquadWarsLiveEventWarResultDataFetcher::IsDataFetched() const {
    return LiveEventsReady(_liveEvents) && _fetched;
}

std::string SquadWarsLiveEventWarResultDataFetcher::GetError() const {
    const std::string error = _liveEvents.GetLiveEventsDataFetcher().GetError();
    return error.empty() ? _errorCode : error;
}

void SquadWarsLiveEventWarResultDataFetcher::Dispose() {
    _liveEvents.GetLiveEventsDataFetcher().FetchFailed.UnsubscribeAll(this);
    _liveEvents.GetLiveEventsDataFetcher().FetchSucceeded.UnsubscribeAll(this);
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

SquadWarsLiveEventService::SquadWarsLiveEventService(liveevents::LiveEventsService& liveEvents,
                                                     metagame::IMetagameCommunication& communication)
    : _liveEvents(liveEvents),
      _communication(communication),
      _handler(std::make_unique<SquadWarsLiveEventProxyHandler>(communication)) {}

SquadWarsLiveEventService::~SquadWarsLiveEventService() {
    for (auto& [id, fetcher] : _dataFetchers) fetcher->Dispose();
}

SquadWarsLiveEventDataFetcher& SquadWarsLiveEventService::GetDataFetcher(const std::string& eventId) {
    // A new id inserts an empty entry, which the next line fills. The map owns the fetcher through
    // a pointer, so the returned reference survives the addition of other events.
    auto& fetcher = _dataFetchers[eventId];
    if (!fetcher) fetcher = std::make_unique<SquadWarsLiveEventDataFetcher>(_liveEvents, eventId, *_handler);
    return *fetcher;
}

SquadWarsLiveEventWarResultDataFetcher& SquadWarsLiveEventService::GetWarResultFetcher(const std::string& eventId) {
    auto& fetcher = _warResultFetchers[eventId];
    if (!fetcher)
        fetcher = std::make_unique<SquadWarsLiveEventWarResultDataFetcher>(_liveEvents, eventId, _communication);
    return *fetcher;
}

bool SquadWarsLiveEventService::IsSquadWars(const liveevents::LiveEvent& event) {
    // Letter case is ignored: "Squad_Wars" matches as well.
    return ToLower(event.type) == "squad_wars";
}

std::string SquadWarsLiveEventService::GetFirstAvailableEventId() const {
    return GetAvailableEventId(0);
}

// Before the live events have come there are none to search, and each search below finds nothing.
std::string SquadWarsLiveEventService::GetAvailableEventId(int index) const {
    const liveevents::LiveEvents* events = _liveEvents.LiveEvents();
    if (!events) return {};
    int found = 0;
    for (const auto& event : events->events) {
        if (!event.IsEventRunning() || !IsSquadWars(event)) continue;
        // The index counts only running squad-wars events, from zero. With running events A (squad
        // wars), B (another type) and C (squad wars), index 1 passes A as number 0, skips B and
        // returns C's id. An index past the last match, or a negative one, gives an empty id.
        if (found++ == index) return event.id;
    }
    return {};
}

// First means first in list order, not the soonest to start. The pointer leads into the
// live-events list itself, so it must not be kept beyond that list's life.
const liveevents::LiveEvent* SquadWarsLiveEventService::GetFirstComingSoonEvent() const {
    const liveevents::LiveEvents* events = _liveEvents.LiveEvents();
    if (!events) return nullptr;
    for (const auto& event : events->events) {
        if (event.IsComingSoon() && IsSquadWars(event)) return &event;
    }
    return nullptr;
}

const liveevents::LiveEvent* SquadWarsLiveEventService::GetFirstEndedEvent() const {
    const liveevents::LiveEvents* events = _liveEvents.LiveEvents();
    if (!events) return nullptr;
    for (const auto& event : events->events) {
        if (event.HasEventEnded() && IsSquadWars(event)) return &event;
    }
    return nullptr;
}

void SquadWarsLiveEventService::ClearCachedData() {
    // Cleared rather than destroyed, because callers such as the screen hold pointers to these
    // fetchers; they find no record until the next fetch.
    for (auto& [id, fetcher] : _dataFetchers) fetcher->Clear();
}

}  // namespace karvex::clans
