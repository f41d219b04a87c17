#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/enum.h"
#include "base/json.h"
#include "game/metagame/records/rewards.h"

namespace karvex::pvp {

KARVEX_ENUM(LeagueType, Steel, Copper, Silver, Gold, Platinum, Master, GrandMaster);
KARVEX_ENUM(LeagueDivisionType, NONE, ONE, TWO, THREE, FOUR, FIVE);

/// The league ladder: five divisions (V to I) of the first five leagues, then Master and GrandMaster.
KARVEX_ENUM(PvpLeague, Steel_V, Steel_IV, Steel_III, Steel_II, Steel_I, Copper_V, Copper_IV, Copper_III, Copper_II,
            Copper_I, Silver_V, Silver_IV, Silver_III, Silver_II, Silver_I, Gold_V, Gold_IV, Gold_III, Gold_II, Gold_I,
            Platinum_V, Platinum_IV, Platinum_III, Platinum_II, Platinum_I, Master, GrandMaster);

/// A ladder number as a step of the ladder; a number outside it is Steel_V.
PvpLeague LeagueOfLadder(int ladder);

/// A league and its division.
struct PlayerLeague {
    LeagueType League = LeagueType::Steel;
    LeagueDivisionType Division = LeagueDivisionType::FIVE;

    /// "Gold_TWO", "Master_NONE": the two names, as the league-change check stores them.
    std::string ToString() const;
    /// The text form back; none for a text that is not two names joined by "_".
    static std::optional<PlayerLeague> Parse(std::string_view text);

    bool operator==(const PlayerLeague&) const = default;
    /// A higher league, or the same league with a better (smaller) division.
    bool operator>(const PlayerLeague& other) const {
        return League != other.League ? League > other.League : Division < other.Division;
    }
    bool operator<(const PlayerLeague& other) const { return other > *this; }
};

struct PromotionSeries {
    enum class SeriesType { PromotionSeriesNone, BestOf3, BestOf5 };
    enum class MatchResult { NotPlayed, Lost, Won };

    SeriesType Type = SeriesType::PromotionSeriesNone;
    bool IsActive = false;
    bool HasWon = false;
    int NumberOfPlayedMatches = 0;
    std::vector<MatchResult> MatchResults;
};

/// What every reward of the trophy track has: its id, the trophies at which it becomes reachable and whether it has
/// been collected; built from braces in that order. Only its two kinds, a league reward and a feature unlock, are made,
/// but it is not abstract: C++ makes a class abstract only through a virtual member or a constructor kept from
/// outsiders, and either would stop the two kinds being plain records built from braces.
struct PvpProgressReward {
    /// The key by which rewards are looked up and their views indexed: two ids are equal when their texts are,
    /// case and all.
    struct Id {
        std::string Value;

        Id() = default;
        Id(std::string value) : Value(std::move(value)) {}
        Id(const char* value) : Value(value) {}

        bool operator==(const Id&) const = default;
    };

    Id RewardId;
    int PointsToUnlock = 0;
    bool HasCollected = false;
};

struct LeagueReward : PvpProgressReward {
    LeagueType League = LeagueType::Steel;
    /// The division's Roman numeral, as the server sent it.
    std::string Division;
    // Named as its type; the type is written in full, since inside this record the bare name is the member.
    pvp::PromotionSeries PromotionSeries;
    metagame::CurrencyReward Reward;
    std::optional<metagame::CurrencyReward> CollectedReward;

    /// The reward has some content.
    bool HasReward() const { return !Reward.IsEmpty(); }
};

struct UnlockableFeature : PvpProgressReward {
    KARVEX_ENUM(FeatureType, Squad, WeeklyCompetition, ArenaChallenge);

    FeatureType Feature = FeatureType::Squad;
};

/// The player's league progress as one fetch of the game server gave it.
struct LeagueProgress {
    int CurrentTrophyCount = 0;
    int AllTimeHighestProgress = 0;
    float ExtraBattleTokensPercent = 0;
    int ExtraScorePercent = 0;
    std::vector<LeagueReward> LeagueRewards;
    std::vector<UnlockableFeature> FeatureUnlockedRewards;
    int MatchesEnded = 0;
    std::int64_t Kills = 0;
    std::int64_t Deaths = 0;
    std::int64_t Wins = 0;
    PvpLeague HighestLeague = PvpLeague::Steel_V;

    /// The first of that id; null when there is none.
    const LeagueReward* GetLeagueReward(const PvpProgressReward::Id& id) const;
    const UnlockableFeature* GetFeatureUnlockedReward(const PvpProgressReward::Id& id) const;
    /// The reward of the fewest points, the first of them on a tie; null without rewards.
    const LeagueReward* GetFirstReward() const;
    bool IsFirstRewardAvailableToCollect() const;
    bool IsFirstPrizeCollected() const;
    /// The Steel "IV" reward, the first promotion series that a new player meets; null when the track has none.
    const LeagueReward* GetFirstBestOf3() const;
    /// The onboarding and the unlocks ask of the best trophies ever, never of the trophies now. Without a Steel "IV"
    /// reward both answer false.
    bool HasEverReachedFirstBo3() const;
    bool HasPastFirstMatchOfFirstBo3() const;
};

/// A league's name, in any case; any other text is Steel.
LeagueType LeagueTypeOfText(std::string_view text);

}  // namespace karvex::pvp

/// The division's number XOR 397 times the league's.
template <>
struct std::hash<karvex::pvp::PlayerLeague> {
    std::size_t operator()(const karvex::pvp::PlayerLeague& value) const noexcept {
        return static_cast<std::size_t>(static_cast<int>(value.Division) ^ (static_cast<int>(value.League) * 397));
    }
};
