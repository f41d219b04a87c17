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

namespace karvex::leaderboards::power {

/// The power score that a leaderboard ranks by.
KARVEX_ENUM(LeaderboardKind, TotalCollectionPower, WeaponsCollectionPower, GearsCollectionPower, CurrentLoadoutPower,
            CurrentWeaponPower, CurrentGearPower, BestLoadoutPower, BestWeaponPower, BestGearPower);

/// Whom a leaderboard ranks: every player, the players of the local player's region, or the local player's clan.
KARVEX_ENUM(LeaderboardScope, Global, Local, Squad);

/// One row of a power leaderboard. The JSON members are the field names.
struct PowerLeaderboardEntry {
    std::string publicId;
    std::string name;
    /// Empty without a clan.
    std::string clanId;
    std::string clanName;
    std::string clanEmblem;
    std::string countryCode;
    /// The power score of the leaderboard's kind.
    std::int64_t score = 0;
    /// A `PvpLeague` ladder number: league and division.
    std::int32_t currentLeague = 0;
    /// Counted from 1 in this scope.
    std::int32_t position = 0;

    void Describe(Fields& fields) { DescribeLeaderboardEntry(fields, *this); }
};

/// One power leaderboard: its rows in the server's order, and the local player's own entry.
struct LeaderboardPlayers : ScopedLeaderboardPlayers<PowerLeaderboardEntry> {};

/// The game server's "powerLeaderboardsHandler".
class PowerLeaderboardsHandler : public ScopedLeaderboardsHandler<PowerLeaderboardsHandler, LeaderboardKind,
                                                                  LeaderboardScope, LeaderboardPlayers> {
public:
    static constexpr std::string_view handlerName = "powerLeaderboardsHandler";
    static constexpr std::string_view getLeaderboardRoute = "getLeaderboard";
    static constexpr net::RouteBuilder RouteBuilder{"metagame", handlerName};

    explicit PowerLeaderboardsHandler(metagame::IMetagameCommunication& communication)
        : ScopedLeaderboardsHandler(communication, RouteBuilder) {}
};

struct PowerLeaderboardsErrorCodes {
    /// "KVX-PWL-0" and two digits of scope + 3 x kind: the failed leaderboard and scope, not the server's reason.
    static std::string GetError(LeaderboardKind kind, LeaderboardScope scope);
};

class PowerLeaderboardDataFetcher;
class PowerLeaderboardsDataFetcherOrchestrator;
class PowerLeaderboardElementView;
class PowerLeaderboardsTabsView;
class PowerLeaderboardsView;

/// What the shared fetchers, views and view controller are made of for the power leaderboards.
struct PowerLeaderboardsTraits {
    using Kind = LeaderboardKind;
    using Scope = LeaderboardScope;
    using Entry = PowerLeaderboardEntry;
    using Players = LeaderboardPlayers;
    using Handler = PowerLeaderboardsHandler;
    using ErrorCodes = PowerLeaderboardsErrorCodes;
    using Fetcher = PowerLeaderboardDataFetcher;
    using Orchestrator = PowerLeaderboardsDataFetcherOrchestrator;
    using ElementView = PowerLeaderboardElementView;
    using TabsView = PowerLeaderboardsTabsView;
    using View = PowerLeaderboardsView;

    static constexpr std::string_view LoggerTag = "power-leaderboard";
    /// The title's text is the one whose key is the kind's name.
    static std::string TitleKey(LeaderboardKind kind) { return std::string(EnumName(kind)); }
    /// The scope of a row's list, which the row keeps under its own name.
    template <class Row>
    static LeaderboardScope RowScope(const Row& row) {
        return row.GetLeaderboardScope();
    }
    template <class Row>
    static void SetRowScope(Row& row, LeaderboardScope scope) {
        row.SetLeaderboardScope(scope);
    }
};

/// One power leaderboard in one scope. It keeps the last good answer through failures and later fetches, in memory
/// only; nothing is retried.
class PowerLeaderboardDataFetcher final : public ScopedLeaderboardDataFetcher<PowerLeaderboardsTraits> {
public:
    using ScopedLeaderboardDataFetcher::ScopedLeaderboardDataFetcher;
};

/// The three scopes of one power leaderboard, each reported by events of its own. The squad scope is asked only of a
/// player in a clan.
class PowerLeaderboardsDataFetcherOrchestrator final
    : public ScopedLeaderboardsDataFetcherOrchestrator<PowerLeaderboardsTraits> {
public:
    using ScopedLeaderboardsDataFetcherOrchestrator::ScopedLeaderboardsDataFetcherOrchestrator;
};

/// Holds the nine power leaderboards from start-up on; nothing is asked until a screen fetches one.
class PowerLeaderboardsService final : public ScopedLeaderboardsService<PowerLeaderboardsTraits> {
public:
    explicit PowerLeaderboardsService(metagame::IMetagameCommunication& communication)
        : ScopedLeaderboardsService(core::TagLogger{"power-leaderboards", "service"}, communication) {}

    /// Null after `Dispose`.
    PowerLeaderboardsDataFetcherOrchestrator* GetPowerLeaderboardsDataFetcherOrchestrator(LeaderboardKind kind) const {
        return OrchestratorOf(kind);
    }
};

}  // namespace karvex::leaderboards::power
