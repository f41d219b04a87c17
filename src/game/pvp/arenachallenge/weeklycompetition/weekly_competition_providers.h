#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "game/clans/game_countries.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_fetchers.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex::profilehub {
class RankingReward;
}

namespace karvex::pvp {

class MultiplayerManager;
class MultiplayerRewardRepository;

/// A player's line of a ranking, with the prize of its tier.
struct PlayerRank {
    std::string Name;
    int Score = 0;
    /// From 1; 0 or below is no place.
    int RankPosition = 0;
    /// -1 on a placeholder.
    int PointsNextTier = 0;
    Ref<profilehub::RankingReward> Reward;
    std::string ClanName;
    clans::ClanEmblem ClanEmblem = clans::ClanEmblem::None;
    Ref<clans::FlagData> CountryFlag;
    PlayerLeague CurrentLeague;

    PlayerRank() = default;
    /// A ranking record's line.
    PlayerRank(const leaderboards::RankedPlayer& row, Ref<profilehub::RankingReward> reward);
    /// The line of a prize's bracket that nobody holds: the prize alone, and -1 points to the next tier.
    explicit PlayerRank(Ref<profilehub::RankingReward> reward);
};

/// A squad's line of a ranking, with the prize of its tier.
struct SquadRank {
    std::string Name;
    int RankPosition = 0;
    int PointsNextTier = 0;
    Ref<profilehub::RankingReward> Reward;
    clans::ClanEmblem Emblem = clans::ClanEmblem::None;
    Ref<clans::FlagData> CountryFlag;

    SquadRank() = default;
    /// A squad ranking record's line; an empty line without a record.
    SquadRank(const leaderboards::RankedSquad* row, Ref<profilehub::RankingReward> reward);
    /// The line of a prize's bracket that no squad holds: the prize, its place when its range is a single one, and
    /// -1 points to the next tier.
    explicit SquadRank(Ref<profilehub::RankingReward> reward);
};

class IPrizesProviders {
public:
    virtual ~IPrizesProviders() = default;
    virtual const std::vector<Ref<profilehub::RankingReward>>& GetPlayerRewards() const = 0;
    /// None for a tier below 0; a tier past the table takes its last entry (the squad table's likewise).
    virtual Ref<profilehub::RankingReward> GetPlayerReward(int tier) const = 0;
    virtual const std::vector<Ref<profilehub::RankingReward>>& GetSquadRewards() const = 0;
    virtual Ref<profilehub::RankingReward> GetSquadReward(int tier) const = 0;
};

/// The weekly competition's prize tables, from the PvP reward repository.
class PvPPrizeProvider final : public IPrizesProviders {
public:
    explicit PvPPrizeProvider(const MultiplayerRewardRepository& repository) : _repository(repository) {}

    const std::vector<Ref<profilehub::RankingReward>>& GetPlayerRewards() const override;
    Ref<profilehub::RankingReward> GetPlayerReward(int tier) const override;
    const std::vector<Ref<profilehub::RankingReward>>& GetSquadRewards() const override;
    Ref<profilehub::RankingReward> GetSquadReward(int tier) const override;

private:
    const MultiplayerRewardRepository& _repository;
};

/// The global player ranking as the list shows it. The own row is built before the around rows, which read it.
class IPvpGlobalPlayerRankingProvider {
public:
    virtual ~IPvpGlobalPlayerRankingProvider() = default;
    virtual const std::array<PlayerRank, 3>& GetTopPlayersRankData() const = 0;
    /// One slot per row of the around answer; empty slots are rows of other tiers.
    virtual const std::vector<std::optional<PlayerRank>>& GetAroundPlayersRankData() const = 0;
    virtual const PlayerRank& GetPlayerRank() const = 0;
    /// The own row, the top places, then the around rows.
    virtual void Initialize() = 0;
};

/// The squad ranking as the list shows it.
class IPvpSquadRankingProvider {
public:
    virtual ~IPvpSquadRankingProvider() = default;
    virtual const std::array<SquadRank, 3>& GetTopSquadsRankData() const = 0;
    virtual const std::vector<std::optional<SquadRank>>& GetAroundSquadsRankData() const = 0;
    /// Empty, without a prize, for a player without a squad.
    virtual const SquadRank& GetPlayerSquadRank() const = 0;
    virtual void Initialize() = 0;
};

/// The global player ranking from its three fetchers: the own row, the three top places and the rows of the own tier.
class PvpGlobalPlayerRankingProvider final : public IPvpGlobalPlayerRankingProvider {
public:
    PvpGlobalPlayerRankingProvider(MultiplayerManager& manager, const IGlobalMemberPlayerAsyncData& member,
                                   const IGlobalTopPlayersAsyncData& top, const IGlobalAroundPlayersAsyncData& around,
                                   const IPrizesProviders& prizes)
        : _manager(manager), _member(member), _top(top), _around(around), _prizes(prizes) {}

    const std::array<PlayerRank, 3>& GetTopPlayersRankData() const override { return _topPlayersRankData; }
    const std::vector<std::optional<PlayerRank>>& GetAroundPlayersRankData() const override {
        return _aroundPlayersRankData;
    }
    const PlayerRank& GetPlayerRank() const override { return _playerRank; }

    void Initialize() override;
    void CreatePlayerRankData();
    void CreateTopPlayersData();
    void CreateAroundPlayersData();
    void LegacyUpdateMainPlayerRankPosition(int playerRankPosition);

private:
    MultiplayerManager& _manager;
    const IGlobalMemberPlayerAsyncData& _member;
    const IGlobalTopPlayersAsyncData& _top;
    const IGlobalAroundPlayersAsyncData& _around;
    const IPrizesProviders& _prizes;
    PlayerRank _playerRank;
    std::array<PlayerRank, 3> _topPlayersRankData;
    std::vector<std::optional<PlayerRank>> _aroundPlayersRankData;
};

/// The squad ranking from its three fetchers.
class PvpSquadRankingProvider final : public IPvpSquadRankingProvider {
public:
    PvpSquadRankingProvider(const IPrizesProviders& prizes, const IMemberSquadAsyncData& member,
                            const ITopSquadsAsyncData& top, const IAroundSquadRankingAsyncData& around)
        : _prizes(prizes), _member(member), _top(top), _around(around) {}

    const std::array<SquadRank, 3>& GetTopSquadsRankData() const override { return _topSquadsRankData; }
    const std::vector<std::optional<SquadRank>>& GetAroundSquadsRankData() const override {
        return _aroundSquadsRankData;
    }
    const SquadRank& GetPlayerSquadRank() const override { return _playerSquadRank; }

    void Initialize() override;
    void CreatePlayerSquadData();
    void CreateTopSquadsData();
    void CreateAroundSquadsData();

private:
    const IPrizesProviders& _prizes;
    const IMemberSquadAsyncData& _member;
    const ITopSquadsAsyncData& _top;
    const IAroundSquadRankingAsyncData& _around;
    SquadRank _playerSquadRank;
    std::array<SquadRank, 3> _topSquadsRankData;
    std::vector<std::optional<SquadRank>> _aroundSquadsRankData;
};

/// The plain rankings, every row the server sent and none with a prize.
class ITopRankingsProvider {
public:
    virtual ~ITopRankingsProvider() = default;
    virtual const std::vector<PlayerRank>& GetGlobalTopPlayersRankData() const = 0;
    virtual const PlayerRank& GetGlobalPlayerRank() const = 0;
    virtual const std::vector<PlayerRank>& GetLocalTopPlayersRankData() const = 0;
    virtual const PlayerRank& GetLocalPlayerRank() const = 0;
    virtual const std::vector<SquadRank>& GetTopSquadsRankData() const = 0;
    virtual const SquadRank& GetPlayerSquadRank() const = 0;
    /// Builds all six.
    virtual void Initialize() = 0;
};

/// The plain PvP rankings of the ranking screen: the global and regional top players and the top squads, with the
/// player's own rows, all without prizes.
class TopRankingsProvider final : public ITopRankingsProvider {
public:
    TopRankingsProvider(const IGlobalTopPlayersAsyncData& globalTop, const IGlobalMemberPlayerAsyncData& globalMember,
                        const ILocalTopPlayersAsyncData& localTop, const ILocalMemberPlayerAsyncData& localMember,
                        const ITopSquadsAsyncData& topSquads, const IMemberSquadAsyncData& memberSquad)
        : _globalTop(globalTop),
          _globalMember(globalMember),
          _localTop(localTop),
          _localMember(localMember),
          _topSquads(topSquads),
          _memberSquad(memberSquad) {}

    void Initialize() override;
    const std::vector<PlayerRank>& GetGlobalTopPlayersRankData() const override { return _globalTopPlayers; }
    const PlayerRank& GetGlobalPlayerRank() const override { return _globalPlayer; }
    const std::vector<PlayerRank>& GetLocalTopPlayersRankData() const override { return _localTopPlayers; }
    const PlayerRank& GetLocalPlayerRank() const override { return _localPlayer; }
    const std::vector<SquadRank>& GetTopSquadsRankData() const override { return _topSquadsRankData; }
    const SquadRank& GetPlayerSquadRank() const override { return _playerSquad; }

private:
    const IGlobalTopPlayersAsyncData& _globalTop;
    const IGlobalMemberPlayerAsyncData& _globalMember;
    const ILocalTopPlayersAsyncData& _localTop;
    const ILocalMemberPlayerAsyncData& _localMember;
    const ITopSquadsAsyncData& _topSquads;
    const IMemberSquadAsyncData& _memberSquad;
    PlayerRank _globalPlayer;
    std::vector<PlayerRank> _globalTopPlayers;
    PlayerRank _localPlayer;
    std::vector<PlayerRank> _localTopPlayers;
    SquadRank _playerSquad;
    std::vector<SquadRank> _topSquadsRankData;
};

}  // namespace karvex::pvp
