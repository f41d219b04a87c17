#include "game/campaign/model/save_records.h"

#include <algorithm>

#include "base/enum.h"
#include "base/errors.h"
#include "framework/core/save/save_utils.h"

namespace karvex::campaign {
namespace {

using core::SaveObject;
using core::SaveValue;

KARVEX_ENUM(LevelTag, Completed, NumberOfWins, NumberOfFails, NumberOfStarts, NumberOfAttempts);
KARVEX_ENUM(DailyTag, CurrentDailyIndex, CurrentWeapon, DailyMissionDone);
using SaveTag = RegionSaveInfo::SaveTag;

const SaveObject& ObjectOrNothing(const SaveValue& value) {
    if (!value.IsNone() && !value.IsObject()) throw InvalidCastError("The saved campaign progress is not an object");
    return value.AsObject();
}

/// Records are loaded by position, so all up to the last played one are written: leaving out an unplayed level before a
/// played one would hand the played one's record to the level before it when read back.
SaveValue SaveLevels(const std::vector<LevelSaveInfo>& levels, const std::vector<DailyMissionSaveInfo>& dailies = {}) {
    size_t count = levels.size();
    while (count > 0 && levels[count - 1].numberOfStarts <= 0 && levels[count - 1].numberOfWins <= 0) --count;

    core::SaveArray records;
    for (size_t index = 0; index < count; ++index) {
        SaveObject record = levels[index].Save();
        if (index < dailies.size()) dailies[index].AppendTo(record);
        records.Add(std::move(record));
    }
    return SaveObject().Set(SaveTag::Levels, std::move(records));
}

template <class Record>
void LoadLevels(const SaveValue& value, std::vector<Record>& records) {
    const core::SaveArray& saved = ObjectOrNothing(value)[SaveTag::Levels].AsArray();
    for (int index = 0; index < saved.Count() && index < std::ssize(records); ++index)
        records[index].Load(saved[index]);
}

}  // namespace

SaveObject LevelSaveInfo::Save() const {
    return SaveObject()
        .Set(LevelTag::Completed, isCompleted)
        .Set(LevelTag::NumberOfWins, numberOfWins)
        .Set(LevelTag::NumberOfFails, numberOfFails)
        .Set(LevelTag::NumberOfStarts, numberOfStarts)
        .Set(LevelTag::NumberOfAttempts, numberOfAttemptsUntilVictory);
}

void LevelSaveInfo::Load(const SaveValue& value) {
    if (!value.IsObject()) return;
    const SaveObject& save = value.AsObject();
    isCompleted = save[LevelTag::Completed].AsBool();
    numberOfWins = save[LevelTag::NumberOfWins].AsInt();
    numberOfFails = save[LevelTag::NumberOfFails].AsInt();
    // Older saves count neither starts nor attempts.
    numberOfStarts = save.Get(LevelTag::NumberOfStarts, numberOfWins).AsInt();
    numberOfAttemptsUntilVictory = save.Get(LevelTag::NumberOfAttempts, isCompleted ? 1 : 0).AsInt();
}

void DailyMissionSaveInfo::AppendTo(SaveObject& save) const {
    save.Set(DailyTag::CurrentDailyIndex, index)
        .Set(DailyTag::CurrentWeapon, weaponUniqueId)
        .Set(DailyTag::DailyMissionDone, done);
}

void DailyMissionSaveInfo::Load(const SaveValue& value) {
    const SaveObject& save = ObjectOrNothing(value);
    index = save[DailyTag::CurrentDailyIndex].AsInt();
    weaponUniqueId = save[DailyTag::CurrentWeapon].AsString();
    done = save.Get(DailyTag::DailyMissionDone, true).AsBool();
}

RegionSaveInfo::RegionSaveInfo(const RegionSaveStruct& sizes)
    : primarySaveInfos(sizes.primaryLevelCount),
      specialSaveInfos(sizes.specOpsLevelCount),
      repetitionSaveInfos(sizes.repetitionLevelCount),
      dailyLevelSaveInfos(sizes.dailyMissionLevelCount),
      dailySpecificSaveInfos(sizes.dailyMissionLevelCount) {}

SaveValue RegionSaveInfo::Save() const {
    SaveObject save;
    save.Set(SaveTag::Levels, SaveLevels(primarySaveInfos))
        .Set(SaveTag::SpecialLevels, SaveLevels(specialSaveInfos))
        .Set(SaveTag::RepetitionLevels, SaveLevels(repetitionSaveInfos))
        .Set(SaveTag::DailyLevels, SaveLevels(dailyLevelSaveInfos, dailySpecificSaveInfos))
        .Set(SaveTag::Requested, isRequested)
        .Set(SaveTag::Unlocked, isUnlocked);
    if (lastTimePlayed != DateTime()) save.Set(SaveTag::LastTimePlayed, core::SaveUtils::SaveDateTime(lastTimePlayed));
    return save;
}

void RegionSaveInfo::Load(const SaveValue& value, bool unlocked) {
    isUnlocked = unlocked;
    if (value.IsNone()) return;
    const SaveObject& save = ObjectOrNothing(value);
    LoadLevels(save[SaveTag::Levels], primarySaveInfos);
    LoadLevels(save[SaveTag::SpecialLevels], specialSaveInfos);
    LoadLevels(save[SaveTag::RepetitionLevels], repetitionSaveInfos);
    LoadLevels(save[SaveTag::DailyLevels], dailyLevelSaveInfos);
    LoadLevels(save[SaveTag::DailyLevels], dailySpecificSaveInfos);
    isRequested = save[SaveTag::Requested].AsBool();
    lastTimePlayed = core::SaveUtils::LoadDateTime(save[SaveTag::LastTimePlayed], DateTime());
}

bool RegionSaveInfo::IsComplete() const {
    return std::ranges::all_of(specialSaveInfos, &LevelSaveInfo::isCompleted);
}

SinglePlayerProgressionRepository::SinglePlayerProgressionRepository(const std::vector<RegionSaveStruct>& regions) {
    for (const RegionSaveStruct& region : regions) _regions[region.id] = std::make_shared<RegionSaveInfo>(region);
    if (!_regions.empty()) _regions.begin()->second->isUnlocked = true;
}

SaveValue SinglePlayerProgressionRepository::Save() const {
    SaveObject save;
    for (const auto& [id, region] : _regions) {
        if (region->isUnlocked) save.Set(id, region->Save());
    }
    for (const auto& [id, region] : _unknownRegions) save.Set(id, region);
    return save;
}

void SinglePlayerProgressionRepository::Load(const SaveValue& value) {
    const SaveObject& save = ObjectOrNothing(value);
    _unknownRegions = SaveObject();
    for (const auto& [id, region] : save) {
        if (!_regions.contains(id)) _unknownRegions.Set(id, region);
    }
    bool unlocked = true;
    for (const auto& [id, region] : _regions) {
        region->Load(save[id], unlocked);
        unlocked = region->IsComplete();
    }
    Loaded();
}

}  // namespace karvex::campaign
