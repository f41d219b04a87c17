#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "framework/net/socket/routes.h"
#include "game/app/services/service_listeners.h"
#include "game/leaderboards/scoped/scope_fetchers.h"
#include "game/metagame/core/handler.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::leaderboards::power {

using leaderboards::LeaderboardPlayers;
using leaderboards::LeaderboardScope;
using PowerLeaderboardEntry = leaderboards::LeaderboardEntry;

/// The power score that a leaderboard ranks by.
KARVEX_ENUM(LeaderboardKind, TotalCollectionPower, WeaponsCollectionPower, GearsCollectionPower, CurrentLoadoutPower,
            CurrentWeaponPower, CurrentGearPower, BestLoadoutPower, BestWeaponPower, BestGearPower);

/// The game server's "powerLeaderboardsHandler".
class PowerLeaderboardsHandler : private metagame::Handler {
public:
    static constexpr std::string_view handlerName = "powerLeaderboardsHandler";
    static constexpr std::string_view getLeaderboardRoute = "getLeaderboard";
    static constexpr net::RouteBuilder RouteBuilder{"metagame", handlerName};

    using GetLeaderboardRequest = ScopedLeaderboardRequest;
    using GetLeaderboardResponse = ScopedLeaderboardResponse;

    explicit PowerLeaderboardsHandler(metagame::IMetagameCommunication& communication)
        : Handler(communication, RouteBuilder) {}

    /// Queued. A success answer goes to `callback`; any other to `failCallback`, without its code.
    void GetLeaderboard(LeaderboardKind kind, LeaderboardScope scope,
                        std::function<void(const GetLeaderboardResponse&)> callback,
                        std::function<void()> failCallback) const;

    template <class E>
    static std::string EnumToKey(E value) {
        return leaderboards::EnumToKey(EnumName(value));
    }
    static std::vector<LeaderboardKind> GetLeaderboardKindValues() { return EnumValues<LeaderboardKind>(); }
};

struct PowerLeaderboardsErrorCodes {
    /// "KVX-PWL-0" and two digits of scope + 3 x kind: the failed leaderboard and scope, not the server's reason.
    static std::string GetError(LeaderboardKind kind, LeaderboardScope scope);
};

/// One power leaderboard in one scope. It lives with the leaderboards that build and drive it rather than with the
/// power scores, and its fetch, kept answer and error code are the steps that every scoped board shares.
class PowerLeaderboardDataFetcher final : public ScopeLeaderboardDataFetcher {
public:
    PowerLeaderboardDataFetcher(metagame::IMetagameCommunication& communication, const core::TagLogger& logger,
                                LeaderboardKind kind, LeaderboardScope scope);

private:
    void Send(Answered onSuccess, std::function<void()> onFailure) override;

    metagame::IMetagameCommunication& _metagameCommunication;
    LeaderboardKind _leaderboardKind;
};

/// The three scopes of one power leaderboard. Its fetch, events, error text and disposal are the legendary trophies'
/// own, step for step, so both leaderboards take them from the one base rather than each keeping a copy; what is its
/// own is the kind its fetchers ask for.
class PowerLeaderboardsDataFetcherOrchestrator final : public ScopedLeaderboardsOrchestrator {
public:
    PowerLeaderboardsDataFetcherOrchestrator(metagame::IMetagameCommunication& communication,
                                             const core::TagLogger& baseLogger, LeaderboardKind kind);
};

/// Holds the nine power leaderboards from start-up on; nothing is asked until a screen fetches one.
class PowerLeaderboardsService final : public core::IService, public app::IServiceMetagameListener {
public:
    explicit PowerLeaderboardsService(metagame::IMetagameCommunication& communication);
    ~PowerLeaderboardsService() override;

    /// Null after `Dispose`.
    PowerLeaderboardsDataFetcherOrchestrator* GetPowerLeaderboardsDataFetcherOrchestrator(LeaderboardKind kind) const;

    void OnMetagameConnectOnce() override {}
    void OnMetagameDisconnect() override {}
    /// Disposes every orchestrator and empties the map; the destructor runs it, as the services are disposed of
    /// by their destruction.
    virtual void Dispose();

private:
    /// One orchestrator a kind, in the kinds' order.
    void InitializeFetchers(metagame::IMetagameCommunication& communication);

    core::TagLogger _logger{"power-leaderboards", "service"};
    std::map<LeaderboardKind, std::unique_ptr<PowerLeaderboardsDataFetcherOrchestrator>> _dataFetchers;
};

}  // namespace karvex::leaderboards::power
