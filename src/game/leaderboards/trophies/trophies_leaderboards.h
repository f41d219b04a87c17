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
#include "game/metagame/core/payloads.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::leaderboards::trophies {

using leaderboards::LeaderboardPlayers;
using leaderboards::LeaderboardScope;
/// `score` holds the player's legendary trophies.
using LegendaryTrophiesLeaderboardEntry = leaderboards::LeaderboardEntry;

KARVEX_ENUM(LeaderboardKind, LegacyTrophies);

/// The game server's "trophyLeaderboardsHandler".
class LegendaryTrophiesLeaderboardsHandler : private metagame::Handler {
public:
    static constexpr std::string_view handlerName = "trophyLeaderboardsHandler";
    static constexpr std::string_view initializeLeaderboardRoute = "initializeLeaderboard";
    static constexpr std::string_view getLeaderboardRoute = "getLeaderboard";
    static constexpr net::RouteBuilder RouteBuilder{"metagame", handlerName};

    using GetLeaderboardRequest = ScopedLeaderboardRequest;
    using GetLeaderboardResponse = ScopedLeaderboardResponse;
    using InitializeLeaderboardRequest = metagame::EmptyRequest;
    using InitializeLeaderboardResponse = metagame::BasePayloadResponse;

    explicit LegendaryTrophiesLeaderboardsHandler(metagame::IMetagameCommunication& communication)
        : Handler(communication, RouteBuilder) {}

    void GetLeaderboard(LeaderboardKind kind, LeaderboardScope scope,
                        std::function<void(const GetLeaderboardResponse&)> callback,
                        std::function<void()> failCallback) const;
    /// Queued, with an empty object.
    void InitializeLeaderboard(std::function<void(const InitializeLeaderboardResponse&)> callback,
                               std::function<void()> failCallback) const;

    template <class E>
    static std::string EnumToKey(E value) {
        return leaderboards::EnumToKey(EnumName(value));
    }
    static std::vector<LeaderboardKind> GetLeaderboardKindValues() { return EnumValues<LeaderboardKind>(); }
};

struct LegendaryTrophiesLeaderboardsErrorCodes {
    /// "KVX-TRL-0" and two digits of scope + 3 x kind.
    static std::string GetError(LeaderboardKind kind, LeaderboardScope scope);
};

class LegendaryTrophiesLeaderboardDataFetcher final : public ScopeLeaderboardDataFetcher {
public:
    LegendaryTrophiesLeaderboardDataFetcher(metagame::IMetagameCommunication& communication,
                                            const core::TagLogger& logger, LeaderboardKind kind,
                                            LeaderboardScope scope);

private:
    void Send(Answered onSuccess, std::function<void()> onFailure) override;

    metagame::IMetagameCommunication& _metagameCommunication;
    LeaderboardKind _leaderboardKind;
};

class LegendaryTrophiesLeaderboardsDataFetcherOrchestrator final : public ScopedLeaderboardsOrchestrator {
public:
    LegendaryTrophiesLeaderboardsDataFetcherOrchestrator(metagame::IMetagameCommunication& communication,
                                                         const core::TagLogger& baseLogger, LeaderboardKind kind);

    /// Tells the server once that the player takes part; its answer changes nothing.
    void InitializeLeaderboard();

private:
    metagame::IMetagameCommunication& _metagameCommunication;
};

/// Holds the legendary trophies leaderboard, and sends its initialisation at the first connection of the run.
class LegendaryTrophiesLeaderboardsService final : public core::IService, public app::IServiceMetagameListener {
public:
    explicit LegendaryTrophiesLeaderboardsService(metagame::IMetagameCommunication& communication);
    ~LegendaryTrophiesLeaderboardsService() override;

    LegendaryTrophiesLeaderboardsDataFetcherOrchestrator* GetLegendaryTrophiesLeaderboardsDataFetcherOrchestrator(
        LeaderboardKind kind) const;

    /// Whether or not the feature is switched on.
    void OnMetagameConnectOnce() override;
    void OnMetagameDisconnect() override {}
    /// As the power leaderboards' service: also run by the destructor.
    virtual void Dispose();

private:
    /// One orchestrator a kind, in the kinds' order.
    void InitializeFetchers(metagame::IMetagameCommunication& communication);

    core::TagLogger _logger{"trophy-leaderboards", "service"};
    std::map<LeaderboardKind, std::unique_ptr<LegendaryTrophiesLeaderboardsDataFetcherOrchestrator>> _dataFetchers;
};

}  // namespace karvex::leaderboards::trophies
