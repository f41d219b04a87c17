/*
 * Sends the store's two requests, fetching the daily deals and buying one, and hands each typed
 * answer to the caller's callback. A fetched answer is first read into wire types private to this
 * code, whose optional list shows whether the server sent one, and only then converted into the
 * public response. The handler stores no deals itself, so the caller has to keep what arrives.
 */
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

/// A deal group as the server sends it, which tells a group without a list of deals from one whose list is empty.
struct WireDealGroup {
    std::optional<std::vector<StoreDeal>> dailyDeals;
    DateTime utcExpiresAt;

    // The loaded flag is the client's own: the repository sets it when it takes the group.
    void Describe(Fields& fields) {
        fields("dailyDeals", dailyDeals);
        fields("utcExpiresAt", utcExpiresAt);
    }

    /// None for a group without its list, which the deals must not take for an empty day.
    std::optional<StoreDealGroup> Group() const {
        if (!dailyDeals) return std::nullopt;
        StoreDealGroup group;
        group.dailyDeals = *dailyDeals;
        group.utcExpiresAt = utcExpiresAt;
        return group;
    }
};

struct WireFetchResponse : metagame::BasePayloadResponse {
    std::optional<WireDealGroup> activeDeals;
    std::optional<WireDealGroup> nextDeals;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("activeDeals", activeDeals);
        fields("nextDeals", nextDeals);
    }
};

}  // namespace

void FetchStoreResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("activeDeals", activeDeals);
    fields("nextDeals", nextDeals);
}

PackStoreHandler::PackStoreHandler(metagame::IMetagameCommunication& communication) : _socketHandler(&communication) {}

void PackStoreHandler::FetchDailyDeals(std::function<void(bool, const FetchStoreResponse&)> callback) {
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(fetchDeals),
                                net::JsonObjectInterfaceAdapter::FromClass(FetchStoreRequest()),
                                metagame::TypedAnswer<WireFetchResponse>(
                                    [callback = std::move(callback)](bool success, const WireFetchResponse& wire) {
                                        // Calling an empty std::function throws, so a caller that
                                        // passes none is caught here, before the answer is built.
                                        if (!callback) return;
                                        FetchStoreResponse answer;
                                        // Copies only the base part, which both response types
                                        // share. The deal groups differ in type and are converted
                                        // one by one below.
                                        static_cast<metagame::BasePayloadResponse&>(answer) = wire;
                                        // A group sent without its list becomes nullopt, the same
                                        // as a group that was not sent at all, while a group with
                                        // an empty list stays present with zero deals.
                                        if (wire.activeDeals) answer.activeDeals = wire.activeDeals->Group();
                                        if (wire.nextDeals) answer.nextDeals = wire.nextDeals->Group();
                                        callback(success, answer);
                                    }));
}

void PackStoreHandler::PurchaseDeal(const std::string& dealId,
                                    std::function<void(bool, const metagame::Reward&)> callback) {
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(purchaseDeal),
                                net::JsonObjectInterfaceAdapter::FromClass(PurchaseDealRequest{dealId}),
                                metagame::TypedAnswer<PurchaseDealResponse>(
                                    [callback = std::move(callback)](bool success, const PurchaseDealResponse& answer) {
                                        // The reward is passed on whether or not the purchase
                                        // succeeded, so the callback has to look at the success
                                        // flag before it uses it.
                                        if (callback) callback(success, answer.reward);
                                    }));
}

}  // namespace karvex::store
