#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "base/enum.h"
#include "base/fields.h"
#include "framework/core/save/save_value.h"
#include "game/clans/game_countries.h"
#include "game/profilehub/ranking/ranking_info.h"

namespace karvex::leaderboards {
struct RankedPlayer;
}

namespace karvex::challenges {

class TournamentRewardRepository;

KARVEX_ENUM(TournamentTargetType, Rifleman, Bomberman, Robot, Drone, Dezive, JetpackMan);

/// How many score steps a kind of target gives.
struct TournamentTarget {
    void Describe(Fields& fields);

    TournamentTargetType targetType = TournamentTargetType::Rifleman;
    int scoreAmount = 1;
};

/// One difficulty of a tournament mission, as its designer sets it; the game only reads it.
class TournamentDifficultyData {
public:
    void Describe(Fields& fields);

    const std::string& DifficultyNameKey() const { return _difficultyNameKey; }
    int TargetScore() const { return _levelTargetScore; }
    int ScorePerKill() const { return _scorePerKill; }
    int MinWindVariation() const { return _minWindVariation; }
    int MaxWindVariation() const { return _maxWindVariation; }
    int DistanceFactor() const { return _distanceFactor; }
    const std::string& AnalyticsKey() const { return _analyticsKey; }

private:
    std::string _difficultyNameKey;
    int _levelTargetScore = 0;
    int _scorePerKill = 0;
    int _minWindVariation = 0;
    /// Excluded from the wind's draw.
    int _maxWindVariation = 0;
    /// Authored with the difficulty; nothing reads it.
    float _SpawnInterval = 0;
    int _distanceFactor = 0;
    std::string _analyticsKey;
};

/// The player's points in one tournament period: those the server confirmed and those of the level just played.
class TournamentPlayerWeekScore {
    // First, as the record declares it: the points confirmed by the server.
    int _score = 0;

public:
    KARVEX_ENUM(SaveTag, Score, UnsyncedEarnedPoints, ScoreIndex, LastGivenPrizeIndex);

    /// Confirmed plus unsynced.
    int Score() const { return _score + UnsyncedEarnedPoints; }
    /// The confirmed part.
    void SetScore(int score) { _score = score; }
    void ConcludeEarnings();
    /// Keeps `LastGivenPrizeIndex`.
    void ResetEarnings();

    core::SaveValue Save() const;
    /// `ScoreIndex` comes back one higher than it was saved.
    void Load(const core::SaveValue& value);

    int LastGivenPrizeIndex = 0;
    int UnsyncedEarnedPoints = 0;
    std::int64_t ScoreIndex = 0;
};

/// The player's position as the ranking server last told it.
struct TournamentPlayer {
    int Rank = 0;
};

/// An entry of a ranking list that the tournament window fetched: a player or a squad, or, with no id and a tier of
/// -1, a mark where the ranking skips places.
class TournamentRankData : public profilehub::IRankingInfo {
public:
    TournamentRankData() = default;
    /// A row of the server's ranking; the tier is that of its points in `rewards`' milestones (0 without them), and a
    /// player without a country has the default flag.
    TournamentRankData(const leaderboards::RankedPlayer& rankedPlayer, const TournamentRewardRepository* rewards);
    TournamentRankData(std::string name, int position, int score, Ref<clans::FlagData> flag);
    TournamentRankData(std::string name, std::string id, int position, int score, int tierLevel, int rewardIndex,
                       Ref<clans::FlagData> countryFlag);

    int PvpScore() const override { return 0; }
    int ZivazAruScore() const override { return score; }
    int Rank() const override { return position; }
    int RewardIndex() const override { return rewardIndex; }
    std::string Name() const override { return name; }
    clans::ClanEmblem Emblem() const override { return _emblem; }
    void SetEmblem(clans::ClanEmblem emblem) { _emblem = emblem; }
    const Ref<clans::FlagData>& CountryFlag() const override { return _countryFlag; }
    /// Every row is given its flag when it is made; nothing of ours changes it afterwards.
    void SetCountryFlag(Ref<clans::FlagData> flag) { _countryFlag = std::move(flag); }
    bool IsIntercalation() const { return id.empty() && tierLevel == -1; }

    // A plain row: its place, points and tier are read and written as these fields, with no accessor pair of their
    // own beside the ranking interface's.
    std::string name;
    /// Not sent with the server's rankings.
    std::string id;
    int position = 0;
    int score = 0;
    int tierLevel = 0;
    /// The prize band of the position.
    int rewardIndex = 0;

private:
    clans::ClanEmblem _emblem = clans::ClanEmblem::None;
    Ref<clans::FlagData> _countryFlag;
};

}  // namespace karvex::challenges
