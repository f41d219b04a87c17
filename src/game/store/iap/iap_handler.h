#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/metagame/core/handler.h"
#include "game/metagame/records/rewards.h"

namespace karvex::store {

/// The proof of a payment, kept until the game server has credited it.
struct IapReceipt {
    std::string transactionId;
    std::string productId;
    std::string receipt;
    std::string itemId;
    int quantity = 1;

    void Describe(Fields& fields);

    /// Those that are still kept, which the preferences hold across runs.
    static std::vector<IapReceipt> Unsettled();
    void Keep() const;
    void Forget() const;
};

struct RedeemResponse : metagame::BasePayloadResponse {
    metagame::IAPItems items;
    /// An earlier request did the crediting, and its answer was lost.
    bool alreadyCredited = false;

    /// The server will never accept this receipt, so asking again is useless.
    bool IsFinalRefusal() const;
    void Describe(Fields& fields);
};

/// Has the game server credit a receipt. It credits each transaction once, however often it is asked.
class IapHandler : private metagame::Handler {
public:
    explicit IapHandler(metagame::IMetagameCommunication& communication);

    void Redeem(const IapReceipt& receipt, ResultCallback<RedeemResponse> callback);
};

}  // namespace karvex::store
