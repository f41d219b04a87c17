#include "game/clans/squadwars/squad_wars_handler.h"

#include <utility>

#include "base/fields.h"

namespace karvex::clans {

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

void SquadWarsLiveEventHandler::GetSquadParticipation(Callback<GetSquadParticipationResponse> callback) const {
    SendRequest<GetSquadParticipationResponse>("getSquadParticipation", JsonValue::Object(), std::move(callback));
}

void SquadWarsLiveEventHandler::SetSquadParticipation(bool participation,
                                                      Callback<metagame::BasePayloadResponse> callback) {
    SendRequest<metagame::BasePayloadResponse>(
        "setSquadParticipation", JsonValue::Object({{"participation", participation}}), std::move(callback));
}

void SquadWarsLiveEventHandler::GetWarStatus(const std::string& eventId,
                                             Callback<GetWarStatusResponse> callback) const {
    SendRequest<GetWarStatusResponse>("getWarStatus", JsonValue::Object({{"eventId", eventId}}), std::move(callback));
}

void SquadWarsLiveEventHandler::GetWarResult(const std::string& eventId,
                                             Callback<GetWarResultResponse> callback) const {
    SendRequest<GetWarResultResponse>("getWarResult", JsonValue::Object({{"eventId", eventId}}), std::move(callback));
}

SquadWarsLiveEventProxyHandler::SquadWarsLiveEventProxyHandler(metagame::IMetagameCommunication& communication)
    : SquadWarsLiveEventHandler(communication), _inner(communication) {}

void SquadWarsLiveEventProxyHandler::SetSquadParticipation(bool participation,
                                                           Callback<metagame::BasePayloadResponse> callback) {
    _inner.SetSquadParticipation(participation,
                                 [this, life = Lifeline(this), participation, callback = std::move(callback)](
                                     bool success, const metagame::BasePayloadResponse& answer) {
                                     if (callback) callback(success, answer);
                                     if (success && !life.HasExpired()) ParticipationStatusChanged(participation);
                                 });
}

}  // namespace karvex::clans
