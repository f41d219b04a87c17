/*
 * Sends the squad-war requests to the game server under the name "squadWars" and ties the wire
 * names of requests and answers to struct fields. Each call packs its arguments into a request
 * body and passes the callback on with the type of answer it expects. The proxy sends a change of
 * participation through an inner handler and, on success, raises ParticipationStatusChanged after
 * the caller's callback has run; the queries it inherits go out directly.
 */
#include "game/clans/squadwars/squad_wars_handler.h"

#include <utility>

#include "base/fields.h"

namespace karvex::clans {

void SetSquadParticipationRequest::Describe(Fields& fields) {
    fields("participation", participation);
}

void GetWarRequest::Describe(Fields& fields) {
    fields("eventId", eventId);
}

void GetSquadParticipationResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("hasSquad", hasSquad);
    fields("participation", participation);
}

void GetWarStatusResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("participating", participating);
    fields("warChatID", warChatID);
    fields("participantSquads", participantSquads);
}

// Since wonWar starts as false, it cannot by itself tell a lost war from one without a result;
// hasProcessedWarEnd is the separate flag for that.
void GetWarResultResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("hasProcessedWarEnd", hasProcessedWarEnd);
    fields("wonWar", wonWar);
    fields("trophiesDelta", trophiesDelta);
    fields("rewardsReceipt", rewardsReceipt);
    fields("claimableId", claimableId);
}

SquadWarsLiveEventHandler::SquadWarsLiveEventHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, "squadWars") {}

// The request names neither squad nor event, so its body is empty, unlike the two war queries
// below, which carry the event's id.
void SquadWarsLiveEventHandler::GetSquadParticipation(Callback<GetSquadParticipationResponse> callback) const {
    SendRequest<GetSquadParticipationResponse>("getSquadParticipation", metagame::EmptyRequest{}, std::move(callback));
}

void SquadWarsLiveEventHandler::SetSquadParticipation(bool participation,
                                                      Callback<metagame::BasePayloadResponse> callback) {
    SendRequest<metagame::BasePayloadResponse>("setSquadParticipation", SetSquadParticipationRequest{participation},
                                               std::move(callback));
}

void SquadWarsLiveEventHandler::GetWarStatus(const std::string& eventId,
                                             Callback<GetWarStatusResponse> callback) const {
    SendRequest<GetWarStatusResponse>("getWarStatus", GetWarRequest{eventId}, std::move(callback));
}

void SquadWarsLiveEventHandler::GetWarResult(const std::string& eventId,
                                             Callback<GetWarResultResponse> callback) const {
    SendRequest<GetWarResultResponse>("getWarResult", GetWarRequest{eventId}, std::move(callback));
}

SquadWarsLiveEventProxyHandler::SquadWarsLiveEventProxyHandler(metagame::IMetagameCommunication& communication)
    : SquadWarsLiveEventHandler(communication), _inner(communication) {}

void SquadWarsLiveEventProxyHandler::SetSquadParticipation(bool participation,
                                                           Callback<metagame::BasePayloadResponse> callback) {
    // The value asked for is captured because the signal reports it from there, not from the
    // answer. A failed call still reaches the caller's callback but raises no signal.
    _inner.SetSquadParticipation(participation,
                                 [this, life = Lifeline(this), participation, callback = std::move(callback)](
                                     bool success, const metagame::BasePayloadResponse& answer) {
                                     if (callback) callback(success, answer);
                                     // The caller's callback may have taken the service, and this proxy, down.
                                     if (success && !life.HasExpired()) ParticipationStatusChanged(participation);
                                 });
}

}  // namespace karvex::clans
