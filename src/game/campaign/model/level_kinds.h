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

    /// None: the map names a primary mission by its title.
    std::string MapTitle() const override { return {}; }
    MissionInfo& CurrentMissionInfo() const override { return _missionInfo; }
    const std::string& SceneName() const override { return _missionInfo.SceneName(); }
    bool SceneryDetached() const override { return _missionInfo.SceneryDetached(); }
    const std::string& MissionCode() const override { return _missionInfo.MissionCode(); }
    economy::RewardInfo MissionReward() const override;
    economy::RewardInfo BaseMissionReward() const override { return RewardOfCurrentMission(DefaultXPReward); }
    const weapons::Params& WeaponRequirements() const override { return _missionInfo.RawWeaponRequirements(); }
    const std::vector<weapons::Category>& AllowedWeaponCategories() const override {
        return _missionInfo.AllowedWeaponCategories();
    }
    bool RequirementsBlockProgress() const override { return false; }
    int EnergyCost() const override { return _missionInfo.EnergyCostBias() + 1; }
    /// The cost follows from the mission's bias: a cost that is set is ignored.
    void SetEnergyCost(int /*cost*/) override {}
    std::vector<const MissionInfo*> GetMissionInfos() const override { return {&_missionInfo}; }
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

    /// None, as for a primary mission.
    std::string MapTitle() const override { return {}; }
    MissionInfo& CurrentMissionInfo() const override { return _missionInfo; }
    const std::string& SceneName() const override { return _missionInfo.SceneName(); }
    bool SceneryDetached() const override { return _missionInfo.SceneryDetached(); }
    const std::string& MissionCode() const override { return _missionInfo.MissionCode(); }
    economy::RewardInfo MissionReward() const override;
    economy::RewardInfo BaseMissionReward() const override { return RewardOfCurrentMission(DefaultXPReward); }
    const weapons::Params& WeaponRequirements() const override { return _missionInfo.RawWeaponRequirements(); }
    const std::vector<weapons::Category>& AllowedWeaponCategories() const override {
        return _missionInfo.AllowedWeaponCategories();
    }
    bool RequirementsBlockProgress() const override { return true; }
    int EnergyCost() const override { return _missionInfo.EnergyCostBias() + 2; }
    /// As for a primary mission, a cost that is set is ignored.
    void SetEnergyCost(int /*cost*/) override {}
    std::vector<const MissionInfo*> GetMissionInfos() const override { return {&_missionInfo}; }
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

    std::string MapTitle() const override;
    bool IsSkipable() const override { return _skipable; }
    std::string BriefMenus() const override;
    MissionInfo& CurrentMissionInfo() const override;
    const std::string& SceneName() const override { return CurrentMissionInfo().SceneName(); }
    bool SceneryDetached() const override { return CurrentMissionInfo().SceneryDetached(); }
    const std::string& MissionCode() const override { return CurrentMissionInfo().MissionCode(); }
    /// No multiplier of any kind.
    economy::RewardInfo MissionReward() const override { return BaseMissionReward(); }
    economy::RewardInfo BaseMissionReward() const override { return RewardOfCurrentMission(DefaultXPReward); }
    const weapons::Params& WeaponRequirements() const override { return CurrentMissionInfo().WeaponRequirements(); }
    const std::vector<weapons::Category>& AllowedWeaponCategories() const override {
        return CurrentMissionInfo().AllowedWeaponCategories();
    }
    bool RequirementsBlockProgress() const override;
    int EnergyCost() const override { return CurrentMissionInfo().EnergyCostBias() + 1; }
    /// The cost follows from the current mission's bias: a cost that is set is ignored.
    void SetEnergyCost(int /*cost*/) override {}
    std::vector<const MissionInfo*> GetMissionInfos() const override;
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
    int _initialSeed = 0;
    std::vector<FixedLevel> _fixedLevels;
    std::string _mapTitle;
    std::vector<int> _bannedSeeds;
    bool _skipable = true;
    // A preset entry is stored as a pool entry; its weight is never read.
    std::optional<RandomLevel> _currentLevel;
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
