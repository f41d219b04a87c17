#include "game/economy/rewards/claimable_handler.h"

#include <utility>

#include "base/fields.h"

namespace karvex::economy {

void ClaimableHandler::ApplyClaimResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("receipt", receipt);
}

ClaimableHandler::ClaimableHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, "claimableHandler") {}

void ClaimableHandler::ApplyClaim(const std::string& claimableId, ResultCallback<ApplyClaimResponse> callback) {
    SendRequest("applyClaim", JsonValue::Object({{"claimableId", claimableId}}), std::move(callback));
}

}  // namespace karvex::economy
