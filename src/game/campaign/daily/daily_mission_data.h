#pragma once

#include "framework/core/utils/number_utils.h"
#include "game/campaign/model/level_data.h"

namespace karvex::campaign {

/// One mission of a daily sequence.
struct DailyMissionInfo {
    void Describe(Fields& fields);

    std::vector<weapons::Category> usableWeaponCategories;
    mutable MissionInfo missionInfo;
    /// The time left that the discount tiers ask for, as fractions of the mission's time.
    core::KarvexUtils::Range relativeTimeTiers;
};

/// A city's once-a-day level. Each win moves it on through a cycle of missions, played with a weapon chosen for the
/// day.
class DailyMissionData : public LevelData {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    DailyMissionSaveInfo& DailySaveInfo() const { return *_dailySaveInfo; }
    void SetDailySaveInfo(std::shared_ptr<DailyMissionSaveInfo> saveInfo) {
        _dailySaveInfo = std::move(saveInfo);
        _saveDailyMissionWeapon = nullptr;
    }
    int CurrentDailyIndex() const;
    void SetCurrentDailyIndex(int index);
    /// The weapon that was recorded when the day's mission was set up.
    Ref<weapons::WeaponData> SaveDailyMissionWeapon() const;
    void SetSaveDailyMissionWeapon(const Ref<weapons::WeaponData>& weapon);

    /// The index as saved, before it is brought within the sequence.
    int SaveCurrentDailyIndex() const { return _dailySaveInfo->index; }
    void SetSaveCurrentDailyIndex(int index) { _dailySaveInfo->index = index; }
    /// Whether the mission set up last has been won, so that the next start sets up another.
    bool SaveDailyMissionDone() const { return _dailySaveInfo->done; }
    void SetSaveDailyMissionDone(bool done) { _dailySaveInfo->done = done; }
    /// The mission of the sequence that the next start plays.
    const DailyMissionInfo& GetDailyLevel() const { return _levelSequence.at(CurrentDailyIndex()); }
    const DailyMissionInfo& CurrentDailyMission() const;
    /// The mission that was won last; null until one is, after a launch.
    const DailyMissionInfo* LastMissionInfo() const { return _lastMissionInfo; }
    /// The weapons that the day's weapon can be chosen from, owned or not.
    std::vector<Ref<weapons::WeaponData>> UsableWeaponList() const;
    int RepetitionSeed() const;

    MissionInfo& CurrentMissionInfo() const override { return CurrentDailyMission().missionInfo; }
    std::vector<const MissionInfo*> GetMissionInfos() const override;
    std::string MapTitle() const override;
    std::string BriefMenus() const override;
    bool RequirementsBlockProgress() const override { return true; }

    void Start() override;
    void Win() override;
    /// Counts the current mission as won without playing it: no set-up and no save.
    void Skip();
    void Clear() override;

private:
    void SetDailyMission();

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
