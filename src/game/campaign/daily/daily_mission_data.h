#pragma once

#include "framework/core/utils/number_utils.h"
#include "game/campaign/model/level_data.h"

namespace karvex::campaign {

/// A city's once-a-day level. Each win moves it on through a cycle of missions, played with a weapon chosen for the
/// day.
class DailyMissionData : public LevelData {
public:
    /// An entry of the level: one of its missions.
    class ILevel {
    public:
        virtual ~ILevel() = default;
        virtual campaign::MissionInfo& MissionInfo() const = 0;
    };

    /// One mission of a daily sequence.
    class DailyMissionInfo : public ILevel {
    public:
        void Describe(Fields& fields);

        const std::vector<weapons::Category>& UsableWeaponCategories() const { return _usableWeaponCategories; }
        campaign::MissionInfo& MissionInfo() const override { return _missionInfo; }
        /// The time left that the discount tiers ask for, as fractions of the mission's time.
        const core::KarvexUtils::Range& RelativeTimeTiers() const { return _relativeTimeTiers; }

    private:
        std::vector<weapons::Category> _usableWeaponCategories;
        mutable campaign::MissionInfo _missionInfo;
        core::KarvexUtils::Range _relativeTimeTiers;
    };

    /// A weighted mission. A daily level plays its sequence in order, so no list of these is authored.
    class RandomLevel : public ILevel {
    public:
        void Describe(Fields& fields);

        float Weight() const { return _weight; }
        campaign::MissionInfo& MissionInfo() const override { return _missionInfo; }

    private:
        float _weight = 1;
        mutable campaign::MissionInfo _missionInfo;
    };

    static constexpr int DefaultXPReward = 1;

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    DailyMissionSaveInfo& DailySaveInfo() const { return *_dailySaveInfo; }
    void SetDailySaveInfo(std::shared_ptr<DailyMissionSaveInfo> saveInfo) {
        _dailySaveInfo = std::move(saveInfo);
        // The cached weapon was looked up from the record being replaced; the new one may name another.
        _saveDailyMissionWeapon = nullptr;
    }
    int CurrentDailyIndex() const;
    void SetCurrentDailyIndex(int index);
    /// The weapon that was recorded when the day's mission was set up.
    Ref<weapons::WeaponData> SaveDailyMissionWeapon() const;
    void SetSaveDailyMissionWeapon(const Ref<weapons::WeaponData>& weapon);

    /// The index as saved, before it is brought within the sequence.
    int SaveCurrentDailyIndex() const { return _dailySaveInfo->Index; }
    void SetSaveCurrentDailyIndex(int index) { _dailySaveInfo->Index = index; }
    /// Whether the mission set up last has been won, so that the next start sets up another.
    bool SaveDailyMissionDone() const { return _dailySaveInfo->Done; }
    void SetSaveDailyMissionDone(bool done) { _dailySaveInfo->Done = done; }
    /// The mission of the sequence whose scene is loaded, if any: it stays current after its win has moved the index
    /// on.
    const DailyMissionInfo* GetLoadedLevel() const;
    /// The mission of the sequence that the next start plays.
    const DailyMissionInfo& GetDailyLevel() const { return _levelSequence.at(CurrentDailyIndex()); }
    /// The loaded mission, else the one the next start plays.
    const ILevel& CurrentLevel() const { return CurrentDailyMission(); }
    const DailyMissionInfo& CurrentDailyMission() const;
    /// The mission that was won last; null until one is, after a launch.
    const DailyMissionInfo* LastMissionInfo() const { return _lastMissionInfo; }
    /// The weapons that the day's weapon can be chosen from, owned or not.
    std::vector<Ref<weapons::WeaponData>> UsableWeaponList() const;
    int RepetitionSeed() const;
    /// Sets the day's mission up: records the day's weapon, or moves on to a mission that has one, and saves.
    void SetDailyMission();

    std::string MapTitle() const override;
    void Start() override;
    void Win() override;
    std::string BriefMenus() const override;
    MissionInfo& CurrentMissionInfo() const override { return CurrentLevel().MissionInfo(); }
    const std::string& SceneName() const override { return CurrentMissionInfo().SceneName(); }
    bool SceneryDetached() const override { return CurrentMissionInfo().SceneryDetached(); }
    const std::string& MissionCode() const override { return CurrentMissionInfo().MissionCode(); }
    economy::RewardInfo MissionReward() const override { return BaseMissionReward(); }
    economy::RewardInfo BaseMissionReward() const override { return RewardOfCurrentMission(DefaultXPReward); }
    const weapons::Params& WeaponRequirements() const override { return CurrentMissionInfo().WeaponRequirements(); }
    const std::vector<weapons::Category>& AllowedWeaponCategories() const override {
        return CurrentMissionInfo().AllowedWeaponCategories();
    }
    bool RequirementsBlockProgress() const override { return true; }
    int EnergyCost() const override { return CurrentMissionInfo().EnergyCostBias() + 1; }
    /// The cost follows from the current mission's bias: a cost that is set is ignored.
    void SetEnergyCost(int /*cost*/) override {}
    std::vector<const MissionInfo*> GetMissionInfos() const override;

    /// Counts the current mission as won without playing it: no set-up and no save.
    void Skip();
    void Clear() override;

private:
    std::string _mapTitle;
    core::KarvexUtils::RangeInt _weaponTierRange;
    std::vector<DailyMissionInfo> _levelSequence;
    int _initialSeed = 0;
    int _startingDailyIndex = 0;
    std::shared_ptr<DailyMissionSaveInfo> _dailySaveInfo = std::make_shared<DailyMissionSaveInfo>();
    /// Not saved: a loaded record finds its weapon in the store again.
    mutable Ref<weapons::WeaponData> _saveDailyMissionWeapon;
    const DailyMissionInfo* _lastMissionInfo = nullptr;
};

}  // namespace karvex::campaign
