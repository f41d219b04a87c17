/*
 * Builds the short texts by which events name a level, its mode, the player's furthest progress
 * and a weapon. A level code is the region and type followed by the number, while GetLevelDesc
 * chooses a layout by the kind of level. AddLevelDesc files the descriptors under their event
 * keys, and AddCurrentLevelDesc does so for the selected level. The level events take codes apart
 * again at the last underscore, so the number must stay the final piece and contain none.
 */
#include <fmt/core.h>

#include "base/enum.h"
#include "game/analytics/analytics.h"
#include "game/analytics/facade/game_state.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/profile/profile.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {
namespace {

/// The letter of a number in a table of letters; a number past the table is written as it is.
template <std::size_t Count>
std::string GetPrefix(int number, const std::string_view (&prefixes)[Count]) {
    // Negative numbers must be caught first, as the test below would let them through to index in
    // front of the table. The table's size is deduced, so letters can be added without a change
    // here.
    if (number < 0) return "Neg";
    if (number < static_cast<int>(Count)) return std::string(prefixes[number]);
    return std::to_string(number);
}

char TypeLetter(const campaign::LevelData& level) {
    // The letter comes from the enumerator's name, so renaming one changes the codes, and two
    // names with the same initial cannot be told apart.
    return EnumName(level.LevelType()).front();
}

/// The win count for levels that are played again and again, else the place in its list, in three digits.
std::string GetLevelNumber(const campaign::LevelData& level) {
    // Three digits are a minimum: 7 gives "007" and 1234 stays "1234".
    const bool again = level.IsRepetition() || level.IsTimeEvent() || level.IsTournament() || level.IsDaily();
    return fmt::format("{:03}", again ? level.NumberOfWins() : level.Number());
}

int RegionNumber(const campaign::LevelData& level) {
    const Ref<campaign::RegionData> region = level.Region();
    // Both callers that build a text test the region first, so -1 does not appear in a descriptor.
    return region ? region->Number() : -1;
}

std::string GetRegionAndType(const campaign::LevelData& level) {
    if (!level.Region()) return "Unlinked";
    // Repetition levels take their letter from their number instead of their type: number 1 in
    // region 3 gives "3_M".
    if (level.IsRepetition()) return fmt::format("{}_{}", RegionNumber(level), GetRepetitionPrefix(level.Number()));
    return fmt::format("{}_{}", RegionNumber(level), TypeLetter(level));
}

/// A list that the player has finished has no top level; its place counts as 0, as a missing second repetition's
/// wins do.
int TopNumber(const campaign::LevelList& list) {
    const Ref<campaign::LevelData> top = list.Top();
    return top ? top->Number() : 0;
}

int WinsOf(const campaign::LevelList& list, int index) {
    // Only the upper end is checked, so the index must not be negative. A region with a single
    // repetition level gives 0 for index 1.
    return index < list.Count() ? list[index].NumberOfWins() : 0;
}

}  // namespace

// The win counters in Preferences are named with this letter too, "PPGrindR" and "PPGrindM", so
// changing the table also changes which counters are raised.
std::string GetRepetitionPrefix(int number) {
    return GetPrefix(number, Analytics::RepetitionIndexPrefixes);
}

std::string Analytics::GetLevelCode(const campaign::LevelData& level) {
    // A level with number 12 in region 3 and a type starting with N gives "3_N_012"; without a
    // region it is "Unlinked_012".
    return fmt::format("{}_{}", GetRegionAndType(level), GetLevelNumber(level));
}

// The order of the tests matters: tournaments, time-limited events and PvP are described without a
// region, so they must be settled before a missing region is answered with "Unlinked".
std::string Analytics::GetLevelDesc(const campaign::LevelData* level) {
    if (!level) return "None";
    if (level->IsTournament()) {
        // Every tournament level is of the tournament's own kind; one that is not has no difficulty key to name.
        const auto* tournamentLevel = dynamic_cast<const challenges::TournamentRepetitionLevelData*>(level);
        // A part that is not known stays empty between its underscores, so the count of parts set
        // apart by the format does not change.
        return fmt::format("{}_{}_{}_{:03}", SceneryIndex(*level),
                           tournamentLevel ? tournamentLevel->DifficultyAnalyticsKey() : std::string(),
                           TournamentCurrentDifficultyKey(), TournamentsPlayCount());
    }
    if (level->IsTimeEvent()) {
        // The level is counted from 1 here, so number 0 is written as 1, and the play count is not
        // padded.
        return fmt::format("{}_{}_{}", TimeLimitedEventCode(*level), level->Number() + 1, TimeLimitedEventsPlayCount());
    }
    if (level->IsPvp() || level->IsArena()) return fmt::format("{}_{:03}", SceneryIndex(*level), PvpPlayCount());
    if (!level->Region()) return "Unlinked";
    if (level->IsRepetition()) {
        return fmt::format("{}_{}_{}", RegionNumber(*level), GetRepetitionPrefix(level->Number()),
                           GetLevelNumber(*level));
    }
    // A daily level has a fixed letter and its win count, where the ordinary level below has its
    // type's letter and its own number.
    if (level->IsDaily()) return fmt::format("{}_D_{}", RegionNumber(*level), GetLevelNumber(*level));
    return fmt::format("{}_{}_{:03}", RegionNumber(*level), TypeLetter(*level), level->Number());
}

std::string Analytics::GetModeDesc(const campaign::LevelData* level) {
    if (!level) return "None";
    // Tested first, so a level of a region is "S" whatever else it is.
    if (level->BelongsToRegion()) return "S";
    if (level->IsTimeEvent()) return "E";
    if (level->IsTournament()) return "T";
    if (level->IsPvp()) return "P";
    if (level->IsArena()) return "A";
    return "Unspecified";
}

// Without an application, or before any region is unlocked, there is no top to describe: the descriptor is empty,
// which the wrapper sends as "none".
std::string Analytics::TopLevelsDesc() {
    if (!App::IsValid()) return {};
    const profile::RegionList& regions = App::User().Regions();
    const Ref<campaign::RegionData> top = regions.Top();
    if (!top) return {};
    const campaign::LevelList& repetition = top->RepetitionLevels();
    // With region 4, tops 12 and 3, wins 5 and 2 and play counts 210, 7, 0 and 31 this gives
    // "4_N012S003R005M002_210-007-000-031".
    return fmt::format("{}_N{:03}S{:03}R{:03}M{:03}_{:03}-{:03}-{:03}-{:03}", top->Number(),
                       TopNumber(top->NormalLevels()), TopNumber(top->SpecialLevels()), WinsOf(repetition, 0),
                       WinsOf(repetition, 1), regions.TotalPlayCount(), TimeLimitedEventsPlayCount(),
                       TournamentsPlayCount(), PvpPlayCount());
}

std::string Analytics::GetLastSelectedLevelName() {
    const Ref<Analytics> analytics = core::Singleton<Analytics>::Instance();
    return analytics && analytics->_lastLevel ? analytics->_lastLevel->Name() : "level_selected_null";
}

std::string Analytics::GetWeaponText(const weapons::WeaponData& weapon) {
    std::string parts;
    // Part levels are joined without a separator, in the weapon's own order: levels 3, 0 and 2
    // give "302". A weapon "Rifle" at level 7 then reads "Rifle_007_302".
    for (const Ref<weapons::UpgradablePart>& part : weapon.PartsUpgrades()) parts += std::to_string(part->Level());
    return fmt::format("{}_{:03}_{}", weapon.Name(), weapon.UpgradedParams().Level(), parts);
}

std::string Analytics::SelectedWeaponText() {
    if (!App::IsValid()) return "None_00";
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    return weapon ? GetWeaponText(*weapon) : "None_00";
}

// Null without an application, so callers test the result or ask HasBestRifle before they use it.
Ref<weapons::WeaponData> Analytics::BestRifleOwned() {
    return App::IsValid() ? App::User().BestRifleOwned() : nullptr;
}

bool Analytics::HasBestRifle() {
    return BestRifleOwned() != nullptr;
}

void Analytics::AddLevelDesc(Parameters& parameters, const campaign::LevelData* level) {
    parameters["LevelDesc"] = GetLevelDesc(level);
    parameters[Constants::TOP_LEVEL_DESC_KEY] = TopLevelsDesc();
    parameters["ModeDesc"] = GetModeDesc(level);
}

void Analytics::AddCurrentLevelDesc(Parameters& parameters) {
    // With no level selected this passes null, and both the level and the mode are then described
    // as "None".
    AddLevelDesc(parameters, SelectedLevel());
}

}  // namespace karvex::analytics
