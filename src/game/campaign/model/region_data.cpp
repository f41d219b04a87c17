/*
 * Groups a city's missions into one list per kind, repeats the events of those lists as its own,
 * and works out from them and the save record what is selected, what is unlocked and which content
 * should stay on the device. Setup builds the lists from the authored vectors, ToSaveStruct gives
 * the sizes for the record, SetSaveInfo ties levels to their entries in it, and SetupAfterLoad
 * then chooses the opening selection. That order matters: the lookups by kind throw while the
 * lists are not built, and the opening selection reads both the record and the city's number.
 * Clear drops the lists, so that Setup can build them again.
 */
#include "game/campaign/model/region_data.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/fields.h"
#include "base/format.h"
#include "engine/content/content_check.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/daily/daily_mission_data.h"
#include "game/campaign/model/level_kinds.h"
#include "game/level/scene/scenery_data.h"
#include "game/profile/profile.h"

namespace karvex::campaign {
namespace {

constexpr double RequestLifeInDays = 3;

template <class Kind>
LevelList::Levels AsLevels(const std::vector<Ref<Kind>>& levels) {
    // A vector of references to a derived level does not convert to a vector of base references,
    // so each element is converted through the iterators.
    return {levels.begin(), levels.end()};
}

/// Each level shares its record with the city's, which it keeps alive.
void HandOutRecords(const LevelList& levels, const std::shared_ptr<RegionSaveInfo>& owner,
                    std::vector<LevelSaveInfo>& records) {
    // The pointers lead into the vector itself, so the record's vectors must not grow or shrink
    // once they are handed out. With 5 levels and 4 records, the fifth level is left as it was.
    for (int index = 0; index < levels.Count() && index < std::ssize(records); ++index) {
        levels[index].SetSaveInfo({owner, &records[index]});
    }
}

// Gives the first open level in list order, or null when the list is empty or everything in it is
// completed.
Ref<LevelData> FirstNotCompleted(const LevelList& levels) {
    const auto found = std::ranges::find_if(levels, [](const auto& level) { return !level->IsCompleted(); });
    return found == levels.end() ? nullptr : *found;
}

}  // namespace

KARVEX_ASSET(RegionData);

void RegionData::Describe(Fields& fields) {
    fields.Required("_title", _title);
    fields("_scenery", _scenery);
    // ToSaveStruct passes this id on, and the saved progress is filed under it: changing it in the
    // content parts the city from what was saved under the old id.
    fields.Required("_uniqueId", _uniqueId);
    fields("_normalLevelsData", _normalLevelsData);
    fields("_specialLevelsData", _specialLevelsData);
    fields("_repetitionLevelsData", _repetitionLevelsData);
    fields("_dailyLevelsData", _dailyLevelsData);
    fields("_detachedLevelsData", _detachedLevelsData);
    fields("_basePrimaryReward", _basePrimaryReward);
    fields("_incrementalPrimaryReward", _incrementalPrimaryReward);
    fields("_baseSpecOpsReward", _baseSpecOpsReward);
    fields("_incrementalSpecOpsReward", _incrementalSpecOpsReward);
    fields("_backgroundPictureName", _backgroundPictureName);
    fields("_homePictureName", _homePictureName);
    fields("_imageLockedName", _imageLockedName);
    fields("_mainMenuSpriteName", _mainMenuSpriteName);
    fields("_includeInBuild", _includeInBuild);
}

void RegionData::CheckContent(ContentReport& report) {
    report.RequireText(_title);
    // InitialLevelType moves on to the repetition list once the primary missions and spec ops are
    // done, and SetupAfterLoad then selects index 0 there.
    if (!_specialLevelsData.empty() && _repetitionLevelsData.empty()) {
        report.Error("A city needs a repetition level, to offer once its missions are done");
    }
    // Reads the authored vectors and not the lists, so the check does not depend on Setup. The set
    // is shared by the groups: an id used by a primary mission and again by a daily one is
    // reported at the daily.
    std::set<std::string> ids;
    for (const auto& levels : {AsLevels(_normalLevelsData), AsLevels(_specialLevelsData), SecondaryLevels()}) {
        for (const Ref<LevelData>& level : levels) {
            if (level && !ids.insert(level->UniqueId()).second)
                report.Error("Two levels are called " + level->UniqueId());
        }
    }
}

RegionData& RegionData::Setup() {
    // Set up once: a second call keeps the lists it made, with their selections.
    if (!_levels.empty()) return *this;
    // Every kind gets a list, even one with no levels. Lookups by kind therefore succeed from here
    // on, and the test above recognises a finished set-up.
    AddList(LevelType::Normal, AsLevels(_normalLevelsData));
    AddList(LevelType::Special, AsLevels(_specialLevelsData));
    AddList(LevelType::Repetition, _repetitionLevelsData);
    AddList(LevelType::Daily, AsLevels(_dailyLevelsData));
    AddList(LevelType::Detached, AsLevels(_detachedLevelsData));
    for (const auto& list : *this) {
        // Each list relays with its own kind, whichever list is the selected one.
        const LevelType type = list->Type();
        for (const Ref<LevelData>& level : *list) level->SetLevelType(type);
        list->LevelCompleted.Subscribe(this, [this, type](LevelData& level) { LevelCompleted(type, level); });
        list->LevelWillWin.Subscribe(this, [this, type](LevelData& level) { LevelWillWin(type, level); });
        list->LevelWon.Subscribe(this, [this, type](LevelData& level) { LevelWon(type, level); });
        list->LevelFailed.Subscribe(this, [this, type](LevelData& level) { LevelFailed(type, level); });
        list->SelectedChanged.Subscribe(this,
                                        [this, type](const Ref<LevelData>& previous, const Ref<LevelData>& current) {
                                            SelectedLevelChanged(type, previous, current);
                                        });
    }
    return *this;
}

void RegionData::AddList(LevelType type, LevelList::Levels levels) {
    _levels.emplace(type, std::make_unique<LevelList>(*this, type, std::move(levels)));
}

// The counts are filled in by position, so two that change places would still compile and size the
// wrong records. Detached levels are not counted, and SetSaveInfo hands them no record either.
RegionSaveStruct RegionData::ToSaveStruct() const {
    return {_uniqueId, static_cast<int>(_normalLevelsData.size()), static_cast<int>(_specialLevelsData.size()),
            static_cast<int>(_repetitionLevelsData.size()), static_cast<int>(_dailyLevelsData.size())};
}

// Needs Setup first, because the lists it walks are looked up by kind and a missing one throws.
// The record must not be null.
void RegionData::SetSaveInfo(std::shared_ptr<RegionSaveInfo> saveInfo) {
    _saveInfo = std::move(saveInfo);
    HandOutRecords(NormalLevels(), _saveInfo, _saveInfo->PrimarySaveInfos);
    HandOutRecords(SpecialLevels(), _saveInfo, _saveInfo->SpecialSaveInfos);
    HandOutRecords(RepetitionLevels(), _saveInfo, _saveInfo->RepetitionSaveInfos);
    HandOutRecords(DailyLevels(), _saveInfo, _saveInfo->DailyLevelSaveInfos);
    // The record sizes both daily lists alike; each is still bounded by its own size, so that a save whose lists
    // came apart cannot reach past the shorter one.
    auto& dailies = _saveInfo->DailySpecificSaveInfos;
    for (size_t index = 0; index < std::min(dailies.size(), _dailyLevelsData.size()); ++index) {
        _dailyLevelsData[index]->SetDailySaveInfo({_saveInfo, &dailies[index]});
    }
}

// Depends on Number() and the saved flag through IsUnlocked, so both must be in place. A locked
// city has no kind selected; an unlocked one with 5 of 5 primary missions and 2 of 6 spec ops done
// starts on Special.
std::optional<LevelType> RegionData::InitialLevelType() const {
    if (!IsUnlocked()) return std::nullopt;
    if (!NormalLevels().IsAllCompleted()) return LevelType::Normal;
    return SpecialLevels().IsAllCompleted() ? LevelType::Repetition : LevelType::Special;
}

void RegionData::SetupAfterLoad() {
    // Assigned directly and not through SetSelectedLevelType, so SelectedLevelTypeChanged is not
    // raised for the opening state.
    _selectedLevelType = InitialLevelType();
    if (_selectedLevelType == LevelType::Repetition) SetSelectedRepetitionIndex(0);
    for (const auto& list : *this) list->SetSelected(list->Top());
}

void RegionData::Clear() {
    _selectedLevelType.reset();
    // A fresh record rather than none, as for a level: a city asked before its next set-up answers as locked and
    // unplayed instead of failing.
    _saveInfo = std::make_shared<RegionSaveInfo>();
    NumberProvider = nullptr;
    for (SignalBase* signal : std::initializer_list<SignalBase*>{&Unlocked, &LevelCompleted, &LevelWon, &LevelFailed,
                                                                 &SelectedLevelChanged, &SelectedLevelTypeChanged}) {
        signal->Clear();
    }
    // The level assets are not unloaded here: the engine frees only an asset that no loaded content refers to, and
    // the city asset itself refers to each of them. Each level forgets its run-time state instead.
    for (const Ref<LevelData>& level : AllLevels()) {
        // While the content unloads as a whole a level asset may go before its city, which then finds it empty.
        if (level) level->Clear();
    }
    // Comes after the walk above, since AllLevels collects the levels from these lists. The empty
    // map is also what lets the next Setup run in full.
    _levels.clear();
}

std::string RegionData::Title() const {
    return localization::Localization::Get(_title);
}

std::string RegionData::SceneName() const {
    return _scenery ? _scenery->SceneName() : "";
}

LevelList& RegionData::operator[](LevelType type) const {
    const auto found = _levels.find(type);
    if (found == _levels.end()) throw KeyNotFoundError("The city " + Name() + " has no list of that kind");
    return *found->second;
}

// Asks each list in turn whether it holds this very level, not one with an equal id.
LevelList* RegionData::operator[](const LevelData& level) const {
    const auto found = std::ranges::find_if(*this, [&](const auto& list) { return list->Contains(&level); });
    return found == end() ? nullptr : (*found).get();
}

std::vector<Ref<LevelData>> RegionData::AllLevels() const {
    std::vector<Ref<LevelData>> all;
    for (const auto& list : *this) all.insert(all.end(), list->begin(), list->end());
    return all;
}

std::vector<Ref<LevelData>> RegionData::SecondaryLevels() const {
    std::vector<Ref<LevelData>> levels = _repetitionLevelsData;
    levels.insert(levels.end(), _dailyLevelsData.begin(), _dailyLevelsData.end());
    return levels;
}

Ref<LevelData> RegionData::MainRepetitionLevelData() const {
    return _repetitionLevelsData.empty() ? nullptr : _repetitionLevelsData.front();
}

// The lists are searched in their map order and the first match wins.
Ref<LevelData> RegionData::FindUniqueIdLevel(std::string_view uniqueId) const {
    for (const auto& list : *this) {
        if (Ref<LevelData> level = (*list)[uniqueId]) return level;
    }
    return nullptr;
}

void RegionData::SetSelectedLevelType(std::optional<LevelType> type) {
    if (type == _selectedLevelType) return;
    // Must be read before the kind changes, because SelectedLevel looks it up through the selected
    // kind.
    const Ref<LevelData> previousLevel = SelectedLevel();
    const std::optional<LevelType> previousType = std::exchange(_selectedLevelType, type);
    // Both signals go out after the new kind is stored, so a listener that asks the city gets the
    // new selection. The level signal follows even if both kinds have no level selected.
    SelectedLevelTypeChanged(previousType, type);
    SelectedLevelChanged(type, previousLevel, SelectedLevel());
}

LevelList* RegionData::SelectedLevelList() const {
    return _selectedLevelType ? &(*this)[*_selectedLevelType] : nullptr;
}

void RegionData::SetSelectedLevelList(const LevelList& list) {
    // Only the kind is passed on below, so without this test another city's list would silently
    // select the list of the same kind here.
    if (!Contains(list)) throw ArgumentError("Selected level list doesn't belong to region");
    SetSelectedLevelType(list.Type());
}

Ref<LevelData> RegionData::SelectedLevel() const {
    return _selectedLevelType ? SelectedLevelList()->Selected() : nullptr;
}

void RegionData::SetSelectedLevel(const Ref<LevelData>& level) {
    LevelList* list = level ? (*this)[*level] : nullptr;
    if (!list) throw ArgumentError("Selected level doesn't belong to region");
    // The kind changes first, which announces the level that list had selected until now; the list
    // then moves to the level asked for. A null level or one from another city has already thrown,
    // with the selection untouched.
    SetSelectedLevelList(*list);
    list->SetSelected(level);
}

int RegionData::SelectedRepetitionIndex() const {
    return RepetitionLevels().IndexOf(RepetitionLevels().Selected());
}

void RegionData::SetSelectedRepetitionIndex(int index) {
    RepetitionLevels().SetSelected(&RepetitionLevels()[index]);
}

// Primary missions come first, in list order, then spec ops, then the first repetition level,
// which is null if the city has none. With all primary missions and the first two spec ops done,
// the third spec op is offered.
Ref<LevelData> RegionData::GetRegionDefaultLevel() const {
    if (Ref<LevelData> primary = FirstNotCompleted(NormalLevels())) return primary;
    if (SpecialLevels().IsAllCompleted()) return MainRepetitionLevelData();
    const Ref<LevelData> specOp = FirstNotCompleted(SpecialLevels());
    return specOp ? specOp : SpecialLevels().Selected();
}

bool RegionData::IsEmpty() const {
    // The map is tested first because SpecialLevels() would throw before Setup.
    return _levels.empty() || SpecialLevels().Count() == 0;
}

bool RegionData::IsUnlocked() const {
    // City 0 is open whatever its saved flag says. A city not yet numbered answers -1 and so
    // depends on the flag.
    return !IsEmpty() && (Number() == 0 || SaveIsUnlocked());
}

void RegionData::Unlock() {
    if (IsEmpty()) return;
    // Taken before the flag is set, so that Unlocked is raised only on a real change. For city 0
    // the flag is still written, but no signal follows and the selection stays.
    const bool wasUnlocked = IsUnlocked();
    SetSaveIsUnlocked(true);
    if (wasUnlocked) return;
    Unlocked();
    SetSelectedLevelType(LevelType::Normal);
}

float RegionData::RegionCompletionRate() const {
    // Both halves weigh the same however many missions each has: rates of 1.0 and 0.5 give 0.75.
    return 0.5F * PrimaryMissionsCompletionRate() + 0.5F * SpecOpsCompletionRate();
}

void RegionData::OnLevelPlayed(const LevelData& /*level*/) {
    SetSaveInfoLastTimePlayed(App::DateTime().UtcNow());
}

bool RegionData::IsRequested() const {
    // A lapsed request is cleared in the record itself, so merely asking can change what is saved
    // next. At exactly 3 days the request still holds; anything beyond clears it.
    if ((App::DateTime().UtcNow() - LastTimePlayed()).TotalDays() > RequestLifeInDays) _saveInfo->IsRequested = false;
    return SaveInfoIsRequested();
}

void RegionData::SetIsRequested(bool requested) {
    SetSaveInfoIsRequested(requested);
    // Restarts the three days. Without this, a request for a city last played a week ago would
    // lapse at the next IsRequested.
    if (requested) SetSaveInfoLastTimePlayed(App::DateTime().UtcNow());
}

bool RegionData::ShouldKeepCached() const {
    if (IsRequested() || _includeInBuild) return true;
    const RegionData& top = *App::User().Regions().Top();
    const Ref<LevelData> topSpecOp = top.SpecialLevels().Top();
    // With city 4 on top, city 3 is kept while this value is -1 or 0, and city 5 is added once it
    // reaches 4. The -1 covers a top city that has no top spec op.
    const int specOpsReached = topSpecOp ? topSpecOp->Number() : -1;
    // The last city stays until the player gets on in the new one; the next comes with the last spec op.
    return this == &top || (Number() == top.Number() - 1 && specOpsReached <= 0) ||
           (Number() == top.Number() + 1 && specOpsReached > 3);
}

// A requested city is one to keep cached, so that test already holds the request.
bool RegionData::ShouldScheduleDownload() const {
    return !IsEmpty() && ShouldKeepCached();
}

int RegionData::Priority() const {
    // The top city gets 30 more than its number alone would give: city 4 on top has 134, while
    // city 5 has 105. It stays ahead of any city fewer than 30 numbers above it.
    return Number() + (App::User().Regions().Top() == this ? 130 : 100);
}

Ref<SceneObject> RegionData::MapPinsTemplate() const {
    // Found by the asset's own name, not its title or unique id, so renaming the city asset means
    // renaming its pins as well.
    return Resources::Load<SceneObject>(Format("RegionMapPins/{0}", Name()));
}

}  // namespace karvex::campaign
