/*
 * Picks the squad war to report, a running one first, then a coming one, then an ended one, and
 * turns the answer about it into a view model. A query passes the feature and squad gate, the
 * event search and the cached record before it sends a request: the war's status or, with no event
 * found, the squad's own record. The events and search flags last as long as the client, while the
 * cached record lasts until ClearData. A failed request caches nothing, so the next query asks
 * again.
 */
#include "game/clans/squadwars/clan_war_client.h"

#include <utility>

#include "base/guard.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/squadwars/squad_wars_service.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::clans {
namespace {

// Empty both when there is no multiplayer manager and when the player has no squad id, so callers
// treat the two alike.
std::string PvpClanId() {
    const auto* pvp = app::Holdings::Find<pvp::MultiplayerManager>();
    return pvp ? pvp->Player().clanId : std::string();
}

liveevents::LiveEventsService* LiveEvents() {
    return app::Holdings::Find<liveevents::LiveEventsService>();
}

}  // namespace

ErrorData ErrorCodes::CreateError(const std::string& errorCode, const std::string& errorMessage) {
    // "KVX-401" stays as it is, while a code such as "Timeout" becomes "NoConnection"; the message
    // is kept either way.
    const bool passes = errorCode == NotEnabled || errorCode == CodeKVXUnauthorized;
    return ErrorData(passes ? errorCode : std::string(NoConnection), errorMessage);
}

ClanWarClient::ClanWarClient(std::shared_ptr<SquadWarsLiveEventHandler> handler)
    : _squadWarsLiveEventHandler(std::move(handler)) {}

// Makes a new object on each call, even from cached data. The bar's shower compares view models by
// pointer, so each answer makes it set the bar up again.
std::shared_ptr<ISquadWarsLiveEventData> ClanWarClient::Info() const {
    return std::make_shared<SquadWarsLiveEventInfo>(_squadWarsLiveEventData, _liveEvent, _nextEvent, _endedEvent);
}

void ClanWarClient::SearchNextAndEnded() {
    auto* service = App::ServicesProvider().GetSquadWarsLiveEventService();
    // Without the squad-wars service no war is known, and the searches wait for a later query that finds it.
    if (!service) return;
    // The flag is set before the result is known, so a search that finds nothing is not repeated
    // either.
    if (!_hasSearchedNextEvent) {
        _hasSearchedNextEvent = true;
        if (const auto* next = service->GetFirstComingSoonEvent()) _nextEvent = *next;
    }
    // An ended war matters only when none is coming, so at most one of the two events is ever
    // filled.
    if (!_nextEvent && !_hasSearchedEndedEvent) {
        _hasSearchedEndedEvent = true;
        if (const auto* ended = service->GetFirstEndedEvent()) _endedEvent = *ended;
    }
}

void ClanWarClient::GetClanWarsCurrentInfo(OnSuccess onSuccess, OnError onError) {
    const std::string clanId = PvpClanId();
    const bool available =
        SquadWarsLiveEventConfig::Get().HasUnlocked && liveevents::LiveEventsConfig::Get().IsFeatureUnlocked();
    if (!available || clanId.empty()) {
        if (!onSuccess) return;
        _squadWarsLiveEventData = std::make_shared<SquadWarsLiveEventData>();
        // A locked feature with a squad id gives true here; a missing id gives false.
        _squadWarsLiveEventData->hasSquad = !clanId.empty();
        onSuccess(std::make_shared<SquadWarsLiveEventInfo>(_squadWarsLiveEventData, std::nullopt, std::nullopt,
                                                           std::nullopt));
        return;
    }
    // The running war is looked for once: the id that a later step sets is that of a coming or ended war, which is not
    // to be taken for a running one.
    if (!_eventId) {
        if (auto* service = App::ServicesProvider().GetSquadWarsLiveEventService())
            _eventId = service->GetFirstAvailableEventId();
        if (_eventId) {
            auto* events = LiveEvents();
            const liveevents::LiveEvent* found =
                events && events->LiveEvents() ? events->LiveEvents()->GetEvent(*_eventId) : nullptr;
            // Keeps a copy of the event rather than a pointer into the service's list. Without a
            // match it stays empty, and the coming and ended wars are tried below.
            _liveEvent = found ? std::optional(*found) : std::nullopt;
        }
    }
    // Checked after the running war's lookup, so even a cached answer carries an event found just
    // now.
    if (_squadWarsLiveEventData) {
        if (onSuccess) onSuccess(Info());
        return;
    }
    if (!_liveEvent) {
        SearchNextAndEnded();
        const auto& chosen = _nextEvent ? _nextEvent : _endedEvent;
        if (!chosen) {
            FetchClanInformation(std::move(onSuccess), std::move(onError));
            return;
        }
        _eventId = chosen->id;
    }
    // The id is set on both paths here: a live event is stored only after its id was found, and
    // otherwise the chosen event has just given its own.
    _squadWarsLiveEventHandler->GetWarStatus(
        *_eventId, Guard(this, [this, onSuccess, onError](bool success, const GetWarStatusResponse& answer) {
            if (!success) {
                if (onError) onError(ErrorCodes::CreateError(answer.code, answer.msg));
                return;
            }
            // Has to come before Info(), which copies the events found into the view model for a
            // squad that is not taking part.
            if (!answer.participating) SearchNextAndEnded();
            _squadWarsLiveEventData = std::make_shared<SquadWarsLiveEventData>();
            _squadWarsLiveEventData->optInStatus = true;
            _squadWarsLiveEventData->participating = answer.participating;
            _squadWarsLiveEventData->warChatID = answer.warChatID;
            if (answer.participantSquads) _squadWarsLiveEventData->participantSquads = *answer.participantSquads;
            // Read again, since the squad may have changed while the request was under way.
            _squadWarsLiveEventData->hasSquad = !PvpClanId().empty();
            if (onSuccess) onSuccess(Info());
        }));
}

void ClanWarClient::FetchClanInformation(OnSuccess onSuccess, OnError onError) {
    auto* clans = app::Holdings::Find<ClansInteractor>();
    if (!clans) {
        // Built directly, because CreateError would turn this code into "NoConnection".
        if (onError) onError(ErrorData(std::string(ErrorCodes::ClanWarInfoNotExists), ""));
        return;
    }
    clans->GetClanInfo(
        PvpClanId(), Guard(this, [this, onSuccess, onError](bool success, std::shared_ptr<ClanInfoFull> clan) {
            // A good answer may still carry no squad (the server knows none of that id): there is nothing to show.
            if (!success || !clan) {
                if (onError) onError(ErrorData(std::string(ErrorCodes::ClanWarInfoNotExists), ""));
                return;
            }
            // Only the player's side is filled; the enemy squad and the war's own fields keep
            // their defaults.
            _squadWarsLiveEventData = std::make_shared<SquadWarsLiveEventData>();
            _squadWarsLiveEventData->hasSquad = !PvpClanId().empty();
            _squadWarsLiveEventData->participantSquads.playerSquad.summary.id = clan->ClanId;
            _squadWarsLiveEventData->participantSquads.playerSquad.summary.emblem = EnumName(clan->Emblem);
            _squadWarsLiveEventData->participantSquads.playerSquad.summary.name = clan->Name();
            if (onSuccess) onSuccess(Info());
        }));
}

}  // namespace karvex::clans
