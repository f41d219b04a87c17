/*
 * Holds one ranking entry as plain values and exposes them through IRankingInfo, so a list row can
 * draw it without knowing its source.
 */
#pragma once

#include <string>

#include "game/clans/game_countries.h"
#include "game/profilehub/ranking/ranking_info.h"

namespace karvex::leaderboards {
// A forward declaration is enough, as the type is only taken by reference here.
struct RankedPlayer;
}

namespace karvex::pvp {

/// A row of the older arena's rankings.
struct PvpRankData : profilehub::IRankingInfo {
    std::string rankName;
    int score = 0;
    // The arena's rank row prints a dash for zero or less, so a default entry reads as unplaced.
    int rankPosition = 0;
    int rewardIndex = -1;
    clans::ClanEmblem clanEmblem = clans::ClanEmblem::None;
    Ref<clans::FlagData> countryFlag;

    PvpRankData() = default;
    PvpRankData(std::string name, int score, int rankPosition, int reward, clans::ClanEmblem emblem,
                Ref<clans::FlagData> flag)
        : rankName(std::move(name)),
          score(score),
          rankPosition(rankPosition),
          rewardIndex(reward),
          clanEmblem(emblem),
          countryFlag(std::move(flag)) {}
    /// From a ranking entry of the server; an empty country code takes the default flag.
    static PvpRankData FromRankedPlayer(const leaderboards::RankedPlayer& player);

    int PvpScore() const override { return score; }
    int ZivazAruScore() const override { return 0; }
    int Rank() const override { return rankPosition; }
    int RewardIndex() const override { return rewardIndex; }
    std::string Name() const override { return rankName; }
    clans::ClanEmblem Emblem() const override { return clanEmblem; }
    // Returns a reference to the field itself, valid only while this entry lives; copy the Ref to
    // keep it longer.
    const Ref<clans::FlagData>& CountryFlag() const override { return countryFlag; }
};

}  // namespace karvex::pvp
