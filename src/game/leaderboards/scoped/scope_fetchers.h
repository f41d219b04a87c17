#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/logging/tag_logger.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/leaderboards/scoped/leaderboard_records.h"
#include "game/metagame/core/payloads.h"

namespace karvex::leaderboards {

/// The request of the power and the legendary trophies leaderboards' "getLeaderboard": the kind and the scope as keys.
struct ScopedLeaderboardRequest {
    std::string leaderboardKind;
    std::string leaderboardScope;

    void Describe(Fields& fields);
};

/// The answer of either leaderboards' "getLeaderboard".
struct ScopedLeaderboardResponse : metagame::BasePayloadResponse {
    std::optional<LeaderboardPlayers> leaderboard;

    void Describe(Fields& fields);
};

/// A handler's failure callback that is not told the answer, for `HandlerSender::Send`.
template <class Response>
std::function<void(const Response&)> WithoutAnswer(std::function<void()> callback) {
    return [callback = std::move(callback)](const Response&) {
        if (callback) callback();
    };
}

/// The code of a failed fetch, such as "KVX-PWL-017": the prefix, "-0" and two digits of scope + 3 x kind. It names
/// the failed leaderboard and scope, not the server's reason.
std::string ScopeErrorCode(std::string_view prefix, int kind, LeaderboardScope scope);

/// The leaderboard of one kind in one scope, as a fetcher: it keeps the last good answer through failures and later
/// fetches, in memory only. Nothing is retried.
class ScopeLeaderboardDataFetcher : public app::IDataFetcherWithError, public Tracked {
public:
    using Answered = std::function<void(std::shared_ptr<const LeaderboardPlayers> leaderboard)>;

    ScopeLeaderboardDataFetcher(core::TagLogger logger, LeaderboardScope scope, std::string errorCode);

    /// Clears the fetched flag and sends one request.
    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    /// Empty after a success, else the code of this kind and scope. The interface answers a plain text, so before
    /// the first failure it is empty too; `Error` tells that case apart (none before the first failure).
    std::string GetError() const override { return _error.value_or(std::string()); }
    const std::optional<std::string>& Error() const { return _error; }
    void Dispose() override;
    /// The last good answer's leaderboard: null before one, and when that answer carried none.
    const std::shared_ptr<const LeaderboardPlayers>& GetLeaderboard() const { return _leaderboard; }
    LeaderboardScope Scope() const { return _scope; }

protected:
    /// Sends the request of this kind and scope, and answers exactly one of the two callbacks.
    virtual void Send(Answered onSuccess, std::function<void()> onFailure) = 0;
    /// For `Send`: hands a success answer's leaderboard on, shared, or null when the answer had none.
    static std::function<void(const ScopedLeaderboardResponse&)> Reading(Answered onSuccess);

    core::TagLogger _logger;

private:
    LeaderboardScope _scope;
    std::string _errorCode;
    std::shared_ptr<const LeaderboardPlayers> _leaderboard;
    bool _fetched = false;
    std::optional<std::string> _error;
};

/// The fetchers of one kind's three scopes, global, local and squad, for an orchestrator.
template <class Fetcher, class Kind, class Communication>
std::array<std::unique_ptr<ScopeLeaderboardDataFetcher>, 3> MakeScopeFetchers(Communication& communication,
                                                                              const core::TagLogger& logger,
                                                                              Kind kind) {
    return {std::make_unique<Fetcher>(communication, logger, kind, LeaderboardScope::Global),
            std::make_unique<Fetcher>(communication, logger, kind, LeaderboardScope::Local),
            std::make_unique<Fetcher>(communication, logger, kind, LeaderboardScope::Squad)};
}

/// Runs the global, local and squad leaderboards of one kind together, and reports each scope by events of its own.
/// The squad scope is asked only of a player in a clan.
class ScopedLeaderboardsOrchestrator : public app::IDataFetcherWithError, public Tracked {
public:
    ~ScopedLeaderboardsOrchestrator() override;

    Signal<> GlobalFetchFailed;
    Signal<> LocalFetchFailed;
    Signal<> SquadFetchFailed;
    /// With the fetcher's own leaderboard, shared: null when the answer had none.
    Signal<const std::shared_ptr<const LeaderboardPlayers>&> GlobalFetchSucceeded;
    Signal<const std::shared_ptr<const LeaderboardPlayers>&> LocalFetchSucceeded;
    Signal<const std::shared_ptr<const LeaderboardPlayers>&> SquadFetchSucceeded;

    void Fetch() override;
    /// All three scopes have an answer.
    bool IsDataFetched() const override;
    /// The codes of the scopes that failed, global first, one a line.
    std::string GetError() const override;
    void Dispose() override;

    /// One scope's fetcher, for the per-scope events' leaderboard; public so that a test can read one scope.
    ScopeLeaderboardDataFetcher& Fetcher(LeaderboardScope scope) const;

    /// The clan id of the clans service's record of the signed-in player: it follows a squad joined or left in this
    /// run.
    static std::string PlayerClanId();

protected:
    /// `logger` is the service's, which the orchestrator tags as its own; its fetchers were made with the service's.
    ScopedLeaderboardsOrchestrator(const core::TagLogger& logger,
                                   std::array<std::unique_ptr<ScopeLeaderboardDataFetcher>, 3> fetchers);

    core::TagLogger _logger;

private:
    void OnSucceeded(LeaderboardScope scope);
    void OnFailed(LeaderboardScope scope);
    /// The three fetchers in the order global, local, squad.
    std::array<ScopeLeaderboardDataFetcher*, 3> Fetchers() const;

    std::unique_ptr<ScopeLeaderboardDataFetcher> _globalDataFetcher;
    std::unique_ptr<ScopeLeaderboardDataFetcher> _localDataFetcher;
    std::unique_ptr<ScopeLeaderboardDataFetcher> _squadDataFetcher;
};

}  // namespace karvex::leaderboards
