#include "game/economy/rewards/claimable_handler.h"

#include <utility>

#include "base/fields.h"

namespace karvex::economy {

void ClaimableHandler::ApplyClaimRequest::Describe(Fields& fields) {
    fields("claimableId", claimableId);
}

void ClaimableHandler::ApplyClaimResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("receipt", receipt);
}

ClaimableHandler::ClaimableHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, "claimableHandler") {}

void ClaimableHandler::ApplyClaim(const std::string& claimableId, ResultCallback<ApplyClaimResponse> callback) {
    SendRequest("applyClaim", ApplyClaimRequest{claimableId}, std::move(callback));
}

}  // namespace karvex::economy
