/*
 * Turns what happens in the player's profile into progress reports for the platform's game
 * services. Signals of the profile, its inventory and its regions lead to handlers that work out a
 * percentage or look through the profile again, while kills come in by a direct call. Each path
 * ends in RegisterAchievement, which drops a report without an entry, without a sign-in, or while
 * one of the same type is unanswered. Refresh repeats the level and weapon checks from the
 * profile's present state, so these can be made up for later; headshots and multi-kills are
 * reported only as they happen.
 */
#include "game/profilehub/social/achievement_manager.h"

#include <algorithm>

#include "base/guard.h"
#include "engine/content/resources.h"
#include "engine/sdk/sdk.h"
#include "engine/sdk/social.h"
#include "framework/core/app/runtime_info.h"
#include "framework/platform/social/social_interactor.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profilehub {

KARVEX_ASSET(Achievements);

void Achievements::Achievement::Describe(Fields& fields) {
    fields("_IdGameCenter", _IdGameCenter);
    fields("_IdKoreaGameCenter", _IdKoreaGameCenter);
    fields("_IdGooglePlay", _IdGooglePlay);
    fields("_achievementType", _achievementType);
}

// Android is tested first, so the Korean id matters only on the other platforms.
const std::string& Achievements::Achievement::AchievementId() const {
    if (core::RuntimeInfo::IsAndroid()) return _IdGooglePlay;
    if (core::RuntimeInfo::IsKorea()) return _IdKoreaGameCenter;
    return _IdGameCenter;
}

void Achievements::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("achievements", achievements);
}

KARVEX_COMPONENT(AchievementManager);

void AchievementManager::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("achievements", _achievements);
    fields("_firstWeapon", _firstWeapon);
}

void AchievementManager::OnStart() {
    profile::Profile& user = App::User();
    user.HeadShotScored.Subscribe(this, &AchievementManager::OnHeadShotScored);
    // The arguments are dropped because CheckWeapons goes through the whole inventory anyway:
    // owning all weapons can't be told from one changed item.
    user.Inventory().ItemAmountChanged.Subscribe(this, [this](core::ItemData&, int, int) { CheckWeapons(); });
    user.Inventory().ItemUpgradeChanged.Subscribe(this, &AchievementManager::OnItemUpgradeChanged);
    user.Regions().RegionLevelCompleted.Subscribe(
        this, [this](campaign::RegionData&, campaign::LevelType, campaign::LevelData&) { CheckLevels(); });
}

void AchievementManager::OnDestroy() {
    // Only while the application and its player profile are still there to be left.
    if (!App::IsValid() || !app::Holdings::Find<profile::Profile>()) return;
    // One line for each subscription of OnStart; a signal added there needs its line here.
    App::User().HeadShotScored.UnsubscribeAll(this);
    App::User().Inventory().ItemAmountChanged.UnsubscribeAll(this);
    App::User().Inventory().ItemUpgradeChanged.UnsubscribeAll(this);
    App::User().Regions().RegionLevelCompleted.UnsubscribeAll(this);
}

void AchievementManager::Refresh() {
    CheckLevels();
    CheckWeapons();
}

void AchievementManager::OnHeadShotScored(int count) {
    // Single precision and cut towards zero, past 100 too.
    RegisterAchievement(Achievements::AchievementType::Get20headshots, static_cast<int>(count / 20.F * 100));
    // The float divisor matters: 25 headshots give 125, 50 and 25 in these three reports, while
    // whole-number division would make the last two 0.
    RegisterAchievement(Achievements::AchievementType::Get50headshots, static_cast<int>(count / 50.F * 100));
    RegisterAchievement(Achievements::AchievementType::Get100headshots, static_cast<int>(count / 100.F * 100));
}

// The two cases exclude each other: 2 kills report the double kill, 3 or more only the triple, and
// 0 or 1 nothing.
void AchievementManager::RegisterKills(int killcount) {
    if (killcount == 2) RegisterAchievement(Achievements::AchievementType::GetDoubleKill, 100);
    if (killcount > 2) RegisterAchievement(Achievements::AchievementType::GetTripleKill, 100);
}

void AchievementManager::CheckLevels() {
    for (const Ref<campaign::RegionData>& region : App::User().Regions()) {
        if (region->IsEmpty()) continue;
        const int number = region->Number();
        // Only regions 0 to 2 have an achievement. Number 3 would run past CompleteCity3 into
        // BuySecondDezive below.
        if (number < 0 || number > 2) continue;
        const campaign::LevelList& special = region->SpecialLevels();
        // A city without special levels has no last one to complete.
        if (special.Count() == 0 || !special[special.Count() - 1].IsCompleted()) continue;
        // Relies on the three city values standing next to each other in the enum: region 1 gives
        // CompleteCity2.
        RegisterAchievement(static_cast<Achievements::AchievementType>(
                                static_cast<int>(Achievements::AchievementType::CompleteCity1) + number),
                            100);
    }
}

// The inventory lists weapons not owned as well, which is what lets a single pass tell whether any
// is still lacking.
void AchievementManager::CheckWeapons() {
    bool allOwned = true;
    for (const Ref<weapons::WeaponData>& weapon : App::User().Inventory().OfType<weapons::WeaponData>()) {
        if (weapon->Owned()) {
            switch (weapon->WeaponCategory()) {
                case weapons::Category::DeziveRifle:
                    // Compared by id, not by pointer. With no first weapon set, any owned rifle of
                    // this category counts.
                    if (!_firstWeapon || weapon->UniqueId() != _firstWeapon->UniqueId())
                        RegisterAchievement(Achievements::AchievementType::BuySecondDezive, 100);
                    break;
                case weapons::Category::AssaultRifle:
                    RegisterAchievement(Achievements::AchievementType::BuyAnAssaultRifle, 100);
                    break;
                case weapons::Category::Shotgun:
                    RegisterAchievement(Achievements::AchievementType::BuyAShotgun, 100);
                    break;
                case weapons::Category::Pistol:
                    RegisterAchievement(Achievements::AchievementType::BuyAPistol, 100);
                    break;
                // A weapon without a category reports no purchase but still takes part in the two
                // checks below.
                case weapons::Category::None: break;
            }
        } else {
            allOwned = false;
        }
        if (weapon->Upgrades().IsAllMaxedOut())
            RegisterAchievement(Achievements::AchievementType::FullUpgradeAWeapon, 100);
    }
    if (allOwned) RegisterAchievement(Achievements::AchievementType::GetAllWeapons, 100);
}

void AchievementManager::OnItemUpgradeChanged(core::ItemData& item, const std::string&, int, int) {
    // The signal covers items of every kind; the cast gives null for those that aren't weapons.
    const auto* weapon = dynamic_cast<weapons::WeaponData*>(&item);
    if (weapon && weapon->Upgrades().IsAllMaxedOut())
        RegisterAchievement(Achievements::AchievementType::FullUpgradeAWeapon, 100);
}

void AchievementManager::RegisterAchievement(Achievements::AchievementType achievementType, double percent) {
    // An application object set up without the asset has no entries to report.
    if (!_achievements) return;
    const auto entry = std::ranges::find_if(_achievements->achievements, [achievementType](const auto& achievement) {
        return achievement._achievementType == achievementType;
    });
    if (entry == _achievements->achievements.end()) return;
    // Tested before the type is marked below: a mark set while signed out would have no answer to
    // clear it and would block later reports.
    if (!App::SocialInteractor().IsAuthenticated()) return;
    // The insertion both tests and marks. It comes before the call, so that an answer given during
    // the call still finds the mark to erase. Success and failure clear it alike, which leaves the
    // type free to be reported again.
    if (!_requestedAchievements.insert(achievementType).second) return;
    sdk::Get<sdk::GameAchievements>().ReportProgress(
        entry->AchievementId(), percent,
        Guard(this, [this, achievementType](bool) { _requestedAchievements.erase(achievementType); }));
}

}  // namespace karvex::profilehub
