/*
 * Names the JSON members of a claim and of its answer, and sends the claim through `SendRequest`,
 * which hands the typed answer to the callback.
 */
#include "game/economy/rewards/claimable_handler.h"

#include <utility>

#include "base/fields.h"

namespace karvex::economy {

void ClaimableHandler::ApplyClaimRequest::Describe(Fields& fields) {
    fields("claimableId", claimableId);
}

void ClaimableHandler::ApplyClaimResponse::Describe(Fields& fields) {
    // The base lists its own members; without this call they would be left out.
    BasePayloadResponse::Describe(fields);
    fields("receipt", receipt);
}

ClaimableHandler::ClaimableHandler(metagame::IMetagameCommunication& communication) : _communication(&communication) {}

void ClaimableHandler::ApplyClaim(const std::string& claimableId, ResultCallback<ApplyClaimResponse> callback) {
    SendRequest<ApplyClaimResponse>(ApplyClaimAction, ApplyClaimRequest{claimableId}, std::move(callback));
}

}  // namespace karvex::economy
