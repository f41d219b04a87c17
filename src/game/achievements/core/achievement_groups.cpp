/*
 * Builds lists of achievement types by hand, one full list and smaller ones by kind of play. The
 * full list is written out on its own rather than joined from the groups, so a new type must be
 * added there as well as to its group. PerfectAttendance, KingOfTheKill and MasterDeziveMarksman
 * stand in the full list only.
 */
#include "game/achievements/core/achievement_groups.h"

namespace karvex::achievements {

using enum AchievementType;

std::vector<AchievementType> AchievementGroups::AllAchievements() {
    return {Rookie,
            WorldSaver,
            ApprenticeCollector,
            MasterCollector,
            WeaponsMaster,
            HeadShooter,
            PerfectAttendance,
            StrikingOut,
            Specialist,
            BlackOps,
            Duelist,
            Conqueror,
            MasterConqueror,
            KingOfTheKill,
            Killer,
            MasterSerialKiller,
            MasterOfTheArena,
            MasterOfZivazAru,
            MasterDeziveMarksman};
}

std::vector<AchievementType> AchievementGroups::PurchaseAchievements() {
    return {ApprenticeCollector, MasterCollector, WeaponsMaster};
}

// The single player and PvP lists both append these, so a type added here reaches both.
std::vector<AchievementType> AchievementGroups::GeneralGamePlayAchievements() {
    return {HeadShooter, StrikingOut};
}

std::vector<AchievementType> AchievementGroups::SinglePlayerAchievements() {
    std::vector<AchievementType> types{Rookie, WorldSaver};
    for (const AchievementType type : GeneralGamePlayAchievements()) types.push_back(type);
    return types;
}

std::vector<AchievementType> AchievementGroups::ZivazAruAchievements() {
    return {MasterOfZivazAru, BlackOps, Specialist};
}

std::vector<AchievementType> AchievementGroups::PvPAchievements() {
    std::vector<AchievementType> types{Duelist, Conqueror,          MasterConqueror,
                                       Killer,  MasterSerialKiller, MasterOfTheArena};
    // Six types of its own and the two shared ones make eight.
    for (const AchievementType type : GeneralGamePlayAchievements()) types.push_back(type);
    return types;
}

}  // namespace karvex::achievements
