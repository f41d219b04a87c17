/*
 * Fetches one leaderboard in its three scopes and reports each answer. A fetcher sends its request
 * through `Send`, keeps the latest leaderboard and error, then raises its signal; the orchestrator
 * passes that on as the signal of the scope, followed by a combined one. State is always written
 * before a signal is raised, because listeners read it back during the call through
 * `GetLeaderboard`, `IsDataFetched` and `GetError`.
 */
#include "game/leaderboards/scoped/scope_fetchers.h"

#include <utility>

#include "base/fields.h"
#include "base/format.h"
#include "base/guard.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/clans/service/clans_interactor.h"

namespace karvex::leaderboards {

void ScopedLeaderboardRequest::Describe(Fields& fields) {
    fields("leaderboardKind", leaderboardKind);
    fields("leaderboardScope", leaderboardScope);
}

void ScopedLeaderboardResponse::Describe(Fields& fields) {
    // The base describes its own members, which would otherwise be left out of the answer.
    BasePayloadResponse::Describe(fields);
    fields("leaderboard", leaderboard);
}

std::string ScopeErrorCode(std::string_view prefix, int kind, LeaderboardScope scope) {
    // Each kind takes three numbers in a row, one for each scope. With Global, Local and Squad as
    // 0, 1 and 2, kind 1 and Squad give 2 + 3 * 1 = 5, so the code ends in "-005". A fourth scope
    // would run into the numbers of the next kind unless the 3 grew with it.
    return Format("{0}-0{1:00}", prefix, static_cast<int>(scope) + 3 * kind);
}

ScopeLeaderboardDataFetcher::ScopeLeaderboardDataFetcher(core::TagLogger logger, LeaderboardScope scope,
                                                         std::string errorCode)
    : _logger(std::move(logger)), _scope(scope), _errorCode(std::move(errorCode)) {}

void ScopeLeaderboardDataFetcher::Fetch() {
    // Cleared before sending, so that an earlier answer does not count as fetched while a new one
    // is awaited. The old leaderboard and error stay readable until then.
    _fetched = false;
    Send(Guard(this,
               [this](std::shared_ptr<const LeaderboardPlayers> leaderboard) {
                   _leaderboard = std::move(leaderboard);
                   // Drops the code of an earlier failure, which `GetError` would otherwise go on
                   // reporting.
                   _error = std::string();
                   _fetched = true;
                   FetchSucceeded();
               }),
         Guard(this, [this] {
             // A failure leaves `_fetched` false and the last leaderboard in place.
             _error = _errorCode;
             FetchFailed();
         }));
}

std::function<void(const ScopedLeaderboardResponse&)> ScopeLeaderboardDataFetcher::Reading(Answered onSuccess) {
    return [onSuccess = std::move(onSuccess)](const ScopedLeaderboardResponse& answer) {
        // Copied out of the answer, which is only lent for this call, into a shared constant
        // record that listeners may keep. An answer without a leaderboard gives null and still
        // counts as a success.
        onSuccess(answer.leaderboard ? std::make_shared<const LeaderboardPlayers>(*answer.leaderboard) : nullptr);
    };
}

void ScopeLeaderboardDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

ScopedLeaderboardsOrchestrator::ScopedLeaderboardsOrchestrator(
    const core::TagLogger& logger, std::array<std::unique_ptr<ScopeLeaderboardDataFetcher>, 3> fetchers)
    : _logger(logger.WithTags({"leaderboards-data-orchestrator"})),
      _globalDataFetcher(std::move(fetchers[0])),
      _localDataFetcher(std::move(fetchers[1])),
      _squadDataFetcher(std::move(fetchers[2])) {
    // The array must hold three fetchers, none null, in the order Global, Local, Squad. Events are
    // routed by the fetcher's own `Scope()` but `Fetcher` picks by position, so a swapped pair
    // would hand one scope's rows to the other's listeners.
    for (ScopeLeaderboardDataFetcher* fetcher : Fetchers()) {
        const LeaderboardScope scope = fetcher->Scope();
        fetcher->FetchSucceeded.Subscribe(this, [this, scope] { OnSucceeded(scope); });
        fetcher->FetchFailed.Subscribe(this, [this, scope] { OnFailed(scope); });
    }
}

ScopedLeaderboardsOrchestrator::~ScopedLeaderboardsOrchestrator() = default;

std::string ScopedLeaderboardsOrchestrator::PlayerClanId() {
    // Without the application, as while it is torn down, there is no clans service and so no clan.
    const auto* clans = App::IsValid() ? app::Holdings::Find<clans::ClansInteractor>() : nullptr;
    return clans ? clans->ClanPlayer().Clan().Id() : std::string();
}

ScopeLeaderboardDataFetcher& ScopedLeaderboardsOrchestrator::Fetcher(LeaderboardScope scope) const {
    switch (scope) {
        case LeaderboardScope::Local: return *_localDataFetcher;
        case LeaderboardScope::Squad: return *_squadDataFetcher;
        case LeaderboardScope::Global: break;
    }
    // Global, and any value outside the enum, ends here, so there is always a fetcher to return.
    return *_globalDataFetcher;
}

std::array<ScopeLeaderboardDataFetcher*, 3> ScopedLeaderboardsOrchestrator::Fetchers() const {
    return {_globalDataFetcher.get(), _localDataFetcher.get(), _squadDataFetcher.get()};
}

void ScopedLeaderboardsOrchestrator::Fetch() {
    _globalDataFetcher->Fetch();
    _localDataFetcher->Fetch();
    // The clan is looked up at each call, so a clan joined since the last fetch is asked for at
    // the next.
    if (!PlayerClanId().empty()) _squadDataFetcher->Fetch();
}

bool ScopedLeaderboardsOrchestrator::IsDataFetched() const {
    for (const ScopeLeaderboardDataFetcher* fetcher : Fetchers()) {
        // One scope that failed or is still awaited is enough to make the whole unfetched.
        if (!fetcher->IsDataFetched()) return false;
    }
    return true;
}

std::string ScopedLeaderboardsOrchestrator::GetError() const {
    std::string error;
    for (const ScopeLeaderboardDataFetcher* fetcher : Fetchers()) {
        const std::string code = fetcher->GetError();
        if (!code.empty()) error += code + "\n";
    }
    // Takes off the last line break: codes "P-000" and "P-002" give "P-000\nP-002". The test
    // matters, as `pop_back` on an empty string is undefined.
    if (!error.empty()) error.pop_back();
    return error;
}

void ScopedLeaderboardsOrchestrator::OnSucceeded(LeaderboardScope scope) {
    const std::shared_ptr<const LeaderboardPlayers> leaderboard = Fetcher(scope).GetLeaderboard();
    switch (scope) {
        case LeaderboardScope::Global: GlobalFetchSucceeded(leaderboard); break;
        case LeaderboardScope::Local: LocalFetchSucceeded(leaderboard); break;
        case LeaderboardScope::Squad: SquadFetchSucceeded(leaderboard); break;
    }
    // Comes after the scope's own signal, and only from the success that finds all three scopes
    // fetched.
    if (IsDataFetched()) FetchSucceeded();
}

void ScopedLeaderboardsOrchestrator::OnFailed(LeaderboardScope scope) {
    switch (scope) {
        case LeaderboardScope::Global: GlobalFetchFailed(); break;
        case LeaderboardScope::Local: LocalFetchFailed(); break;
        case LeaderboardScope::Squad: SquadFetchFailed(); break;
    }
    // Raised for each failed scope, so two failures raise it twice, whereas `FetchSucceeded` waits
    // for all three.
    FetchFailed();
}

void ScopedLeaderboardsOrchestrator::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
    GlobalFetchFailed.Clear();
    LocalFetchFailed.Clear();
    SquadFetchFailed.Clear();
    GlobalFetchSucceeded.Clear();
    LocalFetchSucceeded.Clear();
    SquadFetchSucceeded.Clear();
    // The fetchers' signals hold this orchestrator's own subscriptions; once they are cleared, a
    // late answer no longer reaches it.
    for (ScopeLeaderboardDataFetcher* fetcher : Fetchers()) fetcher->Dispose();
}

}  // namespace karvex::leaderboards
