#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/metagame/core/handler.h"
#include "game/metagame/core/payloads.h"
#include "game/metagame/records/rewards.h"
#include "game/store/packstore/daily_deal_records.h"

namespace karvex::store {

/// The fetch carries nothing: the server knows the player's deals.
struct FetchStoreRequest {
    void Describe(Fields&) {}
};

/// The answer to "fetchDailyDeals": the deals running now and those that follow.
struct FetchStoreResponse : metagame::BasePayloadResponse {
    std::optional<StoreDealGroup> activeDeals;
    std::optional<StoreDealGroup> nextDeals;

    void Describe(Fields& fields);
};

/// The daily deals on the game server: fetching them, and buying one.
class PackStoreHandler {
public:
    static constexpr std::string_view handlerName = "packStoreHandler";
    static constexpr std::string_view fetchDeals = "fetchDailyDeals";
    static constexpr std::string_view purchaseDeal = "purchaseDailyDeal";

    explicit PackStoreHandler(metagame::IMetagameCommunication& communication);

    /// The callback also has the answer of a failure.
    void FetchDailyDeals(std::function<void(bool success, const FetchStoreResponse& response)> callback);
    /// The server takes its own price, and grants the reward once.
    void PurchaseDeal(const std::string& dealId, std::function<void(bool success, const metagame::Reward&)> callback);

private:
    Ref<metagame::IMetagameCommunication> _socketHandler;
    net::RouteBuilder _routesBuilder{metagame::ServerNames::Metagame, handlerName};
};

}  // namespace karvex::store
