/*
 * Gathers names into one ordered set, partly from fixed names and partly by walking the shipped
 * regions, weapons, gear lists, tournament weeks, time limited events and achievements. The
 * helpers write into the set that the caller passes by reference, so a name shared by several
 * sources is kept once and the order of the steps does not change the result. Gear, weeks, events
 * and badges that lack what their name needs are passed over.
 */
#include "game/bundles/required_bundles.h"

#include "engine/content/resources.h"
#include "game/achievements/dataaccess/achievement_information.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/level/scene/scenery_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::bundles {

namespace {

// Names already in the set are left alone: adding {a, b} to {b, c} gives {a, b, c}.
void Add(std::set<std::string>& names, const BundleNames::Names& more) {
    names.insert(more.begin(), more.end());
}

void AddRegion(std::set<std::string>& names, const campaign::RegionData& region) {
    Add(names, Bundles::GetRegionBundlesNames(region, nullptr));
    names.insert(BundleNames::ImageLockedTexture(region.ImageLockedName()));
    for (const auto& level : region.SecondaryLevels())
        Add(names, BundleNames::SharedScenes(*level, region.SceneName()));
    for (const auto& level : region.DetachedLevelsData()) names.insert(BundleNames::DetachedScenes(level->SceneName()));
}

// Takes both values of the variant flag and both kinds of texture. DownloadableTexture picks the
// plain or the standardized texture by a flag on the view, so the weapon alone cannot tell which
// one will be wanted.
void AddWeapon(std::set<std::string>& names, const std::string& weapon) {
    Add(names, {BundleNames::Weapon(weapon), BundleNames::WeaponVariant(weapon, true),
                BundleNames::WeaponVariant(weapon, false), BundleNames::WeaponTexture(weapon),
                BundleNames::WeaponStandardizedTexture(weapon)});
}

}  // namespace

std::set<std::string> RequiredBundleNames() {
    std::set<std::string> names{BundleNames::Leagues,           BundleNames::Mods,
                                BundleNames::PatternsAndDecals, BundleNames::PvpScenes,
                                BundleNames::PvpSounds,         BundleNames::ScenerySharedScenes,
                                BundleNames::SpecialBullets,    std::string(gear::GearManager::SharedBundleName),
                                BundleNames::ShardsPictures,    BundleNames::TicketsPictures};
    Add(names, BundleNames::HomeScreen());
    Add(names, BundleNames::HitList());
    Add(names, BundleNames::LiveEvents());
    for (const auto& region : Resources::LoadAll<campaign::RegionData>("RegionsData")) AddRegion(names, *region);
    for (const auto& weapon : Resources::LoadAll<weapons::WeaponData>("weapons")) AddWeapon(names, weapon->Name());
    for (const auto& list : Resources::LoadAll<gear::GearListData>("gear")) {
        for (const auto& gear : list->AllGears()) {
            // Without the second check, gear that has no bundle name would put an empty name in
            // the set.
            if (gear && !gear->GearBundleName().empty()) names.insert(gear->GearBundleName());
        }
    }
    for (const auto& week : Resources::LoadAll<challenges::TournamentWeekData>("tournament")) {
        if (week->Scenery()) names.insert(BundleNames::TournamentScenes(week->Scenery()->SceneName()));
    }
    for (const auto& event : Resources::LoadAll<challenges::TimeLimitedEventData>("timelimited")) {
        // Of three events with 2, 0 and 1 subevents, the first and the third add two names each
        // and the second adds none.
        if (event->Subevents().empty()) continue;
        names.insert(BundleNames::TimeLimitedScenes(event->Name()));
        names.insert(BundleNames::TimeLimitedPictures(event->Name()));
    }
    if (const auto information = Resources::Load<achievements::AchievementInformationRepository>("Achievements")) {
        for (const achievements::AchievementData& achievement : information->achievements) {
            if (!achievement.badgeHighDefName.empty())
                names.insert(BundleNames::AchievementBadge(achievement.badgeHighDefName));
        }
    }
    return names;
}

}  // namespace karvex::bundles
