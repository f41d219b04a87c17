#include "game/store/packstore/pack_store_handler.h"
#include "base/fields.h"

namespace karvex::store {
namespace {

struct PurchaseDealRequest {
    std::string Id;

    void Describe(Fields& fields) { fields("Id", Id); }
};

struct PurchaseDealResponse : metagame::BasePayloadResponse {
    metagame::Reward reward;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("reward", reward);
    }
};

}  // namespace

void FetchStoreResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("activeDeals", activeDeals);
    fields("nextDeals", nextDeals);
}

PackStoreHandler::PackStoreHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, handlerName) {}

void PackStoreHandler::FetchDailyDeals(std::function<void(bool, const FetchStoreResponse&)> callback) {
    SendRequest<FetchStoreResponse>(fetchDeals, FetchStoreRequest(), std::move(callback));
}

void PackStoreHandler::PurchaseDeal(const std::string& dealId,
                                    std::function<void(bool, const metagame::Reward&)> callback) {
    SendRequest<PurchaseDealResponse>(
        purchaseDeal, PurchaseDealRequest{dealId},
        [callback = std::move(callback)](bool success, const PurchaseDealResponse& answer) {
            if (callback) callback(success, answer.reward);
        });
}

}  // namespace karvex::store
