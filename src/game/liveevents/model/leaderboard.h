#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/liveevents/model/rewards.h"

namespace karvex::liveevents {

/// One row of an event ranking: a player (with a public id) or a squad (with a squad id).
struct LeaderboardEntry {
    int position = 0;
    std::string name;
    std::int64_t score = 0;
    std::string publicId;
    std::string squadId;

    bool IsIndividualEntry() const { return !publicId.empty(); }
    bool IsSquadEntry() const { return !squadId.empty(); }
    std::string GetDisplayName() const;

    void Describe(Fields& fields);
};

/// A player's row of a ranking, whose public id is set.
struct LeaderboardIndividualEntry : LeaderboardEntry {};

/// A squad's row of a ranking, whose squad id is set.
struct LeaderboardSquadEntry : LeaderboardEntry {};

/// The first position that earns a reward.
struct LeaderboardRewardConfig {
    std::optional<Reward> reward;
    int position = 0;

    void Describe(Fields& fields);
};

struct LeaderboardConfig {
    std::vector<LeaderboardRewardConfig> rewardConfigs;
    std::int64_t pointsToUnlock = 0;

    void Describe(Fields& fields);
};

/// A reward settled by the server and its claim; also each step of a tug of war.
struct LeaderboardResult {
    std::optional<Reward> reward;
    std::string claimableId;
    bool claimed = false;

    void Describe(Fields& fields);
};

/// The ranking of an event, with its reward table and the player's result once the event is settled.
struct Leaderboard {
    /// The records are written at namespace level, since the ranking views and the squad screens name them on their
    /// own; these are the same types under the leaderboard's names. The server's entries are all read as `Entry`.
    using Entry = LeaderboardEntry;
    using IndividualEntry = LeaderboardIndividualEntry;
    using SquadEntry = LeaderboardSquadEntry;
    using RewardConfig = LeaderboardRewardConfig;
    using Config = LeaderboardConfig;
    using Result = LeaderboardResult;

    int playerPosition = 0;
    std::vector<Entry> entries;
    std::optional<Result> result;
    std::optional<Config> configs;
    bool hasLeaderboard = false;
    std::string matchmakingStatus;

    bool IsUnlocked(std::int64_t points) const { return points >= PointsToUnlock(); }
    static bool IsPositionValid(int position) { return position > 0; }
    /// Entry i covers its own position up to one below entry i + 1's; the last entry only closes a range.
    const Reward* GetRewardPerPosition(int position) const;
    bool IsResultFilled() const;
    /// The unlock threshold of the configuration; 0 for a leaderboard sent without one, which ranks every player.
    std::int64_t PointsToUnlock() const { return configs ? configs->pointsToUnlock : 0; }

    void Describe(Fields& fields);
};

struct ContributorEntry {
    int position = 0;
    int patent = 0;
    std::string publicId;
    std::string name;
    std::string countryCode;
    std::int64_t score = 0;

    void Describe(Fields& fields);
};

struct NonContributorEntry {
    std::string publicId;
    std::string name;

    void Describe(Fields& fields);
};

/// What the members of a squad brought to a squad event.
struct ContributionInfo {
    /// The entries are written at namespace level (the squad screens name them on their own); the same types.
    using ContributorEntry = liveevents::ContributorEntry;
    using NonContributorEntry = liveevents::NonContributorEntry;

    std::optional<std::vector<ContributorEntry>> contributors;
    std::optional<std::vector<NonContributorEntry>> nonContributors;

    /// The summed scores, computed once.
    std::int64_t GetTotalPoints() const;
    bool HasNonContributors() const { return nonContributors && !nonContributors->empty(); }
    /// -1 when the player is not listed; kept once looked up.
    int GetPlayerPosition() const;
    std::int64_t GetPlayerContribution() const;
    const ContributorEntry* GetPlayerEntry() const;

    void Describe(Fields& fields);

private:
    // Caches of what the record answers, kept on it also where it is read as a constant.
    mutable std::int64_t _totalPoints = -1;
    mutable int _playerPosition = 0;
};

struct TugOfWarConfigs {
    std::int64_t pointsToUnlock = 0;
    std::vector<Reward> rewards;

    void Describe(Fields& fields);
};

struct TugOfWarResult {
    bool won = false;
    std::optional<std::vector<LeaderboardResult>> rewards;

    void Describe(Fields& fields);
};

struct TugOfWarInfo {
    bool hasTugOfWar = false;
    std::optional<TugOfWarConfigs> config;
    std::optional<TugOfWarResult> result;

    void Describe(Fields& fields);
};

struct PlayerSquadSummary {
    std::string id;
    int trophies = 0;
    std::string emblem;
    std::string name;

    void Describe(Fields& fields);
};

struct WarSquad {
    PlayerSquadSummary summary;
    ContributionInfo contribution;

    void Describe(Fields& fields);
};

struct WarParticipantSquads {
    WarSquad playerSquad;
    WarSquad enemySquad;

    void Describe(Fields& fields);
};

/// The two squads at war, as the squad-wars answers carry them.
struct WarSquadsSummary {
    /// Written at namespace level, since the clans client builds them without the holder; the same types.
    using PlayerSquadSummary = liveevents::PlayerSquadSummary;
    using WarSquad = liveevents::WarSquad;
    using WarParticipantSquads = liveevents::WarParticipantSquads;
};

}  // namespace karvex::liveevents
