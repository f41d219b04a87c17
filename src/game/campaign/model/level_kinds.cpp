#include "game/campaign/model/level_kinds.h"

#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "base/numbers.h"
#include "engine/content/content_check.h"
#include "engine/scene/scenes.h"
#include "framework/core/random/random_generator.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::campaign {
namespace {

// A double: a product that lands on a half rounds as authored only with the double's 0.1.
constexpr double ReplayRewardReduction = 0.1;

template <class Entries, class Test>
MissionInfo* FindMission(const Entries& entries, Test test) {
    const auto found = std::ranges::find_if(entries, test);
    return found == entries.end() ? nullptr : &found->missionInfo;
}

}  // namespace

KARVEX_ASSET(NormalLevelData);
KARVEX_ASSET(SpecialLevelData);
KARVEX_ASSET(RepetitionLevelData);
KARVEX_ASSET(PvpLevelData);
KARVEX_ASSET(DetachedLevelData);

void ProgressLevelData::Describe(Fields& fields) {
    LevelData::Describe(fields);
    fields.Required("_missionInfo", _missionInfo);
}

economy::RewardInfo ProgressLevelData::MissionReward() const {
    return IsCompleted() ? BaseMissionReward() * ReplayRewardReduction : BaseMissionReward();
}

void SpecialLevelData::Describe(Fields& fields) {
    ProgressLevelData::Describe(fields);
    fields("_pictureName", _pictureName);
}

void RepetitionLevelData::RandomLevel::Describe(Fields& fields) {
    fields("_weight", weight);
    fields.Required("_missionInfo", missionInfo);
}

void RepetitionLevelData::FixedLevel::Describe(Fields& fields) {
    fields("_numberOfWins", numberOfWins);
    fields.Required("_missionInfo", missionInfo);
}

void RepetitionLevelData::Describe(Fields& fields) {
    LevelData::Describe(fields);
    fields("_levels", _levels);
    fields("_initialSeed", _initialSeed);
    fields("_fixedLevels", _fixedLevels);
    fields("_mapTitle", _mapTitle);
    fields("_bannedSeeds", _bannedSeeds);
    fields("_skipable", _skipable);
    fields("_currentLevel", _currentLevel);
}

void RepetitionLevelData::CheckContent(ContentReport& report) {
    LevelData::CheckContent(report);
    if (_initialSeed == 0)
        report.Error("A seed of 0 follows the clock, so the mission would change from query to query");
    if (_levels.empty() && _fixedLevels.empty()) report.Error("The level has no mission");
    report.RequireText(_mapTitle);
    for (const MissionInfo* mission : GetMissionInfos()) report.RequireText(mission->missionCode + "BriefMenus");
}

int RepetitionLevelData::RepetitionSeed() const {
    return SeedFor(RepetitionSeedVariation());
}

int RepetitionLevelData::SeedFor(int variation) const {
    const int seed = WrappingAdd(_initialSeed, variation);
    return std::ranges::find(_bannedSeeds, seed) == _bannedSeeds.end() ? seed : seed ^ 12345;
}

MissionInfo& RepetitionLevelData::CurrentMissionInfo() const {
    if (_currentLevel) return *_currentLevel;
    return MissionInfoForSeedVariation(RepetitionSeedVariation());
}

MissionInfo& RepetitionLevelData::MissionInfoForSeedVariation(int variation) const {
    if (MissionInfo* loaded = GetLoadedLevel()) return *loaded;
    if (MissionInfo* fixed = GetFixedLevel()) return *fixed;
    if (MissionInfo* drawn = GetRandomLevel(SeedFor(variation))) return *drawn;
    throw InvalidOperationError("The level " + Name() + " has no mission");
}

/// Keeps the level describing the mission on screen after its win has been counted.
MissionInfo* RepetitionLevelData::GetLoadedLevel() const {
    const auto isLoaded = [](const auto& entry) { return entry.missionInfo.sceneName == Scenes::Active().Name(); };
    MissionInfo* fromPool = FindMission(_levels, isLoaded);
    return fromPool ? fromPool : FindMission(_fixedLevels, isLoaded);
}

MissionInfo* RepetitionLevelData::GetFixedLevel() const {
    if (_levels.empty() && !_fixedLevels.empty()) {
        return &_fixedLevels[static_cast<size_t>(NumberOfWins()) % _fixedLevels.size()].missionInfo;
    }
    return FindMission(_fixedLevels, [&](const FixedLevel& entry) { return entry.numberOfWins == NumberOfWins(); });
}

MissionInfo* RepetitionLevelData::GetRandomLevel(int seed) const {
    if (_levels.empty()) return nullptr;
    double sum = 0;
    for (const RandomLevel& entry : _levels) sum += entry.weight;
    const auto total = static_cast<float>(sum);

    if (std::abs(total) >= 0.00001F) {
        float draw = core::RandomGenerator(seed).Range(0.0F, total);
        for (const RandomLevel& entry : _levels) {
            if (draw < entry.weight) return &entry.missionInfo;
            draw -= entry.weight;
        }
    }
    return &_levels.front().missionInfo;
}

std::vector<const MissionInfo*> RepetitionLevelData::GetMissionInfos() const {
    std::vector<const MissionInfo*> missions;
    for (const RandomLevel& entry : _levels) missions.push_back(&entry.missionInfo);
    for (const FixedLevel& entry : _fixedLevels) missions.push_back(&entry.missionInfo);
    return missions;
}

std::string RepetitionLevelData::MapTitle() const {
    return localization::Localization::Get(_mapTitle);
}

std::string RepetitionLevelData::BriefMenus() const {
    return localization::Localization::Get(MissionCode() + "BriefMenus");
}

void RepetitionLevelData::Skip() {
    SetNumberOfWins(NumberOfWins() + 1);
    ResetRecentFails();
}

bool RepetitionLevelData::RequirementsBlockProgress() const {
    return !App::UseRepetitionNoRequired();
}

void PvpLevelData::Describe(Fields& fields) {
    RepetitionLevelData::Describe(fields);
    fields("_levelDescription", _levelDescription);
}

economy::RewardInfo PvpLevelData::BaseMissionReward() const {
    economy::RewardInfo reward = RepetitionLevelData::BaseMissionReward();
    reward.pvpCurrency = reward.rank = CurrentMissionInfo().missionReward.pvpCurrency;
    return reward;
}

bool PvpLevelData::RequirementsBlockProgress() const {
    const Ref<LevelData> selected = App::SelectedLevel();
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    return selected && weapon && selected->HasRecommendedWeaponCategory(weapon->WeaponCategory());
}

void DetachedLevelData::Describe(Fields& fields) {
    RepetitionLevelData::Describe(fields);
    fields("energyCost", _energyCost);
}

}  // namespace karvex::campaign
