#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/metagame/core/handler.h"
#include "game/metagame/records/rewards.h"
#include "game/store/buy_result.h"

namespace karvex::store {

/// The proof of a payment, kept until the game server has credited it.
struct IapReceipt {
    std::string transactionId;
    std::string productId;
    std::string receipt;
    std::string itemId;
    int quantity = 1;
    /// Which feature sold it, under which of its offers (empty for none).
    PurchaseProcessor processor = PurchaseProcessor::Default;
    std::string offerId;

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
    /// For a subscription, when it now ends: Unix seconds; 0 for any other product.
    std::int64_t subscriptionExpiresAt = 0;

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
