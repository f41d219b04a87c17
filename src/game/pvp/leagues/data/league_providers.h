#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/ref.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/leaderboards/rankings/ranked_records.h"
#include "game/pvp/arena_rank.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/hub/data/player_loadout_providers.h"
#include "game/pvp/multiplayer_client.h"

namespace karvex {
class Texture;
}
namespace karvex::profile {
class Profile;
}
namespace karvex::weapons {
class Params;
}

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

    explicit PlayerRankDataFetcher(ClientSource multiplayerClient) : _multiplayerClient(std::move(multiplayerClient)) {}

    const std::optional<leaderboards::RankedPlayer>& RankedPlayer() const override { return _rankedPlayer; }
    /// Replaces the cached record; it does not mark the record fetched nor tell anyone.
    void SetRankedPlayer(std::optional<leaderboards::RankedPlayer> rankedPlayer) {
        _rankedPlayer = std::move(rankedPlayer);
    }
    void Fetch() override;
    bool IsDataFetched() const override { return _hasFetched; }
    std::string GetError() const override { return {}; }
    void Dispose() override;

private:
    ClientSource _multiplayerClient;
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

/// The player's rank insignia.
class IPlayerPatentProvider {
public:
    virtual ~IPlayerPatentProvider() = default;
    virtual Patent GetPlayerPatent() const = 0;
};

class PlayerPatentProvider final : public IPlayerPatentProvider {
public:
    explicit PlayerPatentProvider(const profile::Profile& userProfile) : _userProfile(userProfile) {}
    Patent GetPlayerPatent() const override;

private:
    const profile::Profile& _userProfile;
};

class IPatentTextureProvider {
public:
    virtual ~IPatentTextureProvider() = default;
    virtual Ref<Texture> GetPatentTexture(Patent patent) const = 0;
};

class PatentTextureProvider final : public IPatentTextureProvider {
public:
    Ref<Texture> GetPatentTexture(Patent patent) const override;
};

/// The selected rifle as a match counts it before boosts.
class IPlayerWeaponProvider {
public:
    virtual ~IPlayerWeaponProvider() = default;
    virtual WeaponStatus GetEquippedWeapon() const = 0;
};

/// A rifle's damage times its damage multiplier, multiplied in single precision as the rifle's values are kept, then
/// rounded down (in double, 100 x 1.3 would fall to 129).
int MultipliedDamage(const weapons::Params& params);

/// The profile's selected rifle: its upgraded damage times its damage multiplier, rounded down; 0 without a rifle.
class PlayerWeaponProvider final : public IPlayerWeaponProvider {
public:
    explicit PlayerWeaponProvider(const profile::Profile& userProfile) : _userProfile(userProfile) {}
    WeaponStatus GetEquippedWeapon() const override;

private:
    const profile::Profile& _userProfile;
};

}  // namespace karvex::pvp
