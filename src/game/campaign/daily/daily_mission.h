#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::offers {
template <class T>
class OffersSync;
using WeaponOffersSync = OffersSync<weapons::WeaponData>;
}  // namespace karvex::offers

namespace karvex::campaign {

struct DailyMissionConfig : remoteconfig::ClientConfig<DailyMissionConfig, "DailyMission"> {
    /// Daily missions open once the first city's furthest primary mission has a higher index.
    int LevelToUnlock = 7;
    /// Percent off the daily weapon, fastest tier first.
    std::vector<int> DiscountsPerTier = {50, 30, 10};

    /// The built-in values: the record as it reads without the key, and what a short discount list falls back to.
    static const DailyMissionConfig& Default();

    void Describe(Fields& fields);
};

/// How fast a daily mission was won, and the discount that earns. It and the configuration stand beside the service
/// rather than inside it so that the offer popup and the level's end can declare them without the service's header.
struct DailyMissionResult {
    /// Names the offer.
    std::string id;
    /// Whole seconds.
    float Timeleft = 0;
    /// 0 with at least `MaxTier` seconds left, 2 with at most `MinTier`, else 1.
    int Tier = 0;
    int MaxTier = 0;
    int MinTier = 0;
    std::vector<int> Discounts;

    const std::string& Id() const { return id; }
    float Discount() const { return static_cast<float>(Discounts.at(Tier)) / 100; }
};

/// Knows when the next daily mission may be played, chooses its weapon, and rates its result.
class DailyMission : public Component, public core::ISaveable {
public:
    /// The keys of the saved section, written by name.
    KARVEX_ENUM(SaveTag, CurrentDay, CurrentDailyMissionDate, LastOfferedWeapon);

    /// The remote configuration's record, or the built-in one without it.
    static const DailyMissionConfig& Config() { return DailyMissionConfig::Get(); }

    bool DailyMissionsEnabled() const;
    bool CanPlayDailyMission() const;
    /// When the next one opens; brought back to a day from now if it lies further ahead.
    DateTime CurrentDailyMissionDate();
    std::string FormatedTimeLeft();
    /// Today at midnight UTC, by the trusted clock.
    DateTime CurrentDateTimeDay() const;
    void DailyMissionCompleted() { ScheduleNext(); }
    /// The next one opens at midnight UTC.
    void ScheduleNext();

    /// Chooses the weapon for the current or selected daily level: one to offer for sale if there is any.
    Ref<weapons::WeaponData> GenerateDailyMissionWeapon();
    const Ref<weapons::WeaponData>& CurrentDailyWeapon() const { return _currentDailyWeapon; }
    /// Keeps the current weapon from being chosen next time.
    void ApplyDailyWeapon() { _lastOfferedWeapon = _currentDailyWeapon; }
    bool WillOfferWeapon() const { return _willOfferWeapon; }
    /// For the tests, which stage a day without the weapon offer that the day's draw otherwise decides.
    void SetWillOfferWeapon(bool offer) { _willOfferWeapon = offer; }

    /// For the daily level that has just been won. The result is the return value, C++'s form of an output argument.
    /// The weapon is not read: the rating does not depend on it, and the offer names the current daily weapon.
    DailyMissionResult GetDailyMissionResult(const Ref<weapons::WeaponData>& weapon, float totalTime, float timeSpent);

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

    DailyMission();
    ~DailyMission() override;

private:
    void OnStart() override;
    /// Tells the game server at which discount the daily weapon is offered.
    void SyncOfferedWeapon(const DailyMissionResult& result);

    int _currentDaily = 0;
    DateTime _currentDailyMissionDate;
    std::unique_ptr<offers::WeaponOffersSync> _offersSync;
    Ref<weapons::WeaponData> _lastOfferedWeapon;
    Ref<weapons::WeaponData> _currentDailyWeapon;
    bool _willOfferWeapon = false;
};

}  // namespace karvex::campaign
