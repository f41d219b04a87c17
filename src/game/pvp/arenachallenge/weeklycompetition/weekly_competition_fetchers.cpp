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

template <class Record>
std::optional<Record> Copy(const Record* record) {
    return record ? std::optional<Record>(*record) : std::nullopt;
}

}  // namespace

void WeeklyCompetitionDataFetcher::Fetch() {
    if (_isFetching) return;
    _isFetching = true;
    Request();
}

void WeeklyCompetitionDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void GlobalTopPlayersDataFetcher::Request() {
    _multiplayerClient.GetGlobalTop(Guard(this, [this](const IGetPlayersResponse& answer) {
        Answered(answer.Success(), [&] { _topPlayers = answer.RankedPlayers(); });
    }));
}

void GlobalAroundPlayersDataFetcher::Request() {
    _multiplayerClient.GetGlobalAround(Guard(this, [this](const IGetPlayersResponse& answer) {
        Answered(answer.Success(), [&] {
            _rankedPlayers = answer.RankedPlayers();
            _currentPlayer = Copy(answer.CurrentPlayer());
        });
    }));
}

void GlobalMemberPlayerDataFetcher::Request() {
    _multiplayerClient.GetGlobalMember(Guard(this, [this](const IGetPlayerMemberResponse& answer) {
        Answered(answer.Success(), [&] { _currentPlayer = Copy(answer.CurrentPlayer()); });
    }));
}

void LocalTopPlayersDataFetcher::Request() {
    _multiplayerClient.GetLocalTop(Guard(this, [this](const IGetPlayersResponse& answer) {
        Answered(answer.Success(), [&] { _topPlayers = answer.RankedPlayers(); });
    }));
}

void LocalMemberPlayerDataFetcher::Request() {
    _multiplayerClient.GetLocalMember(Guard(this, [this](const IGetPlayerMemberResponse& answer) {
        Answered(answer.Success(), [&] { _currentPlayer = Copy(answer.CurrentPlayer()); });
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
