#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/ref.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/leaderboards/rankings/ranked_records.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/multiplayer_client.h"

namespace karvex::pvp {

class ILeagueProgressAsyncData;

/// The player's own ranking record as its readers see it, with its fetch.
class IPlayerRankAsyncData : public app::IDataFetcherWithError {
public:
    /// None before the first success.
    virtual const std::optional<leaderboards::RankedPlayer>& RankedPlayer() const = 0;
};

/// The player's own entry in the global PvP ranking. Each success writes its league into the player's profile, so that
/// what reads the profile's league follows the ranking even while no hub is open.
class PlayerRankDataFetcher final : public IPlayerRankAsyncData, public Tracked {
public:
    /// Gives the PvP manager's client when a fetch starts; none (before it can reach the game server) fails the fetch.
    using ClientSource = std::function<AbstractMultiplayerClient*()>;

    explicit PlayerRankDataFetcher(ClientSource abstractMultiplayerClient)
        : _abstractMultiplayerClient(std::move(abstractMultiplayerClient)) {}

    const std::optional<leaderboards::RankedPlayer>& RankedPlayer() const override { return _rankedPlayer; }
    void Fetch() override;
    bool IsDataFetched() const override { return _hasFetched; }
    std::string GetError() const override { return {}; }
    void Dispose() override;

private:
    ClientSource _abstractMultiplayerClient;
    bool _hasFetched = false;
    std::optional<leaderboards::RankedPlayer> _rankedPlayer;
};

/// The league and division of the player's ranking record; Steel V before it is fetched.
class IPlayerLeagueProvider {
public:
    virtual ~IPlayerLeagueProvider() = default;
    virtual PlayerLeague GetPlayerLeague() const = 0;
};

class PlayerLeagueProvider final : public IPlayerLeagueProvider {
public:
    explicit PlayerLeagueProvider(const IPlayerRankAsyncData& rank) : _rank(rank) {}
    PlayerLeague GetPlayerLeague() const override;

private:
    const IPlayerRankAsyncData& _rank;
};

/// The player's league as a ladder number.
class ILegacyPlayerLeagueProvider {
public:
    virtual ~ILegacyPlayerLeagueProvider() = default;
    virtual PvpLeague GetPlayerLeague() const = 0;
};

/// The record's league as a ladder number.
class LegacyPlayerLeagueProvider final : public ILegacyPlayerLeagueProvider {
public:
    explicit LegacyPlayerLeagueProvider(const IPlayerRankAsyncData& rank) : _rank(rank) {}
    PvpLeague GetPlayerLeague() const override;

private:
    const IPlayerRankAsyncData& _rank;
};

/// The player's place in the global ranking; 0 without one.
class IPlayerRankingProvider {
public:
    virtual ~IPlayerRankingProvider() = default;
    virtual int GetPlayerGlobalRankingPosition() const = 0;
};

class PlayerRankingProvider final : public IPlayerRankingProvider {
public:
    explicit PlayerRankingProvider(const IPlayerRankAsyncData& rank) : _rank(rank) {}
    int GetPlayerGlobalRankingPosition() const override;

private:
    const IPlayerRankAsyncData& _rank;
};

class ILeagueProgressProvider {
public:
    virtual ~ILeagueProgressProvider() = default;
    /// None before the first success.
    virtual const LeagueProgress* GetProgress() const = 0;
};

class LeagueProgressProvider final : public ILeagueProgressProvider {
public:
    explicit LeagueProgressProvider(const ILeagueProgressAsyncData& leagueProgress) : _fetcher(leagueProgress) {}
    const LeagueProgress* GetProgress() const override;

private:
    const ILeagueProgressAsyncData& _fetcher;
};

}  // namespace karvex::pvp
