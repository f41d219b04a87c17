#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/economy/rewards/claimable_receipt.h"
#include "game/metagame/core/handler.h"

namespace karvex::economy {

/// Claims the rewards that the game server keeps for the player. It grants nothing locally.
class ClaimableHandler {
public:
    static constexpr std::string_view HandlerName = "claimableHandler";
    static constexpr std::string_view ApplyClaimAction = "applyClaim";

    template <class Response>
    using ResultCallback = metagame::ResultCallback<Response>;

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

    /// The one way this handler talks to the server: each request forms its route with a route builder of its own,
    /// and is queued behind the others. The answer is read as `Response` and judged by its code.
    template <class Response, class Request>
    void SendRequest(std::string_view action, const Request& request, ResultCallback<Response> callback) const {
        const net::RouteBuilder routeBuilder(metagame::ServerNames::Metagame, HandlerName);
        _communication->SendRequest(routeBuilder.RouteForAction(action),
                                    net::JsonObjectInterfaceAdapter::FromClass(request),
                                    metagame::TypedAnswer<Response>(std::move(callback)));
    }

private:
    Ref<metagame::IMetagameCommunication> _communication;
};

}  // namespace karvex::economy
