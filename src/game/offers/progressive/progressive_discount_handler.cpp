#include "game/offers/progressive/progressive_discount_handler.h"

#include "base/fields.h"
#include "game/metagame/records/rewards.h"
#include "game/store/rewards/iap_reward.h"

namespace karvex::offers {
namespace {

struct ValidateRequest {
    std::string originalProductID;
    int level = 0;

    void Describe(Fields& fields) {
        fields("originalProductID", originalProductID);
        fields("level", level);
    }
};

struct ValidateResponse : metagame::BasePayloadResponse {
    std::string originalProductID;
    int level = 0;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("originalProductID", originalProductID);
        fields("level", level);
    }
};

struct RewardResponse : metagame::BasePayloadResponse {
    std::optional<metagame::IAPItems> iapItems;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("iapItems", iapItems);
    }
};

}  // namespace

ProgressiveDiscountHandler::ProgressiveDiscountHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, "postPurchaseDiscountHandler") {
    AddCriticalActions({"validateDiscountProgress"});
}

void ProgressiveDiscountHandler::ValidateDiscountProgress(const std::string& originalProductID, int level,
                                                          ValidateCallback callback) {
    SendRequest<ValidateResponse>("validateDiscountProgress", ValidateRequest{originalProductID, level},
                                  [callback = std::move(callback)](bool success, const ValidateResponse& answer) {
                                      if (!callback) return;
                                      callback(success || answer.code == codePostPurchaseDiscountMismatch,
                                               answer.originalProductID, answer.level);
                                  });
}

void ProgressiveDiscountHandler::BuyDiscountReward(RewardCallback callback) {
    SendRequest<RewardResponse>("buyDiscountReward", metagame::EmptyRequest{},
                                [callback = std::move(callback)](bool success, const RewardResponse& answer) {
                                    if (!callback) return;
                                    if (success && answer.iapItems) {
                                        callback(true, store::IapReward(*answer.iapItems));
                                    } else {
                                        callback(false, std::nullopt);
                                    }
                                });
}

void ProgressiveDiscountHandler::CancelDiscountProgress(std::function<void(bool)> callback) {
    SendCommand("cancelDiscountProgress", JsonValue::Object(), std::move(callback));
}

}  // namespace karvex::offers
