/*
 * Makes each kind of level answer for its mission, reward and data fields. Normal and special
 * levels hold one mission and cut its reward after completion. A repetition level resolves its
 * mission through CurrentLevel() at each query, and PvP and detached levels inherit that path. The
 * answer is not cached, so a new win count or active scene can change the next one.
 */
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

template <class Entries, class Test>
const RepetitionLevelData::ILevel* FindLevel(const Entries& entries, Test test) {
    const auto found = std::ranges::find_if(entries, test);
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace

KARVEX_ASSET(NormalLevelData);
KARVEX_ASSET(SpecialLevelData);
KARVEX_ASSET(RepetitionLevelData);
KARVEX_ASSET(PvpLevelData);
KARVEX_ASSET(DetachedLevelData);

void NormalLevelData::Describe(Fields& fields) {
    LevelData::Describe(fields);
    fields.Required("_missionInfo", _missionInfo);
}

economy::RewardInfo NormalLevelData::MissionReward() const {
    // Completion is read at each call: asked after the level has been marked completed, this
    // already gives the reduced amount.
    return IsCompleted() ? BaseMissionReward() * ReplayRewardReduction : BaseMissionReward();
}

void SpecialLevelData::Describe(Fields& fields) {
    LevelData::Describe(fields);
    fields.Required("_missionInfo", _missionInfo);
    fields("_pictureName", _pictureName);
}

economy::RewardInfo SpecialLevelData::MissionReward() const {
    return IsCompleted() ? BaseMissionReward() * ReplayRewardReduction : BaseMissionReward();
}

void RepetitionLevelData::RandomLevel::Describe(Fields& fields) {
    fields("_weight", _weight);
    fields.Required("_missionInfo", _missionInfo);
}

void RepetitionLevelData::FixedLevel::Describe(Fields& fields) {
    fields("_numberOfWins", _numberOfWins);
    fields.Required("_missionInfo", _missionInfo);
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
    // The key has the form that BriefMenus() looks up, so the two must change together.
    for (const MissionInfo* mission : GetMissionInfos()) report.RequireText(mission->MissionCode() + "BriefMenus");
}

int RepetitionLevelData::RepetitionSeed() const {
    return SeedFor(RepetitionSeedVariation());
}

// Moves the seed on by the variation, wrapping at the int limits, and swaps a banned result for a
// fixed substitute. An initial seed of 100 after 5 wins gives 105; if 105 is banned, 105 ^ 12345
// gives 12368.
int RepetitionLevelData::SeedFor(int variation) const {
    const int seed = WrappingAdd(_initialSeed, variation);
    return std::ranges::find(_bannedSeeds, seed) == _bannedSeeds.end() ? seed : seed ^ 12345;
}

const RepetitionLevelData::ILevel& RepetitionLevelData::CurrentLevel() const {
    // A preset entry bypasses the scene, the win count and the seed, so Skip() does not change its
    // mission.
    if (_currentLevel) return *_currentLevel;
    return LevelForSeedVariation(RepetitionSeedVariation());
}

MissionInfo& RepetitionLevelData::CurrentMissionInfo() const {
    return CurrentLevel().MissionInfo();
}

// A scripted mission must be tried before the draw, or a level with a pool would never reach it.
// DrawLevel() gives null only for an empty pool, so the throw needs a level with no entries at
// all.
const RepetitionLevelData::ILevel& RepetitionLevelData::LevelForSeedVariation(int variation) const {
    if (const ILevel* loaded = GetLoadedLevel()) return *loaded;
    if (const ILevel* fixed = GetFixedLevel()) return *fixed;
    if (const ILevel* drawn = DrawLevel(SeedFor(variation))) return *drawn;
    throw InvalidOperationError("The level " + Name() + " has no mission");
}

// Matches by scene name alone: when entries share the active scene, the first in the pool wins,
// then the first scripted one.
const RepetitionLevelData::ILevel* RepetitionLevelData::GetLoadedLevel() const {
    const auto isLoaded = [](const ILevel& entry) {
        return entry.MissionInfo().SceneName() == Scenes::Active().Name();
    };
    const ILevel* fromPool = FindLevel(Levels(), isLoaded);
    return fromPool ? fromPool : FindLevel(_fixedLevels, isLoaded);
}

const RepetitionLevelData::ILevel* RepetitionLevelData::GetFixedLevel() const {
    if (Levels().empty() && !_fixedLevels.empty()) {
        // Without a pool the scripted missions repeat in list order and their own win counts are
        // not read: with 3 entries, 7 wins give index 7 % 3 = 1.
        return &_fixedLevels[static_cast<size_t>(NumberOfWins()) % _fixedLevels.size()];
    }
    // With a pool, a win count that has no entry gives null and leaves the choice to the draw.
    // This compares wins even in a PvP level, whose draw varies by starts.
    return FindLevel(_fixedLevels, [&](const FixedLevel& entry) { return entry.NumberOfWins() == NumberOfWins(); });
}

const RepetitionLevelData::ILevel* RepetitionLevelData::GetRandomLevel() const {
    return DrawLevel(RepetitionSeed());
}

// Takes each weight off the draw until it falls inside an entry. Weights 1, 2 and 1 sum to 4: a
// draw of 2.5 passes the first, leaves 1.5 and lands in the second. Reordering the pool therefore
// changes what a seed picks.
const RepetitionLevelData::ILevel* RepetitionLevelData::DrawLevel(int seed) const {
    const std::vector<RandomLevel>& pool = Levels();
    if (pool.empty()) return nullptr;
    double sum = 0;
    for (const RandomLevel& entry : pool) sum += entry.Weight();
    const auto total = static_cast<float>(sum);

    if (std::abs(total) >= 0.00001F) {
        // A new generator for each query makes a seed give the same draw again, so repeated
        // queries agree on the mission.
        float draw = core::RandomGenerator(seed).Range(0.0F, total);
        for (const RandomLevel& entry : pool) {
            if (draw < entry.Weight()) return &entry;
            draw -= entry.Weight();
        }
    }
    // Reached when the weights sum to about zero, or when float rounding leaves the draw beyond
    // the last entry.
    return &pool.front();
}

// The pointers refer to entries the level holds and must not outlive them. A preset entry is not
// listed.
std::vector<const MissionInfo*> RepetitionLevelData::GetMissionInfos() const {
    std::vector<const MissionInfo*> missions;
    for (const RandomLevel& entry : Levels()) missions.push_back(&entry.MissionInfo());
    for (const FixedLevel& entry : _fixedLevels) missions.push_back(&entry.MissionInfo());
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
    // Both fields take the mission's own PvP amount, replacing what the base reward held. The
    // inherited MissionReward() calls this override, so it pays the same.
    reward.pvpCurrency = reward.rank = CurrentMissionInfo().MissionReward().pvpCurrency;
    return reward;
}

bool PvpLevelData::RequirementsBlockProgress() const {
    const Ref<LevelData> selected = App::SelectedLevel();
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    // Before a level is chosen, or for a profile without a weapon, there is no recommendation to miss.
    return selected && weapon && selected->HasRecommendedWeaponCategory(weapon->WeaponCategory());
}

void DetachedLevelData::Describe(Fields& fields) {
    RepetitionLevelData::Describe(fields);
    // This value is the whole cost: the mission's bias is not added, and the inherited
    // SetEnergyCost() ignores its argument.
    fields("energyCost", _energyCost);
}

}  // namespace karvex::campaign
