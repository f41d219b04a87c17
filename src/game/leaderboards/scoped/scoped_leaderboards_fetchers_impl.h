/*
 * Asks the server for one leaderboard in three scopes and reports the outcome per scope and as a
 * whole. A fetcher sends one request, stores the answer or the error code, and then raises its own
 * event. The orchestrator listens to its three fetchers, passes each event on under the scope's
 * name, and raises the common success only when all three hold an answer. State is written before
 * an event goes out, because listeners read it back through the getters while the event runs.
 */
#pragma once

// The bodies of the shared leaderboard fetchers, included only by the sources that instantiate them for their own
// leaderboard.

#include "game/leaderboards/scoped/scoped_leaderboards_fetchers.h"

#include <utility>

#include "base/enum.h"
#include "base/format.h"
#include "base/guard.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/clans/service/clans_interactor.h"

namespace karvex::leaderboards {

// The log tags carry the kind and the scope, so the lines of sibling fetchers can be told apart:
// the global one ends in "Global-data-fetcher". The communication is held by reference and has to
// outlive the fetcher.
template <class Traits>
ScopedLeaderboardDataFetcher<Traits>::ScopedLeaderboardDataFetcher(metagame::IMetagameCommunication& communication,
                                                                   const core::TagLogger& logger, LeaderboardKind kind,
                                                                   LeaderboardScope scope)
    : _logger(logger.WithTags({Traits::LoggerTag, Format("{0}", EnumName(kind)), EnumName(scope) + "-data-fetcher"})),
      _metagameCommunication(communication),
      _leaderboardKind(kind),
      _leaderboardScope(scope) {}

template <class Traits>
void ScopedLeaderboardDataFetcher<Traits>::Fetch() {
    // Only the flag is reset. The previous leaderboard and error stay readable until the new
    // answer replaces them, so a code from an earlier failure is still reported while this request
    // is under way.
    _fetched = false;
    typename Traits::Handler(_metagameCommunication)
        .GetLeaderboard(_leaderboardKind, _leaderboardScope,
                        Guard(this,
                              [this](const typename Traits::Handler::GetLeaderboardResponse& answer) {
                                  // Each answer gets a new immutable board, so a listener still
                                  // holding the previous pointer keeps its rows unchanged.
                                  _leaderboard = answer.leaderboard
                                                     ? std::make_shared<const LeaderboardPlayers>(*answer.leaderboard)
                                                     : nullptr;
                                  // An empty text, not a reset: `Error` then tells a success from
                                  // a fetcher that has had no outcome yet.
                                  _error = std::string();
                                  _fetched = true;
                                  FetchSucceeded();
                              }),
                        Guard(this, [this] {
                            // The flag stays false from the start of the fetch, and the last good
                            // leaderboard is left alone. The code is set before the event, since a
                            // listener may ask for the error text from inside it.
                            _error = Traits::ErrorCodes::GetError(_leaderboardKind, _leaderboardScope);
                            FetchFailed();
                        }));
}

// Drops the listeners only. The stored answer remains, and a request still under way may update
// it, but nobody is told.
template <class Traits>
void ScopedLeaderboardDataFetcher<Traits>::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

template <class Traits>
ScopedLeaderboardsDataFetcherOrchestrator<Traits>::ScopedLeaderboardsDataFetcherOrchestrator(
    metagame::IMetagameCommunication& communication, const core::TagLogger& baseLogger, LeaderboardKind kind)
    : _logger(baseLogger.WithTags({"leaderboards-data-orchestrator"})),
      _globalDataFetcher(std::make_unique<DataFetcher>(communication, baseLogger, kind, LeaderboardScope::Global)),
      _localDataFetcher(std::make_unique<DataFetcher>(communication, baseLogger, kind, LeaderboardScope::Local)),
      _squadDataFetcher(std::make_unique<DataFetcher>(communication, baseLogger, kind, LeaderboardScope::Squad)) {
    // Subscribed once for the orchestrator's lifetime, so `Fetch` can be repeated without adding
    // handlers. The failure lambdas differ only in the scope signal they hand over.
    _globalDataFetcher->FetchSucceeded.Subscribe(this,
                                                 &ScopedLeaderboardsDataFetcherOrchestrator::OnGlobalFetchSucceeded);
    _globalDataFetcher->FetchFailed.Subscribe(this, [this] { OnScopeFetchFailed(GlobalFetchFailed); });
    _localDataFetcher->FetchSucceeded.Subscribe(this,
                                                &ScopedLeaderboardsDataFetcherOrchestrator::OnLocalFetchSucceeded);
    _localDataFetcher->FetchFailed.Subscribe(this, [this] { OnScopeFetchFailed(LocalFetchFailed); });
    _squadDataFetcher->FetchSucceeded.Subscribe(this,
                                                &ScopedLeaderboardsDataFetcherOrchestrator::OnSquadFetchSucceeded);
    _squadDataFetcher->FetchFailed.Subscribe(this, [this] { OnScopeFetchFailed(SquadFetchFailed); });
}

template <class Traits>
std::string ScopedLeaderboardsDataFetcherOrchestrator<Traits>::PlayerClanId() {
    // Without the application, as while it is torn down, there is no clans service and so no clan.
    const auto* clans = App::IsValid() ? app::Holdings::Find<clans::ClansInteractor>() : nullptr;
    return clans ? clans->ClanPlayer().Clan().Id() : std::string();
}

// Global is also the fallback after the switch, so every path returns a fetcher.
template <class Traits>
auto ScopedLeaderboardsDataFetcherOrchestrator<Traits>::Fetcher(LeaderboardScope scope) const -> DataFetcher& {
    switch (scope) {
        case LeaderboardScope::Local: return *_localDataFetcher;
        case LeaderboardScope::Squad: return *_squadDataFetcher;
        case LeaderboardScope::Global: break;
    }
    return *_globalDataFetcher;
}

template <class Traits>
auto ScopedLeaderboardsDataFetcherOrchestrator<Traits>::Fetchers() const -> std::array<DataFetcher*, 3> {
    return {_globalDataFetcher.get(), _localDataFetcher.get(), _squadDataFetcher.get()};
}

template <class Traits>
void ScopedLeaderboardsDataFetcherOrchestrator<Traits>::Fetch() {
    _globalDataFetcher->Fetch();
    _localDataFetcher->Fetch();
    // The clan is looked up on each fetch, so a squad joined since the last one is asked for now.
    // When skipped, the squad fetcher keeps its earlier flag, answer and error.
    if (!PlayerClanId().empty()) _squadDataFetcher->Fetch();
}

template <class Traits>
bool ScopedLeaderboardsDataFetcherOrchestrator<Traits>::IsDataFetched() const {
    for (const DataFetcher* fetcher : Fetchers()) {
        if (!fetcher->IsDataFetched()) return false;
    }
    return true;
}

// With codes A for global and B for squad and none for local, the loop builds "A\nB\n" and the
// last line break is then removed, giving "A\nB".
template <class Traits>
std::string ScopedLeaderboardsDataFetcherOrchestrator<Traits>::GetError() const {
    std::string error;
    for (const DataFetcher* fetcher : Fetchers()) {
        const std::string code = fetcher->GetError();
        if (!code.empty()) error += code + "\n";
    }
    // `pop_back` on an empty string is undefined, hence the check.
    if (!error.empty()) error.pop_back();
    return error;
}

// The scope's own event goes first, then the common one if this answer completed the set. When
// local and squad have already answered, the global answer is the one that raises
// `FetchSucceeded`; a scope that failed in this round holds it back.
template <class Traits>
void ScopedLeaderboardsDataFetcherOrchestrator<Traits>::OnGlobalFetchSucceeded() {
    if (GlobalFetchSucceeded.HasSubscribers()) GlobalFetchSucceeded(_globalDataFetcher->GetLeaderboard());
    if (IsDataFetched()) FetchSucceeded();
}

template <class Traits>
void ScopedLeaderboardsDataFetcherOrchestrator<Traits>::OnLocalFetchSucceeded() {
    if (LocalFetchSucceeded.HasSubscribers()) LocalFetchSucceeded(_localDataFetcher->GetLeaderboard());
    if (IsDataFetched()) FetchSucceeded();
}

template <class Traits>
void ScopedLeaderboardsDataFetcherOrchestrator<Traits>::OnSquadFetchSucceeded() {
    if (SquadFetchSucceeded.HasSubscribers()) SquadFetchSucceeded(_squadDataFetcher->GetLeaderboard());
    if (IsDataFetched()) FetchSucceeded();
}

// Runs for each failed scope, so two failures in one round raise `FetchFailed` twice.
template <class Traits>
void ScopedLeaderboardsDataFetcherOrchestrator<Traits>::OnScopeFetchFailed(Signal<>& scopeFailed) {
    scopeFailed();
    FetchFailed();
}

template <class Traits>
void ScopedLeaderboardsDataFetcherOrchestrator<Traits>::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
    GlobalFetchFailed.Clear();
    LocalFetchFailed.Clear();
    SquadFetchFailed.Clear();
    GlobalFetchSucceeded.Clear();
    LocalFetchSucceeded.Clear();
    SquadFetchSucceeded.Clear();
    // This also removes the orchestrator's own handlers from the fetchers, so answers arriving
    // later are no longer passed on, and a later `Fetch` would raise no events.
    for (DataFetcher* fetcher : Fetchers()) fetcher->Dispose();
}

}  // namespace karvex::leaderboards
