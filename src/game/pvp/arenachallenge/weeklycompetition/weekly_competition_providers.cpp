/*
 * Turns the fetched ranking records into the lines the lists show. Each Initialize reads the
 * fetchers' current results, so they must be stored before it runs, and keeps the built lines for
 * the getters to return by reference. The two competition providers attach the prize of each
 * record's tier and build the own line first, because the choice of around rows depends on it. The
 * plain rankings at the end carry no prizes.
 */
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_providers.h"

#include "base/enum.h"
#include "game/compliance/china_name_override.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/leagues/league_utils.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"

namespace karvex::pvp {

using profilehub::RankingReward;

namespace {

/// An empty text, or one that names no emblem, is no emblem.
clans::ClanEmblem EmblemOf(const std::string& name) {
    return TryParseEnum<clans::ClanEmblem>(name).value_or(clans::ClanEmblem::None);
}

// Tiers count from 0 along the prize table: five entries give 4, and an empty table gives -1.
int LastTier(const std::vector<Ref<RankingReward>>& table) {
    return static_cast<int>(table.size()) - 1;
}

}  // namespace

PlayerRank::PlayerRank(const leaderboards::RankedPlayer& row, Ref<RankingReward> reward)
    : Name(row.name),
      Score(row.score),
      RankPosition(row.rank),
      PointsNextTier(row.pointsForNextTier),
      Reward(std::move(reward)),
      ClanName(row.clanName),
      ClanEmblem(EmblemOf(row.clanEmblem)),
      // An empty code gives the default flag, the one every player without a country shows.
      CountryFlag(clans::GameCountries::GetFlagByCountryCode(row.countryCode)),
      CurrentLeague(LeagueUtils::GetPlayerLeague(static_cast<PvpLeague>(row.currentLeague))) {}

// RankPosition stays 0, no place, even when the prize's range is a single one; only the squad
// placeholder takes its place from the range.
PlayerRank::PlayerRank(Ref<RankingReward> reward) : PointsNextTier(-1), Reward(std::move(reward)) {}

SquadRank::SquadRank(const leaderboards::RankedSquad* row, Ref<RankingReward> reward) {
    // Returning here leaves Reward null, which CreateAroundSquadsData reads as a squad without a
    // place.
    if (!row) return;
    Name = compliance::ChinaNameOverride::ClanNameFromClanId(row->clanId, row->name);
    RankPosition = row->rank;
    PointsNextTier = row->pointsForNextTier;
    Reward = std::move(reward);
    Emblem = EmblemOf(row->emblem);
    CountryFlag = clans::GameCountries::GetFlagByCountryCode(row->country);
}

SquadRank::SquadRank(Ref<RankingReward> reward) : PointsNextTier(-1) {
    // Read before `reward` is moved from below. A range holding only 2 gives place 2; a range with
    // more entries names no single place, so RankPosition stays 0.
    if (reward && reward->RankPositionRange().size() == 1) RankPosition = reward->RankPositionRange()[0];
    Reward = std::move(reward);
}

const std::vector<Ref<RankingReward>>& PvPPrizeProvider::GetPlayerRewards() const {
    return _repository.Rewards();
}

Ref<RankingReward> PvPPrizeProvider::GetPlayerReward(int tier) const {
    // A tier past the table takes its last row, as the repository clamps it; a negative tier has no prize.
    return tier < 0 ? nullptr : _repository.RewardForPosition(tier);
}

const std::vector<Ref<RankingReward>>& PvPPrizeProvider::GetSquadRewards() const {
    return _repository.ClanRewards();
}

Ref<RankingReward> PvPPrizeProvider::GetSquadReward(int tier) const {
    return tier < 0 ? nullptr : _repository.RewardForClanPosition(tier);
}

void PvpGlobalPlayerRankingProvider::Initialize() {
    CreatePlayerRankData();
    CreateTopPlayersData();
    CreateAroundPlayersData();
}

void PvpGlobalPlayerRankingProvider::CreatePlayerRankData() {
    // Without its own row the player is shown unplaced, with no prize.
    const leaderboards::RankedPlayer* own = _member.CurrentPlayer();
    // The default line has a Score of 0, which CreateAroundPlayersData takes as unranked.
    _playerRank = own ? PlayerRank(*own, _prizes.GetPlayerReward(own->rankingTier)) : PlayerRank{};
}

void PvpGlobalPlayerRankingProvider::CreateTopPlayersData() {
    const std::vector<leaderboards::RankedPlayer>& top = _top.TopPlayers();
    for (int i = 0; i < 3; ++i) {
        // A slot without a record uses its own index as the tier. With two records, slots 0 and 1
        // show players, while slot 2 is a placeholder with the prize of tier 2.
        _topPlayersRankData[i] = i < static_cast<int>(top.size())
                                     ? PlayerRank(top[i], _prizes.GetPlayerReward(top[i].rankingTier))
                                     : PlayerRank(_prizes.GetPlayerReward(i));
    }
}

void PvpGlobalPlayerRankingProvider::CreateAroundPlayersData() {
    // Cleared before the early return below, so a player who has reached a top prize does not keep
    // the rows of an earlier build.
    _aroundPlayersRankData.clear();
    const bool unranked = _playerRank.Score < 1;
    if (!unranked) {
        // Only a player with a score reports a place; for an unranked one the manager keeps the
        // value it had.
        LegacyUpdateMainPlayerRankPosition(_playerRank.RankPosition);
        // A ranked player whose tier has no prize (a negative tier) holds no top place: his tier's rows are shown.
        if (_playerRank.Reward && _playerRank.Reward->IsTop()) return;
    }
    // Without the around answer's own row there is no tier to match: every slot stays empty.
    const leaderboards::RankedPlayer* aroundOwn = _around.CurrentPlayer();
    const int lastTier = LastTier(_prizes.GetPlayerRewards());
    for (const leaderboards::RankedPlayer& row : _around.RankedPlayers()) {
        // An unranked player sees the rows of the last tier: with ten prizes, those of tier 9. A
        // ranked player sees the rows of the own tier as the around answer gives it, not the
        // member answer, so that the tier and the rows compared with it come from the same
        // response.
        const bool shown =
            unranked ? row.rankingTier == lastTier : aroundOwn && row.rankingTier == aroundOwn->rankingTier;
        if (shown) {
            _aroundPlayersRankData.emplace_back(PlayerRank(row, _prizes.GetPlayerReward(row.rankingTier)));
        } else {
            // Without arguments this adds an empty optional, not a default PlayerRank, and later
            // rows keep the index they have in the answer.
            _aroundPlayersRankData.emplace_back();
        }
    }
}

void PvpGlobalPlayerRankingProvider::LegacyUpdateMainPlayerRankPosition(int playerRankPosition) {
    _manager.SetPlayerRank(playerRankPosition);
}

void PvpSquadRankingProvider::Initialize() {
    CreatePlayerSquadData();
    CreateTopSquadsData();
    CreateAroundSquadsData();
}

void PvpSquadRankingProvider::CreatePlayerSquadData() {
    const leaderboards::RankedSquad* own = _member.CurrentSquad();
    _playerSquadRank = SquadRank(own, own ? _prizes.GetSquadReward(own->rankingTier) : nullptr);
}

void PvpSquadRankingProvider::CreateTopSquadsData() {
    const std::vector<leaderboards::RankedSquad>& top = _top.TopSquads();
    for (int i = 0; i < 3; ++i) {
        // The constructor copies the fields it needs, so the pointer into the fetcher's vector is
        // not kept. Missing squads are filled in by slot index, as for the players.
        _topSquadsRankData[i] = i < static_cast<int>(top.size())
                                    ? SquadRank(&top[i], _prizes.GetSquadReward(top[i].rankingTier))
                                    : SquadRank(_prizes.GetSquadReward(i));
    }
}

void PvpSquadRankingProvider::CreateAroundSquadsData() {
    _aroundSquadsRankData.clear();
    const Ref<RankingReward>& ownPrize = _playerSquadRank.Reward;
    // A squad line has no score, so having a prize is what counts as placed. A squad with a
    // negative tier therefore gets the last tier's rows, as does a player without a squad.
    const bool placed = static_cast<bool>(ownPrize);
    if (placed && ownPrize->IsTop()) return;
    const int lastTier = LastTier(_prizes.GetSquadRewards());
    for (const leaderboards::RankedSquad& row : _around.RankedSquads()) {
        // SquadRank does not keep its tier, so the prize's Index stands in for it; Index and
        // rankingTier must use the same numbering. An own prize with Index 3 shows the rows of
        // tier 3 and leaves the other slots empty.
        const bool shown = placed ? row.rankingTier == ownPrize->Index : row.rankingTier == lastTier;
        if (shown) {
            _aroundSquadsRankData.emplace_back(SquadRank(&row, _prizes.GetSquadReward(row.rankingTier)));
        } else {
            _aroundSquadsRankData.emplace_back();
        }
    }
}

void TopRankingsProvider::Initialize() {
    // The `{}` passed as the prize is an empty Ref, so Reward stays null on these lines. A missing
    // own record gives a default line.
    const auto player = [](const leaderboards::RankedPlayer* row) { return row ? PlayerRank(*row, {}) : PlayerRank{}; };
    const auto players = [](const std::vector<leaderboards::RankedPlayer>& rows) {
        std::vector<PlayerRank> ranks;
        ranks.reserve(rows.size());
        for (const leaderboards::RankedPlayer& row : rows) ranks.push_back(PlayerRank(row, {}));
        return ranks;
    };
    _globalPlayer = player(_globalMember.CurrentPlayer());
    _globalTopPlayers = players(_globalTop.TopPlayers());
    _localPlayer = player(_localMember.CurrentPlayer());
    _localTopPlayers = players(_localTop.TopPlayers());
    _playerSquad = SquadRank(_memberSquad.CurrentSquad(), {});
    // The loop below appends, unlike the assignments above, which replace the old lists. Without
    // the clear, a second Initialize would list the earlier squads again.
    _topSquadsRankData.clear();
    for (const leaderboards::RankedSquad& row : _topSquads.TopSquads())
        _topSquadsRankData.push_back(SquadRank(&row, {}));
}

}  // namespace karvex::pvp
