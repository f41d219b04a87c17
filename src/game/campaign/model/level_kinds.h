#pragma once

#include "game/campaign/model/level_data.h"

namespace karvex {
class Texture;
}

namespace karvex::campaign {

/// A primary mission of a city: its one mission. Once completed, it pays a tenth.
class NormalLevelData : public LevelData {
public:
    // A double: a product that lands on a half rounds as authored only with the double's 0.1.
    static constexpr double ReplayRewardReduction = 0.1;
    static constexpr int DefaultXPReward = 1;

    void Describe(Fields& fields) override;

    MissionInfo& CurrentMissionInfo() const override { return _missionInfo; }
    std::vector<const MissionInfo*> GetMissionInfos() const override { return {&_missionInfo}; }
    economy::RewardInfo BaseMissionReward() const override { return RewardOfCurrentMission(DefaultXPReward); }
    economy::RewardInfo MissionReward() const override;
    bool RequirementsBlockProgress() const override { return false; }
    /// The mission whose reward the level pays: its one mission.
    const MissionInfo& MissionInfoForRewards() const { return _missionInfo; }

private:
    mutable MissionInfo _missionInfo;
};

/// A spec op: its one mission, with the picture of its card. Once completed, it pays a tenth.
class SpecialLevelData : public LevelData {
public:
    // A double, as for a primary mission.
    static constexpr double ReplayRewardReduction = 0.1;
    static constexpr int DefaultXPReward = 2;

    void Describe(Fields& fields) override;

    MissionInfo& CurrentMissionInfo() const override { return _missionInfo; }
    std::vector<const MissionInfo*> GetMissionInfos() const override { return {&_missionInfo}; }
    economy::RewardInfo BaseMissionReward() const override { return RewardOfCurrentMission(DefaultXPReward); }
    economy::RewardInfo MissionReward() const override;
    bool RequirementsBlockProgress() const override { return true; }
    int EnergyCost() const override { return _missionInfo.EnergyCostBias() + 2; }
    /// Empty while its bundle is not ready.
    Ref<Texture> Picture() const;

private:
    mutable MissionInfo _missionInfo;
    std::string _pictureName;
};

/// A level to play again and again. The number of wins decides its mission, the same for every player.
class RepetitionLevelData : public LevelData {
public:
    /// An entry of the level: one of its missions.
    class ILevel {
    public:
        virtual ~ILevel() = default;
        virtual campaign::MissionInfo& MissionInfo() const = 0;
    };

    /// An entry of the weighted pool: its chance is its weight over the sum of the pool's weights.
    class RandomLevel : public ILevel {
    public:
        void Describe(Fields& fields);

        float Weight() const { return _weight; }
        campaign::MissionInfo& MissionInfo() const override { return _missionInfo; }

    private:
        float _weight = 1;
        mutable campaign::MissionInfo _missionInfo;
    };

    /// A scripted mission, played at one win count.
    class FixedLevel : public ILevel {
    public:
        void Describe(Fields& fields);

        int NumberOfWins() const { return _numberOfWins; }
        campaign::MissionInfo& MissionInfo() const override { return _missionInfo; }

    private:
        int _numberOfWins = 0;
        mutable campaign::MissionInfo _missionInfo;
    };

    static constexpr int DefaultXPReward = 1;

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    virtual const std::vector<RandomLevel>& Levels() const { return _levels; }
    /// Seeds the choice of the mission and the placement in its scene.
    int RepetitionSeed() const;

    /// The entry every mission query of the level stands for: the preset one, the one whose scene is loaded, the
    /// scripted one of this win count, or the draw of this seed, the first that there is.
    const ILevel& CurrentLevel() const;
    /// Keeps the level describing the mission on screen after its win has been counted.
    const ILevel* GetLoadedLevel() const;
    const ILevel* GetFixedLevel() const;
    const ILevel* GetRandomLevel() const;

    MissionInfo& CurrentMissionInfo() const override;
    std::vector<const MissionInfo*> GetMissionInfos() const override;
    std::string MapTitle() const override;
    std::string BriefMenus() const override;
    bool IsSkipable() const override { return _skipable; }
    economy::RewardInfo BaseMissionReward() const override { return RewardOfCurrentMission(DefaultXPReward); }
    bool RequirementsBlockProgress() const override;
    /// Counts the current mission as won without playing it, so that the next query resolves the next one. Nobody is
    /// told and nothing is saved: the caller does what follows.
    void Skip();
    /// What the seed moves on with: the number of wins.
    virtual int RepetitionSeedVariation() const { return NumberOfWins(); }

private:
    const ILevel& LevelForSeedVariation(int variation) const;
    const ILevel* DrawLevel(int seed) const;
    int SeedFor(int variation) const;

    std::vector<RandomLevel> _levels;
    std::vector<FixedLevel> _fixedLevels;
    // A preset entry is stored as a pool entry; its weight is never read.
    std::optional<RandomLevel> _currentLevel;
    int _initialSeed = 0;
    std::vector<int> _bannedSeeds;
    std::string _mapTitle;
    bool _skipable = true;
};

/// The level of a PvP or arena match: every start draws anew.
class PvpLevelData : public RepetitionLevelData {
public:
    void Describe(Fields& fields) override;

    economy::RewardInfo BaseMissionReward() const override;
    bool RequirementsBlockProgress() const override;
    int EnergyCost() const override { return _energyCost; }
    void SetEnergyCost(int cost) override { _energyCost = cost; }
    /// Kept whole: a reward above the 32-bit range would otherwise read back as some other amount.
    std::int64_t RecentTotalSoftCurrencyReward() const override { return _recentReward; }
    void SetRecentRewards(std::int64_t softCurrency) { _recentReward = softCurrency; }
    /// Every start draws a new level.
    int RepetitionSeedVariation() const override { return NumberOfStarts(); }

private:
    std::string _levelDescription;
    std::int64_t _recentReward = 0;
    int _energyCost = 0;
};

/// A mission of a city with content of its own.
class DetachedLevelData : public RepetitionLevelData {
public:
    void Describe(Fields& fields) override;

    /// Its mission's reward as authored: an experience of 0 stays 0.
    economy::RewardInfo BaseMissionReward() const override { return RewardOfCurrentMission(0); }
    int EnergyCost() const override { return _energyCost; }

private:
    int _energyCost = 0;
};

}  // namespace karvex::campaign
