/*
 * Turns campaign progress into save values and back: the repository keeps one record per city id,
 * and a city's record keeps its level records by kind, matched to the content by position. The
 * vectors are sized from the content when the record is made, and loading fills those places
 * without adding more. Whether a city is unlocked after a load is worked out from the city before
 * it, so the order of the cities matters.
 */
#include "game/campaign/model/save_records.h"

#include <algorithm>

#include "base/enum.h"
#include "base/errors.h"
#include "framework/core/save/save_utils.h"

namespace karvex::campaign {
namespace {

using core::SaveObject;
using core::SaveValue;

using LevelTag = LevelSaveInfo::SaveTag;
using DailyTag = DailyMissionSaveInfo::SaveTag;
using SaveTag = RegionSaveInfo::SaveTag;

// Nothing saved is accepted, but a value of another type, such as a number or an array, throws
// instead of passing for a campaign without progress.
const SaveObject& ObjectOrNothing(const SaveValue& value) {
    if (!value.IsNone() && !value.IsObject()) throw InvalidCastError("The saved campaign progress is not an object");
    return value.AsObject();
}

/// Records are loaded by position, so all up to the last played one are written: leaving out an unplayed level before a
/// played one would hand the played one's record to the level before it when read back.
SaveValue SaveLevels(const std::vector<LevelSaveInfo>& levels, const std::vector<DailyMissionSaveInfo>& dailies = {}) {
    // With starts of 2, 0, 1, 0, 0 and no wins, the count ends at 3: the unplayed second level is
    // written to hold its place, and the last two are dropped.
    size_t count = levels.size();
    while (count > 0 && levels[count - 1].NumberOfStarts <= 0 && levels[count - 1].NumberOfWins <= 0) --count;

    core::SaveArray records;
    for (size_t index = 0; index < count; ++index) {
        SaveObject record = levels[index].Save();
        // The daily fields join the level's counts in one object, which is why
        // RegionSaveInfo::Load reads the same saved list twice.
        if (index < dailies.size()) dailies[index].AppendTo(record);
        records.Add(std::move(record));
    }
    return SaveObject().Set(SaveTag::Levels, std::move(records));
}

// Stops at the shorter side. Of 6 saved records for 4 levels the last two are ignored; with 3
// saved for 5 levels, the last two records are left as they are.
template <class Record>
void LoadLevels(const SaveValue& value, std::vector<Record>& records) {
    const core::SaveArray& saved = ObjectOrNothing(value)[SaveTag::Levels].AsArray();
    for (int index = 0; index < saved.Count() && index < std::ssize(records); ++index)
        records[index].Load(saved[index]);
}

}  // namespace

SaveObject LevelSaveInfo::Save() const {
    return SaveObject()
        .Set(LevelTag::Completed, IsCompleted)
        .Set(LevelTag::NumberOfWins, NumberOfWins)
        .Set(LevelTag::NumberOfFails, NumberOfFails)
        .Set(LevelTag::NumberOfStarts, NumberOfStarts)
        .Set(LevelTag::NumberOfAttempts, NumberOfAttemptsUntilVictory);
}

void LevelSaveInfo::Load(const SaveValue& value) {
    // An entry that is not an object leaves this record untouched and does not stop the load.
    if (!value.IsObject()) return;
    const SaveObject& save = value.AsObject();
    // This flag and the wins are read first because they stand in below for counts that the save
    // lacks.
    IsCompleted = save[LevelTag::Completed].AsBool();
    NumberOfWins = save[LevelTag::NumberOfWins].AsInt();
    NumberOfFails = save[LevelTag::NumberOfFails].AsInt();
    // Older saves count neither starts nor attempts.
    NumberOfStarts = save.Get(LevelTag::NumberOfStarts, NumberOfWins).AsInt();
    // A completed level took at least one attempt, so it gets 1 where none was saved, and an open
    // level gets 0.
    NumberOfAttemptsUntilVictory = save.Get(LevelTag::NumberOfAttempts, IsCompleted ? 1 : 0).AsInt();
}

// Writes into the object that LevelSaveInfo::Save made, so these keys must stay distinct from the
// level's own.
void DailyMissionSaveInfo::AppendTo(SaveObject& save) const {
    save.Set(DailyTag::CurrentDailyIndex, Index)
        .Set(DailyTag::CurrentWeapon, WeaponUniqueId)
        .Set(DailyTag::DailyMissionDone, Done);
}

void DailyMissionSaveInfo::Load(const SaveValue& value) {
    const SaveObject& save = ObjectOrNothing(value);
    Index = save[DailyTag::CurrentDailyIndex].AsInt();
    WeaponUniqueId = save[DailyTag::CurrentWeapon].AsString();
    // A record without this entry counts as done.
    Done = save.Get(DailyTag::DailyMissionDone, true).AsBool();
}

// Both daily vectors take the same count, since SaveLevels and LoadLevels pair them by index.
RegionSaveInfo::RegionSaveInfo(const RegionSaveStruct& sizes)
    : PrimarySaveInfos(sizes.PrimaryLevelCount),
      RepetitionSaveInfos(sizes.RepetitionLevelCount),
      SpecialSaveInfos(sizes.SpecOpsLevelCount),
      DailyLevelSaveInfos(sizes.DailyMissionLevelCount),
      DailySpecificSaveInfos(sizes.DailyMissionLevelCount) {}

SaveValue RegionSaveInfo::Save() const {
    SaveObject save;
    save.Set(SaveTag::Levels, SaveLevels(PrimarySaveInfos))
        .Set(SaveTag::SpecialLevels, SaveLevels(SpecialSaveInfos))
        .Set(SaveTag::RepetitionLevels, SaveLevels(RepetitionSaveInfos))
        .Set(SaveTag::DailyLevels, SaveLevels(DailyLevelSaveInfos, DailySpecificSaveInfos))
        .Set(SaveTag::Requested, IsRequested)
        .Set(SaveTag::Unlocked, IsUnlocked);
    // A default time means that none was set. It is left out, and Load falls back to the same
    // default.
    if (LastTimePlayed != DateTime()) save.Set(SaveTag::LastTimePlayed, core::SaveUtils::SaveDateTime(LastTimePlayed));
    return save;
}

void RegionSaveInfo::Load(const SaveValue& value, bool isUnlocked) {
    // Set before the early return, so a city with nothing saved still learns whether it is open.
    IsUnlocked = isUnlocked;
    if (value.IsNone()) return;
    const SaveObject& save = ObjectOrNothing(value);
    LoadLevels(save[SaveTag::Levels], PrimarySaveInfos);
    LoadLevels(save[SaveTag::SpecialLevels], SpecialSaveInfos);
    LoadLevels(save[SaveTag::RepetitionLevels], RepetitionSaveInfos);
    LoadLevels(save[SaveTag::DailyLevels], DailyLevelSaveInfos);
    LoadLevels(save[SaveTag::DailyLevels], DailySpecificSaveInfos);
    IsRequested = save[SaveTag::Requested].AsBool();
    LastTimePlayed = core::SaveUtils::LoadDateTime(save[SaveTag::LastTimePlayed], DateTime());
}

bool RegionSaveInfo::IsComplete() const {
    // Primary missions do not count here. A city without spec ops is complete at once and so does
    // not hold back the next one.
    return std::ranges::all_of(SpecialSaveInfos, &LevelSaveInfo::IsCompleted);
}

SinglePlayerProgressionRepository::SinglePlayerProgressionRepository(const std::vector<RegionSaveStruct>& regions) {
    // Two cities with the same id would share one entry, and the later record would replace the
    // earlier.
    for (const RegionSaveStruct& region : regions) _regions[region.Id] = std::make_shared<RegionSaveInfo>(region);
    // Opens the first city for a new game, where nothing may have been loaded yet.
    if (!_regions.empty()) _regions.begin()->second->IsUnlocked = true;
}

SaveValue SinglePlayerProgressionRepository::Save() const {
    SaveObject save;
    for (const auto& [id, region] : _regions) {
        // A locked city leaves no entry, so its next load finds nothing and sets only the unlocked
        // flag.
        if (region->IsUnlocked) save.Set(id, region->Save());
    }
    // Written back as they were read: a build that lacks a city (an older one, or one whose content left it out) would
    // otherwise lose the player's progress there with its first save.
    for (const auto& [id, region] : _unknownRegions) save.Set(id, region);
    return save;
}

void SinglePlayerProgressionRepository::Load(const SaveValue& value) {
    const SaveObject& save = ObjectOrNothing(value);
    // Starts afresh, so that a second load does not keep unknown cities from the first.
    _unknownRegions = SaveObject();
    for (const auto& [id, region] : save) {
        if (!_regions.contains(id)) _unknownRegions.Set(id, region);
    }
    bool unlocked = true;
    for (const auto& [id, region] : _regions) {
        // Filled in place, so whoever already shares the record sees the loaded progress. It must
        // be loaded before IsComplete is asked: if the first city is complete and the second is
        // not, the second opens and the third stays locked.
        region->Load(save[id], unlocked);
        unlocked = region->IsComplete();
    }
    // Raised once all cities are loaded, so a listener does not meet a half-read campaign.
    Loaded();
}

}  // namespace karvex::campaign
