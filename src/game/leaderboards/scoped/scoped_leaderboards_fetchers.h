#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/logging/tag_logger.h"
#include "game/app/services/retry_data_fetcher.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::leaderboards {

// The fetcher of one scope and the orchestrator of the three scopes of a leaderboard, written once for the power
// leaderboards and the legendary trophies one; their bodies live in scoped_leaderboards_fetchers_impl.h. `Traits`
// gives the `Kind`, `Scope` and `Players` types, the `Handler` that asks the server, the `ErrorCodes` of a failed
// scope, the `LoggerTag` of a fetcher and the `Fetcher` class that the orchestrator holds.

/// One leaderboard in one scope. It keeps the last good answer through failures and later fetches, in memory only;
/// nothing is retried.
template <class Traits>
class ScopedLeaderboardDataFetcher : public app::IDataFetcherWithError, public Tracked {
public:
    using LeaderboardKind = typename Traits::Kind;
    using LeaderboardScope = typename Traits::Scope;
    using LeaderboardPlayers = typename Traits::Players;

    ScopedLeaderboardDataFetcher(metagame::IMetagameCommunication& communication, const core::TagLogger& logger,
                                 LeaderboardKind kind, LeaderboardScope scope);

    /// Clears the fetched flag and sends one request.
    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    /// Empty after a success, else the code of this kind and scope. The interface answers a text, which cannot be
    /// null: before the first failure it is empty too.
    std::string GetError() const override { return _error.value_or(std::string()); }
    void Dispose() override;
    /// The last good answer's leaderboard: null before one, and when that answer carried none.
    const std::shared_ptr<const LeaderboardPlayers>& GetLeaderboard() const { return _leaderboard; }
    /// The error as it is held: none before the first failure, which the interface's text cannot tell apart.
    const std::optional<std::string>& Error() const { return _error; }

private:
    core::TagLogger _logger;
    metagame::IMetagameCommunication& _metagameCommunication;
    std::shared_ptr<const LeaderboardPlayers> _leaderboard;
    LeaderboardKind _leaderboardKind;
    LeaderboardScope _leaderboardScope;
    bool _fetched = false;
    /// None until the first failure.
    std::optional<std::string> _error;
};

/// The three scopes of one leaderboard, each reported by events of its own. The squad scope is asked only of a player
/// in a clan.
template <class Traits>
class ScopedLeaderboardsDataFetcherOrchestrator : public app::IDataFetcherWithError, public Tracked {
public:
    using LeaderboardKind = typename Traits::Kind;
    using LeaderboardScope = typename Traits::Scope;
    using LeaderboardPlayers = typename Traits::Players;
    using DataFetcher = typename Traits::Fetcher;

    ScopedLeaderboardsDataFetcherOrchestrator(metagame::IMetagameCommunication& communication,
                                              const core::TagLogger& baseLogger, LeaderboardKind kind);

    Signal<> GlobalFetchFailed;
    Signal<> LocalFetchFailed;
    Signal<> SquadFetchFailed;
    /// With the fetcher's own leaderboard, shared: null when the answer had none.
    Signal<const std::shared_ptr<const LeaderboardPlayers>&> GlobalFetchSucceeded;
    Signal<const std::shared_ptr<const LeaderboardPlayers>&> LocalFetchSucceeded;
    Signal<const std::shared_ptr<const LeaderboardPlayers>&> SquadFetchSucceeded;

    std::string GetError() const override;
    /// All three scopes have an answer.
    bool IsDataFetched() const override;
    void Fetch() override;
    void Dispose() override;

    /// One scope's fetcher, for a test that reads one scope.
    DataFetcher& Fetcher(LeaderboardScope scope) const;

    /// The clan id of the clans service's record of the signed-in player: it follows a squad joined or left in this
    /// run.
    static std::string PlayerClanId();

private:
    void OnGlobalFetchSucceeded();
    void OnLocalFetchSucceeded();
    void OnSquadFetchSucceeded();
    void OnScopeFetchFailed(Signal<>& scopeFailed);
    /// The three fetchers in the order global, local, squad.
    std::array<DataFetcher*, 3> Fetchers() const;

    core::TagLogger _logger;
    std::unique_ptr<DataFetcher> _globalDataFetcher;
    std::unique_ptr<DataFetcher> _localDataFetcher;
    std::unique_ptr<DataFetcher> _squadDataFetcher;
};

}  // namespace karvex::leaderboards
