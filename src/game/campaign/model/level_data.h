#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/content/asset.h"
#include "game/bundles/bundle_downloader.h"
#include "game/campaign/model/level_type.h"
#include "game/campaign/model/save_records.h"
#include "game/economy/reward_info.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::bundles {
class IBundle;
}
namespace karvex::challenges {
class TimeLimitedEventData;
}
namespace karvex::level {
class SceneryData;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::campaign {

class RegionData;

/// One mission as its designer describes it. A level has one, or several to choose from. `LevelData::MissionInfo` names
/// it; it is declared at namespace level because the entries of the repetition and daily levels read it through a
/// member function called `MissionInfo()`, which would hide a type nested under that name.
/// Its fields are the authored data, read through its properties; only the two weapon-override switches can be set.
class MissionInfo {
public:
    virtual ~MissionInfo() = default;
    void Describe(Fields& fields);

    /// Without this, the override is used only when the player has selected no weapon.
    bool OverrideAlways() const { return _overrideAlways; }
    void SetOverrideAlways(bool always) { _overrideAlways = always; }
    /// An override that the player does not own comes with its upgrades.
    bool OverrideIsUpgraded() const { return _overrideIsUpgraded; }
    void SetOverrideIsUpgraded(bool upgraded) { _overrideIsUpgraded = upgraded; }
    virtual const std::string& SceneName() const { return _sceneName; }
    /// Played in its own scene, rather than in the city's scenery.
    bool SceneryDetached() const { return _sceneryDetached; }
    /// A detached scene that is part of the shared scenery content.
    bool SceneryShared() const { return _sceneryShared; }
    /// The prefix of its text keys, and its name in analytics.
    const std::string& MissionCode() const { return _missionCode; }
    // The raw forms always answer the stored field; the others are what a kind of mission could read differently.
    const economy::RewardInfo& RawMissionReward() const { return _missionReward; }
    virtual economy::RewardInfo MissionReward() const { return _missionReward; }
    const weapons::Params& RawWeaponRequirements() const { return _weaponRequirements; }
    const weapons::Params& WeaponRequirements() const { return _weaponRequirements; }
    /// Empty allows any.
    virtual const std::vector<weapons::Category>& AllowedWeaponCategories() const { return _allowedWeaponCategories; }
    int EnergyCostBias() const { return _energyCostBias; }
    /// The inventory's weapon that the mission imposes, if any.
    Ref<weapons::WeaponData> WeaponOverride() const;

private:
    bool _overrideAlways = false;
    bool _overrideIsUpgraded = false;
    std::string _sceneName;
    std::string _weaponOverrideId;
    bool _sceneryDetached = false;
    std::string _missionCode;
    economy::RewardInfo _missionReward;
    weapons::Params _weaponRequirements;
    int _energyCostBias = 0;
    std::vector<weapons::Category> _allowedWeaponCategories;
    bool _sceneryShared = true;
};

/// An entry of the campaign or of an event: what it pays and asks, and how often it was started, won and failed.
/// Its owner gives it its kind, its place and its counters.
class LevelData : public Asset, public bundles::IBundleDownloader {
public:
    using Type = campaign::LevelType;
    using MissionInfo = campaign::MissionInfo;

    /// For automated play.
    struct AutomatorLevelSettings {
        KARVEX_ENUM(FocusedCollider, Body, Head);

        void Describe(Fields& fields);

        float delay = 0;
        float timeout = 60;
        FocusedCollider focusedCollider = FocusedCollider::Head;
        std::vector<std::string> hittablesNamesProhibitedToShoot = {"Bombs1"};
    };

    /// A win raises `WillWin`, then `Completed` the first time only, then `Won`.
    Signal<> Completed;
    Signal<> WillWin;
    Signal<> Won;
    Signal<> Failed;

    std::function<Ref<RegionData>(const LevelData&)> RegionProvider;
    std::function<Ref<level::SceneryData>(const LevelData&)> SceneryProvider;
    std::function<Ref<challenges::TimeLimitedEventData>(const LevelData&)> TimeLimitedEventProvider;
    std::function<int(const LevelData&)> NumberProvider;

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;
    /// An enabled level starts with a record of its own, all zero, until its owner hands it the saved one.
    void OnLoaded() override { _saveInfo = std::make_shared<LevelSaveInfo>(); }
    void OnUnloaded() override { Clear(); }

    const std::string& UniqueId() const { return _uniqueId; }
    Type LevelType() const { return _levelType; }
    void SetLevelType(Type type) { _levelType = type; }
    bool IsPrimary() const { return _levelType == Type::Normal; }
    bool IsRepetition() const { return _levelType == Type::Repetition; }
    bool IsDaily() const { return _levelType == Type::Daily; }
    bool IsPvp() const { return _levelType == Type::Pvp; }
    bool IsTournament() const { return _levelType == Type::WorldTour; }
    bool IsArena() const { return _levelType == Type::Arena; }
    bool IsTimeEvent() const { return _levelType == Type::TimeEvent; }
    bool IsDetached() const { return _levelType == Type::Detached; }
    bool IsProgressLevel() const { return IsPrimary() || _levelType == Type::Special; }
    bool BelongsToRegion() const { return IsProgressLevel() || IsRepetition() || IsDaily(); }
    /// It moves on to another mission with each win, and is never completed.
    bool IsSequential() const { return IsRepetition() || IsDaily() || IsTournament() || IsTimeEvent(); }

    Ref<RegionData> Region() const { return RegionProvider ? RegionProvider(*this) : nullptr; }
    Ref<level::SceneryData> Scenery() const { return SceneryProvider ? SceneryProvider(*this) : nullptr; }
    Ref<challenges::TimeLimitedEventData> TimeLimitedEvent() const;
    /// Its index in its owner's list; -1 without an owner.
    int Number() const { return NumberProvider ? NumberProvider(*this) : -1; }
    std::string ScenerySceneName() const;
    const AutomatorLevelSettings& AutomatorSettings() const { return _automatorSettings; }

    // Counters. Until an owner hands it a record, the level keeps one that is never saved.
    LevelSaveInfo& SaveInfo() const { return *_saveInfo; }
    void SetSaveInfo(std::shared_ptr<LevelSaveInfo> saveInfo) { _saveInfo = std::move(saveInfo); }
    bool IsCompleted() const { return _saveInfo->IsCompleted; }
    void SetIsCompleted(bool completed) { _saveInfo->IsCompleted = completed; }
    int NumberOfStarts() const { return _saveInfo->NumberOfStarts; }
    void SetNumberOfStarts(int starts) { _saveInfo->NumberOfStarts = starts; }
    int NumberOfWins() const { return _saveInfo->NumberOfWins; }
    void SetNumberOfWins(int wins) { _saveInfo->NumberOfWins = wins; }
    int NumberOfFails() const { return _saveInfo->NumberOfFails; }
    void SetNumberOfFails(int fails) { _saveInfo->NumberOfFails = fails; }
    void SetNumberOfAttemptsUntilVictory(int attempts) { _saveInfo->NumberOfAttemptsUntilVictory = attempts; }
    /// Fails in a row, while the player keeps replaying this level.
    int NumberOfRecentFails() const { return _numberOfRecentFails; }
    void SetNumberOfRecentFails(int fails) { _numberOfRecentFails = fails; }
    void ResetRecentFails() { _numberOfRecentFails = 0; }
    int RecentHeadshots() const { return _recentHeadshots; }
    void SetRecentHeadshots(int headshots) { _recentHeadshots = headshots; }
    /// The reward as it was when the run started.
    const std::optional<economy::RewardInfo>& RecentReward() const { return _recentReward; }
    void SetRecentReward(const economy::RewardInfo& reward) { _recentReward = reward; }
    bool IsCurrent() const { return _isCurrent; }
    void SetIsCurrent(bool isCurrent);

    // The operations that each kind of level answers, in the order of their slots.
    virtual std::string MapTitle() const = 0;
    virtual bool IsSkipable() const { return false; }
    virtual void Start();
    virtual void Win();
    virtual void Fail();
    virtual std::string Title() const;
    virtual std::string BriefMenus() const;
    /// The mission that a start would play, or that is being played.
    virtual MissionInfo& CurrentMissionInfo() const = 0;
    virtual const std::string& SceneName() const = 0;
    virtual bool SceneryDetached() const = 0;
    virtual const std::string& MissionCode() const = 0;
    virtual economy::RewardInfo MissionReward() const = 0;
    virtual economy::RewardInfo BaseMissionReward() const = 0;
    virtual const weapons::Params& WeaponRequirements() const = 0;
    virtual const std::vector<weapons::Category>& AllowedWeaponCategories() const = 0;
    /// Whether a weapon that falls short keeps the mission from starting.
    virtual bool RequirementsBlockProgress() const = 0;
    virtual int EnergyCost() const = 0;
    virtual void SetEnergyCost(int cost) = 0;
    virtual std::int64_t RecentTotalSoftCurrencyReward() const;
    /// Every mission that it may play. Gathered into a list rather than yielded lazily: a virtual function must name
    /// the type it returns, and C++20 has no type-erased lazy sequence to name (its generator came with C++23).
    virtual std::vector<const MissionInfo*> GetMissionInfos() const = 0;

    /// The title of one of the level's missions.
    static std::string TitleOf(const MissionInfo& mission);

    // Weapons.
    bool HasWeaponOverride() const;
    bool IsWeaponEnough(const weapons::Params& params) const { return params.IsBetterThan(WeaponRequirements()); }
    /// True when the weapon falls short in some respect, which callers show as a hint to upgrade it for this level.
    bool HasRecommendedWeaponParams(const weapons::Params& params) const { return !IsWeaponEnough(params); }
    bool HasRecommendedWeaponCategory(weapons::Category category) const;

    // Content beyond its city's. As a downloader a level only tells whether that content is on the device and how much
    // of it is left to fetch: it is downloaded through the city or the bundle manager, and the operations that would
    // fetch or load it fail with `NotSupportedError`.
    std::vector<bundles::IBundle*> GetBundles() const;
    bundles::IBundleDownloader& AsBundleDownloader() { return *this; }
    bool IsReady() const override;
    bool IsCached() const override;
    bundles::BundlesDownloadState DownloadState() const override;
    void UserCache() override;
    void Cache() override;
    bool Request() override;
    std::int64_t GetAvailableSize() const override;
    /// Its city's second repetition level, or one of its daily missions; false for a level outside a city, which
    /// would otherwise have no list to be looked up in.
    bool IsSecondary() const;
    bool IncludeInSharedBundles() const { return SceneryDetached(); }

    /// Tells the hit list, when there is one, how the mission ended.
    void ReportMissionCompletion(bool completedSuccessfully);
    /// Forgets its owner, counters and listeners. Virtual so that the daily mission also forgets its own record.
    virtual void Clear();

protected:
    /// A new reward with the soft and hard currency, energy and experience of the current mission's reward, no PvP
    /// currency and no rank; an authored experience of 0 becomes `defaultXP`.
    economy::RewardInfo RewardOfCurrentMission(int defaultXP) const;

private:
    std::string StoryText(std::string_view suffix) const;
    static std::string StoryTextOf(const std::string& missionCode, std::string_view suffix);

    std::string _uniqueId;
    std::shared_ptr<LevelSaveInfo> _saveInfo = std::make_shared<LevelSaveInfo>();
    int _numberOfRecentFails = 0;
    int _recentHeadshots = 0;
    std::optional<economy::RewardInfo> _recentReward;
    bool _isCurrent = false;
    AutomatorLevelSettings _automatorSettings;
    Type _levelType = Type::Normal;
};

}  // namespace karvex::campaign
