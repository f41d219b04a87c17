#include "game/leaderboards/scoped/scope_fetchers.h"

#include <utility>

#include "base/guard.h"
#include "game/app/app.h"
#include "game/metagame/profile/player_holder.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::leaderboards {

ScopeLeaderboardDataFetcher::ScopeLeaderboardDataFetcher(core::TagLogger logger, LeaderboardScope scope,
                                                         std::string errorCode)
    : _logger(std::move(logger)), _scope(scope), _errorCode(std::move(errorCode)) {}

void ScopeLeaderboardDataFetcher::Fetch() {
    _fetched = false;
    Send(Guard(this,
               [this](std::shared_ptr<const LeaderboardPlayers> leaderboard) {
                   _leaderboard = std::move(leaderboard);
                   _error = std::string();
                   _fetched = true;
                   FetchSucceeded();
               }),
         Guard(this, [this] {
             _error = _errorCode;
             FetchFailed();
         }));
}

void ScopeLeaderboardDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

ScopedLeaderboardsOrchestrator::ScopedLeaderboardsOrchestrator(
    std::array<std::unique_ptr<ScopeLeaderboardDataFetcher>, 3> fetchers, ClanIdSource clanId)
    : _fetchers(std::move(fetchers)), _clanId(clanId ? std::move(clanId) : ClanIdSource(&PlayerClanId)) {
    for (const auto& fetcher : _fetchers) {
        const LeaderboardScope scope = fetcher->Scope();
        fetcher->FetchSucceeded.Subscribe(this, [this, scope] { OnSucceeded(scope); });
        fetcher->FetchFailed.Subscribe(this, [this, scope] { OnFailed(scope); });
    }
}

ScopedLeaderboardsOrchestrator::~ScopedLeaderboardsOrchestrator() = default;

std::string ScopedLeaderboardsOrchestrator::PlayerClanId() {
    return App::IsValid() ? App::MetagamePlayerHolder().Player().clanId : std::string();
}

ScopeLeaderboardDataFetcher& ScopedLeaderboardsOrchestrator::Fetcher(LeaderboardScope scope) const {
    return *_fetchers.at(static_cast<std::size_t>(scope));
}

void ScopedLeaderboardsOrchestrator::Fetch() {
    Fetcher(LeaderboardScope::Global).Fetch();
    Fetcher(LeaderboardScope::Local).Fetch();
    if (!_clanId().empty()) Fetcher(LeaderboardScope::Squad).Fetch();
}

bool ScopedLeaderboardsOrchestrator::IsDataFetched() const {
    for (const auto& fetcher : _fetchers) {
        if (!fetcher->IsDataFetched()) return false;
    }
    return true;
}

std::string ScopedLeaderboardsOrchestrator::GetError() const {
    std::string error;
    for (const auto& fetcher : _fetchers) {
        const std::string code = fetcher->GetError();
        if (!code.empty()) error += code + "\n";
    }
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
    if (IsDataFetched()) FetchSucceeded();
}

void ScopedLeaderboardsOrchestrator::OnFailed(LeaderboardScope scope) {
    switch (scope) {
        case LeaderboardScope::Global: GlobalFetchFailed(); break;
        case LeaderboardScope::Local: LocalFetchFailed(); break;
        case LeaderboardScope::Squad: SquadFetchFailed(); break;
    }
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
    for (const auto& fetcher : _fetchers) fetcher->Dispose();
}

}  // namespace karvex::leaderboards
