#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "game/campaign/model/save_records.h"

namespace karvex {
class Texture;
}
namespace karvex::bundles {
class CompositeBundleDownloader;
class IBundle;
}  // namespace karvex::bundles
namespace karvex::campaign {
class LevelData;
class RepetitionLevelData;
}  // namespace karvex::campaign
namespace karvex::level {
class SceneryData;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::challenges {

/// One stage of a time-limited event: a repetition level, completed after a number of wins, and the weapon it gives.
class TimeLimitedSubEventData {
public:
    void Describe(Fields& fields);

    Ref<campaign::RepetitionLevelData> LevelData() const { return _levelData; }
    Ref<weapons::WeaponData> PrizeWeapon() const { return _prizeWeapon; }
    DateTime ExpiresAt() const { return _dateExpiresAt; }
    void SetExpiresAt(DateTime date) { _dateExpiresAt = date; }
    /// The end as the configuration writes it, marked local.
    void ExpiresAtOverride(DateTime date);

    int Wins() const;
    /// No stage is complete without a number of wins to reach: the count is 0 until the interactor starts (or when
    /// the scene sets no missions), and taking that as complete would give the prize rifle for no win at all.
    bool IsComplete() const { return WinsToComplete > 0 && Wins() >= WinsToComplete; }
    int LastUnlockedMission() const { return Wins() + 1; }
    bool IsExpired() const;

    int WinsToComplete = 0;

private:
    Ref<campaign::RepetitionLevelData> _levelData;
    Ref<weapons::WeaponData> _prizeWeapon;
    DateTime _dateExpiresAt;
};

/// A short campaign of repeatable missions outside the cities, shipped with the game and switched on by the remote
/// configuration: consecutive stages, all played in one scenery.
class TimeLimitedEventData : public Asset {
public:
    KARVEX_ENUM(SaveTag, HasEverEntered, LevelList);

    void Describe(Fields& fields) override;
    void OnLoaded() override { _orderedSubEvents.reset(); }
    void OnUnloaded() override;

    const std::string& EventId() const { return _eventId; }
    const std::string& PinTitle() const { return _pinTitle; }
    const std::string& PinHint() const { return _pinHint; }
    Color PinTitleColor() const { return _pinTitleColor; }
    std::string LevelBrief() const;
    std::string ScreenTitle() const;
    int TierRequirement() const { return _tierRequirement; }
    const std::string& AnalyticsCode() const { return _analyticsCode; }
    Ref<level::SceneryData> Scenery() const { return _scenery; }
    Ref<weapons::WeaponData> ZivazAruWeapon() const { return _zivazAruWeapon; }
    std::vector<TimeLimitedSubEventData>& Subevents() { return _subevents; }
    const std::vector<TimeLimitedSubEventData>& Subevents() const { return _subevents; }

    /// The stages by their ends; the first that has not ended is current, else the last.
    const std::vector<TimeLimitedSubEventData*>& OrderedSubEvents();
    TimeLimitedSubEventData* CurrentSubEvent();
    Ref<campaign::RepetitionLevelData> LevelData();
    Ref<weapons::WeaponData> PrizeWeapon();
    DateTime LastExpiresAt() const;
    DateTime CurrentSubEventExpiresAt();
    /// Not begun yet, or its current stage has ended.
    bool IsExpired();
    std::vector<Ref<weapons::WeaponData>> AllWeapons() const;

    DateTime StartDate() const { return _startDate; }
    void SetStartDate(DateTime date) { _startDate = date; }
    /// Lays the stages end to end, back from the authored end day.
    void Setup();

    bool HasEverEntered = false;
    std::vector<std::shared_ptr<campaign::LevelSaveInfo>> LevelSaveInfos;

    // Content.
    std::vector<bundles::IBundle*> GetBundles() const;
    std::shared_ptr<bundles::CompositeBundleDownloader> GetDownloader() const;
    Ref<Texture> PinTexture() const { return GetBundlePicture(_pinTextureName); }
    Ref<Texture> LevelTexture() const { return GetBundlePicture(_levelTextureName); }
    Ref<Texture> StartupBannerTexture() const { return GetBundlePicture(_startupBannerTextureName); }
    bool HasBannerTexture() const { return !_startupBannerTextureName.empty(); }
    Ref<Texture> GetBundlePicture(const std::string& name) const;

    bool IsHalloween() const { return _eventId == "Halloween"; }
    bool IsChristmas() const { return _eventId == "Xmas"; }
    bool HasNotifications() const;

private:
    std::string _eventId;
    std::string _pinTitle;
    std::string _pinHint;
    Color _pinTitleColor = Color::White;
    std::string _levelBrief;
    std::string _screenTitle;
    int _tierRequirement = 1;
    Ref<level::SceneryData> _scenery;
    Ref<weapons::WeaponData> _zivazAruWeapon;
    std::vector<TimeLimitedSubEventData> _subevents;
    std::string _analyticsCode;
    std::string _pinTextureName;
    std::string _levelTextureName;
    std::string _startupBannerTextureName;
    int _daysPerWeek = 7;
    std::string _endDay;
    std::string _endMonth;

    DateTime _startDate;
    std::optional<std::vector<TimeLimitedSubEventData*>> _orderedSubEvents;
};

}  // namespace karvex::challenges
