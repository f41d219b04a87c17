#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/leaderboards/rankings/ranked_records.h"
#include "game/pvp/multiplayer_client.h"

namespace karvex::pvp {

class IGlobalTopPlayersAsyncData {
public:
    virtual ~IGlobalTopPlayersAsyncData() = default;
    virtual const std::vector<leaderboards::RankedPlayer>& TopPlayers() const = 0;
};
class IGlobalAroundPlayersAsyncData {
public:
    virtual ~IGlobalAroundPlayersAsyncData() = default;
    virtual const std::vector<leaderboards::RankedPlayer>& RankedPlayers() const = 0;
    virtual const leaderboards::RankedPlayer* CurrentPlayer() const = 0;
};
class IGlobalMemberPlayerAsyncData {
public:
    virtual ~IGlobalMemberPlayerAsyncData() = default;
    virtual const leaderboards::RankedPlayer* CurrentPlayer() const = 0;
};
class ILocalTopPlayersAsyncData {
public:
    virtual ~ILocalTopPlayersAsyncData() = default;
    virtual const std::vector<leaderboards::RankedPlayer>& TopPlayers() const = 0;
};
class ILocalMemberPlayerAsyncData {
public:
    virtual ~ILocalMemberPlayerAsyncData() = default;
    virtual const leaderboards::RankedPlayer* CurrentPlayer() const = 0;
};
class IMemberSquadAsyncData {
public:
    virtual ~IMemberSquadAsyncData() = default;
    virtual const leaderboards::RankedSquad* CurrentSquad() const = 0;
};
class ITopSquadsAsyncData {
public:
    virtual ~ITopSquadsAsyncData() = default;
    virtual const std::vector<leaderboards::RankedSquad>& TopSquads() const = 0;
};
class IAroundSquadRankingAsyncData {
public:
    virtual ~IAroundSquadRankingAsyncData() = default;
    virtual const std::vector<leaderboards::RankedSquad>& RankedSquads() const = 0;
    virtual const leaderboards::RankedSquad* CurrentSquad() const = 0;
};

/// One slice of the weekly PvP ranking: a second fetch while one is out sends nothing, a failure keeps the last good
/// answer, and the handler decides which codes count as success. The eight fetchers below share this much; each adds
/// its own request and results.
class WeeklyCompetitionDataFetcher : public app::IDataFetcher, public Tracked {
public:
    /// The client must outlive the fetcher.
    explicit WeeklyCompetitionDataFetcher(AbstractMultiplayerClient& multiplayerClient)
        : _multiplayerClient(multiplayerClient) {}

    void Fetch() override;
    bool IsDataFetched() const override { return _hasFetched; }
    /// Drops every subscriber; an answer still out updates the results and tells nobody.
    void Dispose() override;

protected:
    /// Sends the request; the answer comes back through Answered.
    virtual void Request() = 0;
    /// Call from the request's callback with the answer's verdict; `store` keeps the results.
    template <class Store>
    void Answered(bool success, Store store) {
        // An answer while no request is out (a callback answered twice) is not taken: one request, one answer.
        if (!_isFetching) return;
        _isFetching = false;
        if (!success) {
            FetchFailed();
            return;
        }
        _hasFetched = true;
        store();
        FetchSucceeded();
    }

    AbstractMultiplayerClient& _multiplayerClient;

private:
    bool _isFetching = false;
    bool _hasFetched = false;
};

/// The client's requests of one ranking's players and of the player's own place in it.
using AskPlayers =
    void (AbstractMultiplayerClient::*)(AbstractMultiplayerClient::Callback<leaderboards::IGetPlayersResponse>);
using AskPlayerMember =
    void (AbstractMultiplayerClient::*)(AbstractMultiplayerClient::Callback<leaderboards::IGetPlayerMemberResponse>);

/// The top players of one ranking, asked of the client with `Ask`.
template <class AsyncData, AskPlayers Ask>
class TopPlayersDataFetcher : public WeeklyCompetitionDataFetcher, public AsyncData {
public:
    using WeeklyCompetitionDataFetcher::WeeklyCompetitionDataFetcher;
    const std::vector<leaderboards::RankedPlayer>& TopPlayers() const override { return _topPlayers; }

private:
    void Request() override;
    std::vector<leaderboards::RankedPlayer> _topPlayers;
};

/// The player's own place in one ranking, asked of the client with `Ask`.
template <class AsyncData, AskPlayerMember Ask>
class MemberPlayerDataFetcher : public WeeklyCompetitionDataFetcher, public AsyncData {
public:
    using WeeklyCompetitionDataFetcher::WeeklyCompetitionDataFetcher;
    const leaderboards::RankedPlayer* CurrentPlayer() const override {
        return _currentPlayer ? &*_currentPlayer : nullptr;
    }

private:
    void Request() override;
    std::optional<leaderboards::RankedPlayer> _currentPlayer;
};

class GlobalTopPlayersDataFetcher final
    : public TopPlayersDataFetcher<IGlobalTopPlayersAsyncData, &AbstractMultiplayerClient::GetGlobalTop> {
public:
    using TopPlayersDataFetcher::TopPlayersDataFetcher;
};

class GlobalAroundPlayersDataFetcher final : public WeeklyCompetitionDataFetcher, public IGlobalAroundPlayersAsyncData {
public:
    using WeeklyCompetitionDataFetcher::WeeklyCompetitionDataFetcher;
    const std::vector<leaderboards::RankedPlayer>& RankedPlayers() const override { return _rankedPlayers; }
    const leaderboards::RankedPlayer* CurrentPlayer() const override {
        return _currentPlayer ? &*_currentPlayer : nullptr;
    }

private:
    void Request() override;
    std::vector<leaderboards::RankedPlayer> _rankedPlayers;
    std::optional<leaderboards::RankedPlayer> _currentPlayer;
};

class GlobalMemberPlayerDataFetcher final
    : public MemberPlayerDataFetcher<IGlobalMemberPlayerAsyncData, &AbstractMultiplayerClient::GetGlobalMember> {
public:
    using MemberPlayerDataFetcher::MemberPlayerDataFetcher;
};

class LocalTopPlayersDataFetcher final
    : public TopPlayersDataFetcher<ILocalTopPlayersAsyncData, &AbstractMultiplayerClient::GetLocalTop> {
public:
    using TopPlayersDataFetcher::TopPlayersDataFetcher;
};

class LocalMemberPlayerDataFetcher final
    : public MemberPlayerDataFetcher<ILocalMemberPlayerAsyncData, &AbstractMultiplayerClient::GetLocalMember> {
public:
    using MemberPlayerDataFetcher::MemberPlayerDataFetcher;
};

class PvpMemberSquadDataFetcher final : public WeeklyCompetitionDataFetcher, public IMemberSquadAsyncData {
public:
    using WeeklyCompetitionDataFetcher::WeeklyCompetitionDataFetcher;
    const leaderboards::RankedSquad* CurrentSquad() const override { return _currentSquad ? &*_currentSquad : nullptr; }

private:
    void Request() override;
    std::optional<leaderboards::RankedSquad> _currentSquad;
};

class PvpTopSquadsDataFetcher final : public WeeklyCompetitionDataFetcher, public ITopSquadsAsyncData {
public:
    using WeeklyCompetitionDataFetcher::WeeklyCompetitionDataFetcher;
    const std::vector<leaderboards::RankedSquad>& TopSquads() const override { return _topSquads; }

private:
    void Request() override;
    std::vector<leaderboards::RankedSquad> _topSquads;
};

class AroundSquadRankingDataFetcher final : public WeeklyCompetitionDataFetcher, public IAroundSquadRankingAsyncData {
public:
    using WeeklyCompetitionDataFetcher::WeeklyCompetitionDataFetcher;
    const std::vector<leaderboards::RankedSquad>& RankedSquads() const override { return _rankedSquads; }
    const leaderboards::RankedSquad* CurrentSquad() const override { return _currentSquad ? &*_currentSquad : nullptr; }

private:
    void Request() override;
    std::vector<leaderboards::RankedSquad> _rankedSquads;
    std::optional<leaderboards::RankedSquad> _currentSquad;
};

}  // namespace karvex::pvp
