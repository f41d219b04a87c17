#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "framework/net/socket/routes.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_listeners.h"
#include "game/leaderboards/scoped/scoped_leaderboard_records.h"
#include "game/leaderboards/scoped/scoped_leaderboards_fetchers.h"
#include "game/leaderboards/scoped/scoped_leaderboards_service.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/core/payloads.h"

namespace karvex {
class Fields;
}

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::leaderboards::trophies {

/// What the leaderboard ranks by: the player's legendary trophies.
KARVEX_ENUM(LeaderboardKind, LegacyTrophies);

/// Whom a leaderboard ranks, as the power leaderboards' scopes but a type of this leaderboard's own.
KARVEX_ENUM(LeaderboardScope, Global, Local, Squad);

/// One row of the legendary trophies leaderboard. The JSON members are the field names.
struct LegendaryTrophiesLeaderboardEntry {
    std::string publicId;
    std::string name;
    /// Empty without a clan.
    std::string clanId;
    std::string clanName;
    std::string clanEmblem;
    std::string countryCode;
    /// The player's legendary trophies.
    std::int64_t score = 0;
    /// A `PvpLeague` ladder number: league and division.
    std::int32_t currentLeague = 0;
    /// Counted from 1 in this scope.
    std::int32_t position = 0;

    void Describe(Fields& fields) { DescribeLeaderboardEntry(fields, *this); }
};

/// The legendary trophies leaderboard: its rows in the server's order, and the local player's own entry.
struct LeaderboardPlayers : ScopedLeaderboardPlayers<LegendaryTrophiesLeaderboardEntry> {};

/// The game server's "trophyLeaderboardsHandler".
class LegendaryTrophiesLeaderboardsHandler
    : public ScopedLeaderboardsHandler<LegendaryTrophiesLeaderboardsHandler, LeaderboardKind, LeaderboardScope,
                                       LeaderboardPlayers> {
public:
    static constexpr std::string_view handlerName = "trophyLeaderboardsHandler";
    static constexpr std::string_view initializeLeaderboardRoute = "initializeLeaderboard";
    static constexpr std::string_view getLeaderboardRoute = "getLeaderboard";
    static constexpr net::RouteBuilder RouteBuilder{"metagame", handlerName};

    /// No member at all: the request is an empty object.
    struct InitializeLeaderboardRequest {
        void Describe(Fields&) {}
    };

    struct InitializeLeaderboardResponse : metagame::BasePayloadResponse {};

    explicit LegendaryTrophiesLeaderboardsHandler(metagame::IMetagameCommunication& communication)
        : ScopedLeaderboardsHandler(communication, RouteBuilder) {}

    /// Queued, with an empty object.
    void InitializeLeaderboard(std::function<void(const InitializeLeaderboardResponse&)> callback,
                               std::function<void()> failCallback) const;
};

struct LegendaryTrophiesLeaderboardsErrorCodes {
    /// "KVX-TRL-0" and two digits of scope + 3 x kind: the failed scope, not the server's reason.
    static std::string GetError(LeaderboardKind kind, LeaderboardScope scope);
};

class LegendaryTrophiesLeaderboardDataFetcher;
class LegendaryTrophiesLeaderboardsDataFetcherOrchestrator;
class LegendaryTrophiesLeaderboardElementView;
class LegendaryTrophiesLeaderboardsTabsView;
class LegendaryTrophiesLeaderboardsView;

/// What the shared fetchers, views and view controller are made of for the legendary trophies leaderboard.
struct LegendaryTrophiesLeaderboardsTraits {
    using Kind = LeaderboardKind;
    using Scope = LeaderboardScope;
    using Entry = LegendaryTrophiesLeaderboardEntry;
    using Players = LeaderboardPlayers;
    using Handler = LegendaryTrophiesLeaderboardsHandler;
    using ErrorCodes = LegendaryTrophiesLeaderboardsErrorCodes;
    using Fetcher = LegendaryTrophiesLeaderboardDataFetcher;
    using Orchestrator = LegendaryTrophiesLeaderboardsDataFetcherOrchestrator;
    using ElementView = LegendaryTrophiesLeaderboardElementView;
    using TabsView = LegendaryTrophiesLeaderboardsTabsView;
    using View = LegendaryTrophiesLeaderboardsView;

    static constexpr std::string_view LoggerTag = "trophy-leaderboard";
    /// The title's text is the one of "legendaryTrophies", whatever the kind.
    static std::string TitleKey(LeaderboardKind) { return "legendaryTrophies"; }
    /// The scope of a row's list, which the row keeps under its own name.
    template <class Row>
    static LeaderboardScope RowScope(const Row& row) {
        return row.LaderboardScope();
    }
    template <class Row>
    static void SetRowScope(Row& row, LeaderboardScope scope) {
        row.SetLaderboardScope(scope);
    }
};

/// The legendary trophies leaderboard in one scope. It keeps the last good answer through failures and later fetches,
/// in memory only; nothing is retried.
class LegendaryTrophiesLeaderboardDataFetcher final
    : public ScopedLeaderboardDataFetcher<LegendaryTrophiesLeaderboardsTraits> {
public:
    using ScopedLeaderboardDataFetcher::ScopedLeaderboardDataFetcher;
};

/// The three scopes of the legendary trophies leaderboard, each reported by events of its own. The squad scope is asked
/// only of a player in a clan.
class LegendaryTrophiesLeaderboardsDataFetcherOrchestrator final
    : public ScopedLeaderboardsDataFetcherOrchestrator<LegendaryTrophiesLeaderboardsTraits> {
public:
    LegendaryTrophiesLeaderboardsDataFetcherOrchestrator(metagame::IMetagameCommunication& communication,
                                                         const core::TagLogger& baseLogger, LeaderboardKind kind);

    /// Tells the server that the player takes part; its answer changes nothing.
    void InitializeLeaderboard();

private:
    /// Kept for `InitializeLeaderboard`.
    metagame::IMetagameCommunication& _metagameCommunication;
};

/// Holds the legendary trophies leaderboard, and sends its initialisation at the first connection of the run.
class LegendaryTrophiesLeaderboardsService final
    : public ScopedLeaderboardsService<LegendaryTrophiesLeaderboardsTraits> {
public:
    explicit LegendaryTrophiesLeaderboardsService(metagame::IMetagameCommunication& communication)
        : ScopedLeaderboardsService(core::TagLogger{"trophy-leaderboards", "service"}, communication) {}

    /// Null after `Dispose`.
    LegendaryTrophiesLeaderboardsDataFetcherOrchestrator* GetLegendaryTrophiesLeaderboardsDataFetcherOrchestrator(
        LeaderboardKind kind) const {
        return OrchestratorOf(kind);
    }

    /// Whether or not the feature is switched on.
    void OnMetagameConnectOnce() override;
};

}  // namespace karvex::leaderboards::trophies
