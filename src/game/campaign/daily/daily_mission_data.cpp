#include "game/campaign/daily/daily_mission_data.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/content/content_check.h"
#include "engine/scene/scenes.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/daily/daily_mission.h"
#include "game/profile/profile.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::campaign {

using weapons::WeaponData;

KARVEX_ASSET(DailyMissionData);

void DailyMissionData::DailyMissionInfo::Describe(Fields& fields) {
    fields("_usableWeaponCategories", _usableWeaponCategories);
    fields.Required("_missionInfo", _missionInfo);
    fields("_relativeTimeTiers", _relativeTimeTiers);
}

void DailyMissionData::RandomLevel::Describe(Fields& fields) {
    fields("_weight", _weight);
    fields.Required("_missionInfo", _missionInfo);
}

void DailyMissionData::Describe(Fields& fields) {
    LevelData::Describe(fields);
    fields("_mapTitle", _mapTitle);
    fields("_weaponTierRange", _weaponTierRange);
    fields("_levelSequence", _levelSequence);
    fields("_initialSeed", _initialSeed);
    fields("_startingDailyIndex", _startingDailyIndex);
}

void DailyMissionData::CheckContent(ContentReport& report) {
    LevelData::CheckContent(report);
    if (_initialSeed == 0) report.Error("A seed of 0 follows the clock, so the daily weapon would keep changing");
    if (_levelSequence.empty()) report.Error("The level has no mission");
    report.RequireText(_mapTitle);
    for (const MissionInfo* mission : GetMissionInfos()) report.RequireText(mission->MissionCode() + "BriefMenus");
}

int DailyMissionData::CurrentDailyIndex() const {
    // A saved index below 0 (a damaged save) starts the sequence again rather than reading before its start; an empty
    // sequence, which the content check refuses, counts as one long.
    const int length = std::max(static_cast<int>(_levelSequence.size()), 1);
    const int index = std::max(SaveCurrentDailyIndex(), 0) % length;
    _dailySaveInfo->Index = index;
    return index;
}

void DailyMissionData::SetCurrentDailyIndex(int index) {
    SetSaveCurrentDailyIndex(index);
    CurrentDailyIndex();
}

Ref<WeaponData> DailyMissionData::SaveDailyMissionWeapon() const {
    if (_saveDailyMissionWeapon) return _saveDailyMissionWeapon;
    // The id comes from the save: none yet, or one that names no item of this version, gives no weapon.
    const Ref<store::IBuyable> item = App::Store().FindItemById(_dailySaveInfo->WeaponUniqueId);
    if (!item) return nullptr;
    _saveDailyMissionWeapon = item.As<WeaponData>();
    if (!_saveDailyMissionWeapon)
        throw InvalidCastError("The daily weapon " + _dailySaveInfo->WeaponUniqueId + " is not a weapon");
    return _saveDailyMissionWeapon;
}

void DailyMissionData::SetSaveDailyMissionWeapon(const Ref<WeaponData>& weapon) {
    _saveDailyMissionWeapon = weapon;
    _dailySaveInfo->WeaponUniqueId = weapon ? weapon->UniqueId() : "";
}

const DailyMissionData::DailyMissionInfo* DailyMissionData::GetLoadedLevel() const {
    const auto loaded = std::ranges::find_if(_levelSequence, [](const DailyMissionInfo& entry) {
        return entry.MissionInfo().SceneName() == Scenes::Active().Name();
    });
    return loaded != _levelSequence.end() ? &*loaded : nullptr;
}

const DailyMissionData::DailyMissionInfo& DailyMissionData::CurrentDailyMission() const {
    const DailyMissionInfo* loaded = GetLoadedLevel();
    return loaded ? *loaded : GetDailyLevel();
}

std::vector<Ref<WeaponData>> DailyMissionData::UsableWeaponList() const {
    const auto& categories = CurrentDailyMission().UsableWeaponCategories();
    std::vector<Ref<WeaponData>> usable = App::User().AllWeapons();
    std::erase_if(usable, [&](const Ref<WeaponData>& weapon) {
        return std::ranges::find(categories, weapon->WeaponCategory()) == categories.end() ||
               weapon->MaxTier() < _weaponTierRange.Min || weapon->MaxTier() > _weaponTierRange.Max;
    });
    return usable;
}

int DailyMissionData::RepetitionSeed() const {
    return WrappingAdd(_initialSeed, NumberOfWins());
}

std::vector<const MissionInfo*> DailyMissionData::GetMissionInfos() const {
    std::vector<const MissionInfo*> missions;
    for (const DailyMissionInfo& entry : _levelSequence) missions.push_back(&entry.MissionInfo());
    return missions;
}

std::string DailyMissionData::MapTitle() const {
    return localization::Localization::Get(_mapTitle);
}

std::string DailyMissionData::BriefMenus() const {
    return localization::Localization::Get(MissionCode() + "BriefMenus");
}

void DailyMissionData::Start() {
    LevelData::Start();
    if (SaveDailyMissionDone()) SetDailyMission();
}

void DailyMissionData::SetDailyMission() {
    DailyMission& service = App::DailyMission();
    // The menus choose the day's weapon before a daily mission can start; a start from elsewhere chooses it here.
    if (!service.CurrentDailyWeapon()) service.GenerateDailyMissionWeapon();
    SetSaveDailyMissionWeapon(service.CurrentDailyWeapon());
    service.ApplyDailyWeapon();
    for (size_t tries = 0; tries < _levelSequence.size() && !SaveDailyMissionWeapon(); ++tries) {
        SetCurrentDailyIndex(CurrentDailyIndex() + 1);
        SetSaveDailyMissionWeapon(service.GenerateDailyMissionWeapon());
    }
    SetSaveDailyMissionDone(false);
    App::SaveGame();
}

void DailyMissionData::Win() {
    LevelData::Win();
    App::DailyMission().DailyMissionCompleted();
    _lastMissionInfo = &GetDailyLevel();
    SetCurrentDailyIndex(CurrentDailyIndex() + 1);
    SetSaveDailyMissionDone(true);
    App::SaveGame();
}

void DailyMissionData::Skip() {
    SetNumberOfWins(NumberOfWins() + 1);
    ResetRecentFails();
}

void DailyMissionData::Clear() {
    LevelData::Clear();
    // As for the counters, a fresh record rather than none, here and before the city hands one over: a daily level
    // asked before its next set-up reads as one never played, with its first mission to set up, instead of failing.
    _dailySaveInfo = std::make_shared<DailyMissionSaveInfo>();
    _saveDailyMissionWeapon = nullptr;
}

}  // namespace karvex::campaign
