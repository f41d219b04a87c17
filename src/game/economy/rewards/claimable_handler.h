#pragma once

#include <optional>
#include <string>

#include "game/economy/rewards/claimable_receipt.h"
#include "game/metagame/core/handler.h"

namespace karvex::economy {

/// Claims the rewards that the game server keeps for the player. It grants nothing locally.
class ClaimableHandler : private metagame::Handler {
public:
    struct ApplyClaimRequest {
        std::string claimableId;

        void Describe(Fields& fields);
    };

    struct ApplyClaimResponse : metagame::BasePayloadResponse {
        /// Even a success may come without one.
        std::optional<ClaimableReceipt> receipt;

        void Describe(Fields& fields);
    };

    explicit ClaimableHandler(metagame::IMetagameCommunication& communication);

    void ApplyClaim(const std::string& claimableId, ResultCallback<ApplyClaimResponse> callback);
};

}  // namespace karvex::economy
