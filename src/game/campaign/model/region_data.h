#pragma once

#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "game/bundles/bundle_downloader.h"
#include "game/campaign/model/level_list.h"

namespace karvex {
class SceneObject;
class Texture;
}  // namespace karvex
namespace karvex::bundles {
class FeatureBundleTelemetry;
}

namespace karvex::campaign {

class DailyMissionData;
class DetachedLevelData;
class NormalLevelData;
class SpecialLevelData;

/// One city of the campaign: its missions by kind, what is selected among them, and its downloadable content.
class RegionData : public Asset, public bundles::IBundleDownloader, public bundles::IBackgroundDownloadScheduler {
public:
    using LevelList = campaign::LevelList;
    using LevelSignal = Signal<LevelType, LevelData&>;

    Signal<> Unlocked;
    LevelSignal LevelCompleted;
    LevelSignal LevelWillWin;
    LevelSignal LevelWon;
    LevelSignal LevelFailed;
    /// The kind of the list, the previous level, the current one.
    Signal<std::optional<LevelType>, Ref<LevelData>, Ref<LevelData>> SelectedLevelChanged;
    /// Previous, current.
    Signal<std::optional<LevelType>, std::optional<LevelType>> SelectedLevelTypeChanged;

    std::function<int(const RegionData&)> NumberProvider;

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;
    /// The city's disable hook: the engine's assets are never enabled or disabled, only loaded and unloaded, so the
    /// city clears itself as it unloads. Nothing is needed when it loads.
    void OnUnloaded() override { Clear(); }

    // The profile calls these in this order, with NumberProvider set after the first.
    RegionData& Setup();
    RegionSaveStruct ToSaveStruct() const;
    void SetSaveInfo(std::shared_ptr<RegionSaveInfo> saveInfo);
    void SetupAfterLoad();
    /// Back to the state before `Setup`.
    void Clear();

    const std::string& UniqueId() const { return _uniqueId; }
    std::string Title() const;
    const Ref<level::SceneryData>& Scenery() const { return _scenery; }
    std::string SceneName() const;
    /// -1 until the region list numbers the city, as a level without an owner answers.
    int Number() const { return NumberProvider ? NumberProvider(*this) : -1; }
    int Tier() const { return Number() + 1; }

    using LevelMap = OrderedMap<LevelType, std::unique_ptr<LevelList>>;

    /// The lists by kind, in the order primary, spec ops, repetition, daily, detached; empty before `Setup`.
    const LevelMap& Levels() const { return _levels; }
    /// The city walks as its lists, in the order above.
    auto begin() const { return std::views::values(_levels).begin(); }
    auto end() const { return std::views::values(_levels).end(); }
    LevelList& operator[](LevelType type) const;
    LevelList& NormalLevels() const { return (*this)[LevelType::Normal]; }
    LevelList& SpecialLevels() const { return (*this)[LevelType::Special]; }
    LevelList& RepetitionLevels() const { return (*this)[LevelType::Repetition]; }
    LevelList& DailyLevels() const { return (*this)[LevelType::Daily]; }
    /// The list that holds the level, or null.
    LevelList* operator[](const LevelData& level) const;
    bool Contains(const LevelList& list) const { return &list.Region() == this; }
    std::vector<Ref<LevelData>> AllLevels() const;
    /// The repetition levels, then the daily ones.
    std::vector<Ref<LevelData>> SecondaryLevels() const;
    /// The two kinds of secondary level as authored, for walks that take the daily levels first.
    const std::vector<Ref<DailyMissionData>>& DailyLevelsData() const { return _dailyLevelsData; }
    const std::vector<Ref<LevelData>>& RepetitionLevelsData() const { return _repetitionLevelsData; }
    /// As authored, with their own class: the bundles and the shooting range read their scenes from them.
    const std::vector<Ref<DetachedLevelData>>& DetachedLevelsData() const { return _detachedLevelsData; }
    Ref<LevelData> MainRepetitionLevelData() const;
    Ref<LevelData> FindUniqueIdLevel(std::string_view uniqueId) const;

    std::optional<LevelType> SelectedLevelType() const { return _selectedLevelType; }
    void SetSelectedLevelType(std::optional<LevelType> type);
    LevelList* SelectedLevelList() const;
    void SetSelectedLevelList(const LevelList& list);
    Ref<LevelData> SelectedLevel() const;
    void SetSelectedLevel(const Ref<LevelData>& level);
    int SelectedRepetitionIndex() const;
    void SetSelectedRepetitionIndex(int index);
    /// The mission to offer when nothing else is remembered.
    Ref<LevelData> GetRegionDefaultLevel() const;

    /// A city without spec ops is empty: it only closes the map.
    bool IsEmpty() const;
    bool IsValid() const { return !IsEmpty(); }
    bool IsUnlocked() const;
    void Unlock();
    float PrimaryMissionsCompletionRate() const { return NormalLevels().CompletionRate(); }
    float SpecOpsCompletionRate() const { return SpecialLevels().CompletionRate(); }
    float RegionCompletionRate() const;
    RegionSaveInfo& SaveInfo() const { return *_saveInfo; }
    // The saved flags as they stand, before the rules that read them (the first city, a lapsed request).
    bool SaveIsUnlocked() const { return _saveInfo->IsUnlocked; }
    void SetSaveIsUnlocked(bool unlocked) { _saveInfo->IsUnlocked = unlocked; }
    bool SaveInfoIsRequested() const { return _saveInfo->IsRequested; }
    void SetSaveInfoIsRequested(bool requested) { _saveInfo->IsRequested = requested; }
    DateTime SaveInfoLastTimePlayed() const { return _saveInfo->LastTimePlayed; }
    void SetSaveInfoLastTimePlayed(DateTime time) { _saveInfo->LastTimePlayed = time; }
    DateTime LastTimePlayed() const { return SaveInfoLastTimePlayed(); }
    void OnLevelPlayed(const LevelData& level);

    // Content.
    bool IsReady() const override;
    bool IsReadyLevel(const LevelData* level) const;
    bool IsCached() const override;
    bool IsSceneryCached() const;
    bundles::BundlesDownloadState DownloadState() const override;
    std::int64_t GetAvailableSize() const override;
    void UserCache() override;
    void Cache() override;
    void Uncache();
    bool Request() override { return Request(nullptr); }
    bool Request(const LevelData* level);
    void RequestPictures();
    bool IncludedInBuild() const { return _includeInBuild; }
    /// A request lapses after three days without play.
    bool IsRequested() const;
    void SetIsRequested(bool requested);
    bool ShouldKeepCached() const;
    bundles::IBundleDownloader& Downloader() override { return *this; }
    bool ShouldScheduleDownload() const override;
    int Priority() const override;

    // Pictures; empty while their content is not there.
    Ref<Texture> BackgroundPicture() const;
    bool HasCustomHomePicture() const { return !_homePictureName.empty(); }
    Ref<Texture> HomePicture() const;
    Ref<Texture> ForceLoadHomePicture() const;
    Ref<Texture> MainMenuSprite() const;
    Ref<Texture> ImageLocked() const;
    const std::string& ImageLockedName() const { return _imageLockedName; }
    Ref<SceneObject> MapPinsTemplate() const;

private:
    void AddList(LevelType type, LevelList::Levels levels);
    std::optional<LevelType> InitialLevelType() const;

    std::string _title;
    Ref<level::SceneryData> _scenery;
    std::string _uniqueId;
    std::vector<Ref<NormalLevelData>> _normalLevelsData;
    std::vector<Ref<SpecialLevelData>> _specialLevelsData;
    std::vector<Ref<LevelData>> _repetitionLevelsData;
    std::vector<Ref<DailyMissionData>> _dailyLevelsData;
    std::vector<Ref<DetachedLevelData>> _detachedLevelsData;
    // What the missions' rewards were worked out from; the game does not read them.
    std::int64_t _basePrimaryReward = 0;
    double _incrementalPrimaryReward = 0;
    std::int64_t _baseSpecOpsReward = 0;
    double _incrementalSpecOpsReward = 0;
    std::string _backgroundPictureName;
    std::string _homePictureName;
    std::string _imageLockedName;
    std::string _mainMenuSpriteName;

    LevelMap _levels;
    std::optional<LevelType> _selectedLevelType;
    std::shared_ptr<bundles::FeatureBundleTelemetry> _karvexTelemetry;
    std::shared_ptr<RegionSaveInfo> _saveInfo = std::make_shared<RegionSaveInfo>();
    bool _includeInBuild = false;
};

}  // namespace karvex::campaign
