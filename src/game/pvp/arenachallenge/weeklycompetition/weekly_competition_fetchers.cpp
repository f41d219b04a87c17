/*
 * Sends the ranking requests and keeps their answers. Fetch marks a request as out and calls the
 * subclass's Request, whose callback hands the verdict and a storing lambda to Answered in the
 * base class. Answered stores before it raises FetchSucceeded, so subscribers read the new
 * results.
 */
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_fetchers.h"

#include "base/guard.h"
#include "game/leaderboards/rankings/player_ranking_handler.h"

namespace karvex::pvp {

using leaderboards::IGetPlayerMemberResponse;
using leaderboards::IGetPlayersResponse;
using leaderboards::IGetSquadMemberResponse;
using leaderboards::IGetSquadsAroundResponse;
using leaderboards::IGetSquadsTopResponse;
using leaderboards::RankingKind;

namespace {

// Gives the fetcher its own copy, independent of the response's lifetime. A null record becomes an
// empty optional, which also clears a record kept from an earlier answer.
template <class Record>
std::optional<Record> Copy(const Record* record) {
    return record ? std::optional<Record>(*record) : std::nullopt;
}

}  // namespace

void WeeklyCompetitionDataFetcher::Fetch() {
    if (_isFetching) return;
    // Set before Request: an answer delivered during that call would otherwise be dropped by
    // Answered, and the flag set afterwards would block later fetches.
    _isFetching = true;
    Request();
}

void WeeklyCompetitionDataFetcher::Dispose() {
    // The request flag is left alone, so a Fetch while the old request is still out sends nothing,
    // and that answer reaches whoever has subscribed since.
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

template <class AsyncData, AskPlayers Ask>
void TopPlayersDataFetcher<AsyncData, Ask>::Request() {
    (_multiplayerClient.*Ask)(Guard(this, [this](const IGetPlayersResponse& answer) {
        // Capturing by reference works because Answered runs the lambda before it returns, while
        // `answer` is alive.
        Answered(answer.Success(), [&] { _topPlayers = answer.RankedPlayers(); });
    }));
}

template <class AsyncData, AskPlayerMember Ask>
void MemberPlayerDataFetcher<AsyncData, Ask>::Request() {
    (_multiplayerClient.*Ask)(Guard(this, [this](const IGetPlayerMemberResponse& answer) {
        Answered(answer.Success(), [&] { _currentPlayer = Copy(answer.CurrentPlayer()); });
    }));
}

// The templates' Request bodies are defined in this source file, so each ranking built on them
// needs an instantiation here to link.
template class TopPlayersDataFetcher<IGlobalTopPlayersAsyncData, &AbstractMultiplayerClient::GetGlobalTop>;
template class TopPlayersDataFetcher<ILocalTopPlayersAsyncData, &AbstractMultiplayerClient::GetLocalTop>;
template class MemberPlayerDataFetcher<IGlobalMemberPlayerAsyncData, &AbstractMultiplayerClient::GetGlobalMember>;
template class MemberPlayerDataFetcher<ILocalMemberPlayerAsyncData, &AbstractMultiplayerClient::GetLocalMember>;

void GlobalAroundPlayersDataFetcher::Request() {
    _multiplayerClient.GetGlobalAround(Guard(this, [this](const IGetPlayersResponse& answer) {
        // Rows and own record are replaced together, so subscribers get both from one answer.
        Answered(answer.Success(), [&] {
            _rankedPlayers = answer.RankedPlayers();
            _currentPlayer = Copy(answer.CurrentPlayer());
        });
    }));
}

void PvpMemberSquadDataFetcher::Request() {
    _multiplayerClient.GetSquadMember(Guard(this, [this](const IGetSquadMemberResponse& answer) {
        Answered(answer.Success(), [&] { _currentSquad = Copy(answer.CurrentSquad()); });
    }));
}

void PvpTopSquadsDataFetcher::Request() {
    _multiplayerClient.GetSquadsTop(Guard(this, [this](const IGetSquadsTopResponse& answer) {
        Answered(answer.Success(), [&] { _topSquads = answer.TopSquads(); });
    }));
}

void AroundSquadRankingDataFetcher::Request() {
    _multiplayerClient.GetSquadsAround(Guard(this, [this](const IGetSquadsAroundResponse& answer) {
        Answered(answer.Success(), [&] {
            _rankedSquads = answer.RankedSquads();
            _currentSquad = Copy(answer.CurrentSquad());
        });
    }));
}

}  // namespace karvex::pvp
