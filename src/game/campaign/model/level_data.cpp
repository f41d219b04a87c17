/*
 * Carries a level through its runs and keeps the counters. `Start` counts the attempt and freezes
 * the reward; `Win` or `Fail` then reports the outcome, updates the counters and raises the
 * signals. The city, scenery and event are asked of provider functions at each call, while texts,
 * rewards and weapon rules come from the level's missions.
 */
#include "game/campaign/model/level_data.h"

#include <algorithm>
#include <utility>

#include "base/fields.h"
#include "engine/content/content_check.h"
#include "framework/core/services/service_locator.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/model/missions_config.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/hit_list_service.h"
#include "game/economy/rewards_data.h"
#include "game/level/scene/scenery_data.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::campaign {

using localization::Localization;

void MissionInfo::Describe(Fields& fields) {
    fields("_overrideAlways", _overrideAlways);
    fields("_overrideIsUpgraded", _overrideIsUpgraded);
    fields.Required("_sceneName", _sceneName);
    fields("_weaponOverrideId", _weaponOverrideId);
    fields("_sceneryDetached", _sceneryDetached);
    fields.Required("_missionCode", _missionCode);
    fields("_missionReward", _missionReward);
    fields("_weaponRequirements", _weaponRequirements);
    fields("_energyCostBias", _energyCostBias);
    fields("_allowedWeaponCategories", _allowedWeaponCategories);
    fields("_sceneryShared", _sceneryShared);
}

Ref<weapons::WeaponData> MissionInfo::WeaponOverride() const {
    if (_weaponOverrideId.empty()) return nullptr;
    return App::User().Inventory().FindUniqueId(_weaponOverrideId).As<weapons::WeaponData>();
}

void LevelData::AutomatorLevelSettings::Describe(Fields& fields) {
    fields("delay", delay);
    fields("timeout", timeout);
    fields("focusedCollider", focusedCollider);
    fields("hittablesNamesProhibitedToShoot", hittablesNamesProhibitedToShoot);
}

void LevelData::Describe(Fields& fields) {
    fields.Required("_uniqueId", _uniqueId);
    fields("automatorSettings", _automatorSettings);
}

void LevelData::CheckContent(ContentReport& report) {
    for (const MissionInfo* mission : GetMissionInfos()) {
        // Only the base keys are required: `StoryTextOf` falls back to them when a text has no
        // `New` variant.
        report.RequireText(mission->MissionCode() + "Title");
        report.RequireText(mission->MissionCode() + "BriefFull");
    }
}

Ref<challenges::TimeLimitedEventData> LevelData::TimeLimitedEvent() const {
    return TimeLimitedEventProvider ? TimeLimitedEventProvider(*this) : nullptr;
}

std::string LevelData::ScenerySceneName() const {
    const Ref<level::SceneryData> scenery = Scenery();
    return scenery ? scenery->SceneName() : "";
}

std::int64_t LevelData::RecentTotalSoftCurrencyReward() const {
    const std::int64_t perHeadshot = App::User().HeadshotReward().Reward().softCurrency;
    // With 3 headshots at 5 each and a frozen reward of 100 this gives 3 * 5 + 100 = 115. Before
    // the first start nothing is frozen, and the present mission reward is used.
    return _recentHeadshots * perHeadshot + (_recentReward ? *_recentReward : MissionReward()).softCurrency;
}

void LevelData::SetIsCurrent(bool isCurrent) {
    // Only the change from current to not current ends the streak of fails; setting the same value
    // again keeps it.
    if (std::exchange(_isCurrent, isCurrent) && !isCurrent) ResetRecentFails();
}

std::string LevelData::Title() const {
    return StoryText("Title");
}

std::string LevelData::BriefMenus() const {
    return StoryText("BriefFull");
}

std::string LevelData::TitleOf(const MissionInfo& mission) {
    return StoryTextOf(mission.MissionCode(), "Title");
}

std::string LevelData::StoryText(std::string_view suffix) const {
    return StoryTextOf(MissionCode(), suffix);
}

std::string LevelData::StoryTextOf(const std::string& missionCode, std::string_view suffix) {
    const std::string key = missionCode + std::string(suffix);
    // For code `M1` and suffix `Title` the key is `M1Title`, or `M1TitleNew` when the new
    // storyline is on and that text exists.
    return Localization::Get(MissionsConfig::Get().NewStoryline && Localization::Exists(key + "New") ? key + "New"
                                                                                                     : key);
}

economy::RewardInfo LevelData::RewardOfCurrentMission(int defaultXP) const {
    const economy::RewardInfo authored = CurrentMissionInfo().MissionReward();
    return {.softCurrency = authored.softCurrency,
            .hardCurrency = authored.hardCurrency,
            .energy = authored.energy,
            .xp = authored.xp != 0 ? authored.xp : defaultXP};
}

bool LevelData::HasWeaponOverride() const {
    // An override id on the mission is not enough: the player's inventory must yield a weapon for
    // it.
    return CurrentMissionInfo().WeaponOverride() != nullptr;
}

bool LevelData::HasRecommendedWeaponCategory(weapons::Category category) const {
    const auto& allowed = AllowedWeaponCategories();
    // True for a category that the mission does not allow. If only A is allowed, B gives true and
    // A false; an empty list gives false for both.
    return !allowed.empty() && std::ranges::find(allowed, category) == allowed.end();
}

bool LevelData::IsSecondary() const {
    const Ref<RegionData> region = Region();
    return region && (region->RepetitionLevels().IndexOf(this) == 1 || region->DailyLevels().Contains(this));
}

void LevelData::Start() {
    SetNumberOfStarts(NumberOfStarts() + 1);
    _recentHeadshots = 0;
    // Kept from the start, because a win can move the level on to another mission with another
    // reward.
    _recentReward = MissionReward();
    if (const Ref<RegionData> region = Region()) region->OnLevelPlayed(*this);
}

void LevelData::Win() {
    WillWin();
    if (!IsSequential()) {
        // Read before the flag is set, or `Completed` would never be raised.
        const bool wasCompleted = IsCompleted();
        SetIsCompleted(true);
        SetNumberOfAttemptsUntilVictory(NumberOfStarts());
        if (!wasCompleted) Completed();
    }
    // Reported before the count goes up, so the hit list is handed the level with the win count it
    // was played at; listeners of `Won` find the new count.
    ReportMissionCompletion(true);
    SetNumberOfWins(NumberOfWins() + 1);
    ResetRecentFails();
    Won();
}

void LevelData::Fail() {
    ReportMissionCompletion(false);
    // Both counts go up before `Failed` is raised, so its listeners find this fail included. The
    // recent count is kept outside the save record.
    SetNumberOfRecentFails(NumberOfRecentFails() + 1);
    SetNumberOfFails(NumberOfFails() + 1);
    Failed();
}

void LevelData::ReportMissionCompletion(bool completedSuccessfully) {
    if (const auto hitList = core::ServiceLocator::GetService<challenges::IHitListService>()) {
        hitList->ReportMissionResult(*this, completedSuccessfully);
    }
}

void LevelData::Clear() {
    // A fresh record rather than none: a run that reaches a cleared level counts into a record that is never saved,
    // instead of failing.
    _saveInfo = std::make_shared<LevelSaveInfo>();
    _numberOfRecentFails = 0;
    _recentHeadshots = 0;
    // Without the providers `Region()` answers null and `Number()` -1, so a later `Start` no
    // longer notifies the city.
    RegionProvider = nullptr;
    NumberProvider = nullptr;
    Completed.Clear();
    Won.Clear();
    Failed.Clear();
}

}  // namespace karvex::campaign
