#pragma once

#include <functional>
#include <string_view>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/net/socket/routes.h"
#include "game/challenges/hitlist/hit_list_records.h"
#include "game/metagame/core/handler.h"

namespace karvex::challenges::hitlist {

/// The game server's "hitListHandler": the list, its heart-beat and its pushed state, and the claims of its rewards
/// on "claimableHandler". Every list it hands on has been through `ApplyHitListSpecializations`.
class HitListHandler final : public Tracked {
public:
    static constexpr std::string_view hitListhandlerName = "hitListHandler";
    static constexpr std::string_view getHitList = "getHitList";
    static constexpr std::string_view pushHitListState = "hitListState";
    static constexpr std::string_view doHeartBeat = "doHeartBeat";
    static constexpr std::string_view claimHandlerName = "claimableHandler";
    static constexpr std::string_view applyClaim = "applyClaim";

    struct ApplyClaimRequest {
        std::string claimableId;

        void Describe(Fields& fields);
    };

    Signal<const HitListResponse&> OnReceivePushHitListStateEvent;

    explicit HitListHandler(metagame::IMetagameCommunication& handler);
    ~HitListHandler() override;

    // Every callback may be left out.
    /// (false, none) on failure.
    void RequestHitList(std::function<void(bool success, const HitListResponse* response)> callback = {});
    void RequestDoHeartBeat(std::function<void(bool success)> callback = {});
    /// The answer as read, whatever the verdict.
    void RequestClaimReward(const Challenge& challenge,
                            std::function<void(bool success, const ApplyClaimResponse& response)> callback = {});

private:
    metagame::IMetagameCommunication& _socketHandler;
    static constexpr net::RouteBuilder hitListRoutesBuilder{"metagame", hitListhandlerName};
    static constexpr net::RouteBuilder claimRoutesBuilder{"metagame", claimHandlerName};
    Subscription _push;
};

}  // namespace karvex::challenges::hitlist
