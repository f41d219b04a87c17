/*
 * Sends the ladder's three requests to the game server over the metagame connection and turns each
 * typed answer into a plain callback. The structs name their wire fields in Describe, for requests
 * and answers alike. Callers see no raw answer: they get a success flag, with the server's view of
 * the ladder or the reward where there is one.
 */
#include "game/offers/progressive/progressive_discount_handler.h"

#include "base/fields.h"
#include "game/metagame/core/critical_routes.h"
#include "game/metagame/records/rewards.h"
#include "game/store/rewards/iap_reward.h"

namespace karvex::offers {
namespace {

struct ValidateDiscountProgressRequest {
    std::string originalProductID;
    int level = 0;

    void Describe(Fields& fields) {
        fields("originalProductID", originalProductID);
        fields("level", level);
    }
};

struct ValidateDiscountProgressResponse : metagame::BasePayloadResponse {
    std::string originalProductID;
    int level = 0;

    void Describe(Fields& fields) {
        // The base fields carry the answer's code, which the mismatch check in
        // ValidateDiscountProgress depends on.
        BasePayloadResponse::Describe(fields);
        fields("originalProductID", originalProductID);
        fields("level", level);
    }
};

struct BuyDiscountRewardRequest : metagame::EmptyRequest {};

struct BuyDiscountRewardResponse : metagame::BasePayloadResponse {
    // Optional, so that an answer without items can be told from one that has them.
    std::optional<metagame::IAPItems> iapItems;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("iapItems", iapItems);
    }
};

struct CancelDiscountProgressRequest : metagame::EmptyRequest {};

struct CancelDiscountProgressResponse : metagame::BasePayloadResponse {};

}  // namespace

ProgressiveDiscountHandler::ProgressiveDiscountHandler(metagame::IMetagameCommunication& communication)
    : _socketHandler(&communication) {
    metagame::CriticalRoutesTable::AddCriticalActions(routesBuilder, {"validateDiscountProgress"});
}

void ProgressiveDiscountHandler::ValidateDiscountProgress(const std::string& originalProductID, int level,
                                                          ValidateCallback callback) {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction("validateDiscountProgress"),
        net::JsonObjectInterfaceAdapter::FromClass(ValidateDiscountProgressRequest{originalProductID, level}),
        metagame::TypedAnswer<ValidateDiscountProgressResponse>(
            [callback = std::move(callback)](bool success, const ValidateDiscountProgressResponse& answer) {
                if (!callback) return;
                // The server's pack and level are passed on in both cases. If level 3 was sent and
                // the mismatch code comes back with level 2, the callback gets true and 2, so it
                // has to compare the values rather than rely on the flag.
                callback(success || answer.code == codePostPurchaseDiscountMismatch, answer.originalProductID,
                         answer.level);
            }));
}

// The callback is required here: it is called without a test, and an empty std::function throws
// when called.
void ProgressiveDiscountHandler::BuyDiscountReward(RewardCallback callback) {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction("buyDiscountReward"),
        net::JsonObjectInterfaceAdapter::FromClass(BuyDiscountRewardRequest()),
        metagame::TypedAnswer<BuyDiscountRewardResponse>(
            [callback = std::move(callback)](bool success, const BuyDiscountRewardResponse& answer) {
                // A success without items is reported as a failure, so a callback that gets true
                // can read the reward.
                if (success && answer.iapItems) {
                    callback(true, store::IapReward(*answer.iapItems));
                } else {
                    callback(false, std::nullopt);
                }
            }));
}

void ProgressiveDiscountHandler::CancelDiscountProgress(std::function<void(bool)> callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction("cancelDiscountProgress"),
                                net::JsonObjectInterfaceAdapter::FromClass(CancelDiscountProgressRequest()),
                                metagame::TypedAnswer<CancelDiscountProgressResponse>(
                                    [callback = std::move(callback)](bool success, const auto&) {
                                        if (callback) callback(success);
                                    }));
}

}  // namespace karvex::offers
