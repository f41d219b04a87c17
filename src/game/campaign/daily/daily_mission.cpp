#include "game/campaign/daily/daily_mission.h"

#include <algorithm>
#include <cmath>

#include "base/guid.h"
#include "base/numbers.h"
#include "framework/core/random/random_generator.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/campaign/daily/daily_mission_data.h"
#include "game/campaign/model/region_data.h"
#include "game/offers/sync/offers_sync.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::campaign {
namespace {

using weapons::WeaponData;

DateTime Now() {
    return App::DateTime().UtcNow();
}

DailyMissionData* FindDailyLevel() {
    if (auto* current = App::CurrentLevel().As<DailyMissionData>()) return current;
    return App::User().Regions().SelectedLevel().As<DailyMissionData>();
}

/// Worth a discount: for sale, and out of the player's reach even at half its price.
bool IsCandidate(const WeaponData& weapon) {
    const auto isOutOfReach = [](auto price, auto balance) {
        return !price || static_cast<float>(*price) * 0.5F > static_cast<float>(balance);
    };
    return weapon.CandidateForSales() && isOutOfReach(weapon.SoftCurrencyCost(), App::User().SoftCurrency()) &&
           isOutOfReach(weapon.HardCurrencyCost(), App::User().HardCurrency());
}

bool IsCheaper(const WeaponData& weapon, const WeaponData& other) {
    if (weapon.HardCurrencyCost() && other.HardCurrencyCost())
        return weapon.HardCurrencyCost() < other.HardCurrencyCost();
    if (weapon.SoftCurrencyCost() && other.SoftCurrencyCost())
        return weapon.SoftCurrencyCost() < other.SoftCurrencyCost();
    return weapon.BaseParams().Damage() < other.BaseParams().Damage();
}

/// An infinite quotient gives 0; a product that does not fit saturates, as the time left does.
int WholeTens(float seconds) {
    const float tens = seconds / 10;
    if (std::isinf(tens)) return 0;
    return SaturatingCast<int>(10.0 * SaturatingCast<int>(tens));
}

/// A new player's first daily missions are rated against their own time, and so earn the best discount.
bool IsIntroductory() {
    const RegionData& first = App::User().Regions()[0];
    // A first city authored without a daily level has no first daily mission to count wins of: the regular rule then.
    return App::User().Regions().Top() == &first && first.DailyLevels().Count() > 0 &&
           first.DailyLevels()[0].NumberOfWins() <= 2;
}

}  // namespace

KARVEX_COMPONENT(DailyMission);

const DailyMissionConfig& DailyMissionConfig::Default() {
    static const DailyMissionConfig defaults;
    return defaults;
}

void DailyMissionConfig::Describe(Fields& fields) {
    fields("LevelToUnlock", LevelToUnlock);
    fields("DiscountsPerTier", DiscountsPerTier);
}

bool DailyMission::DailyMissionsEnabled() const {
    return Config().LevelToUnlock < App::User().Regions()[0].NormalLevels().Top()->Number();
}

bool DailyMission::CanPlayDailyMission() const {
    return Now() > _currentDailyMissionDate;
}

DateTime DailyMission::CurrentDailyMissionDate() {
    return _currentDailyMissionDate = std::min(_currentDailyMissionDate, Now().AddDays(1));
}

std::string DailyMission::FormatedTimeLeft() {
    return ui::WidgetUtils::FormatTimeSpanShorter(CurrentDailyMissionDate() - Now());
}

DateTime DailyMission::CurrentDateTimeDay() const {
    return Now().Date();
}

void DailyMission::ScheduleNext() {
    ++_currentDaily;
    _currentDailyMissionDate = CurrentDateTimeDay().AddDays(1);
    App::SaveGame();
}

Ref<WeaponData> DailyMission::GenerateDailyMissionWeapon() {
    const DailyMissionData* level = FindDailyLevel();
    if (!level) return nullptr;
    std::vector<Ref<WeaponData>> usable = level->UsableWeaponList();
    std::erase(usable, _lastOfferedWeapon);

    _currentDailyWeapon = nullptr;
    for (const Ref<WeaponData>& weapon : usable) {
        if (IsCandidate(*weapon) && (!_currentDailyWeapon || IsCheaper(*weapon, *_currentDailyWeapon))) {
            _currentDailyWeapon = weapon;
        }
    }
    _willOfferWeapon = _currentDailyWeapon != nullptr;
    if (!_willOfferWeapon) {
        core::RandomGenerator seeded(level->RepetitionSeed());
        _currentDailyWeapon = usable.empty() ? core::RandomUtils::Sample(App::User().AllWeapons())
                                             : core::RandomUtils::Sample(usable, seeded);
    }
    return _currentDailyWeapon;
}

DailyMissionResult DailyMission::GetDailyMissionResult(const Ref<WeaponData>& /*weapon*/, float totalTime,
                                                       float timeSpent) {
    // A time left that does not fit saturates, so that a mission without a limit rates as the fastest, not the slowest.
    const int left = SaturatingCast<int>(totalTime - timeSpent);
    DailyMissionResult result{
        .id = Guid::New().ToString(), .Timeleft = static_cast<float>(left), .Discounts = Config().DiscountsPerTier};
    // A remote list shorter than the three tiers would leave a tier without a discount: the built-in one stands in.
    if (result.Discounts.size() < 3) result.Discounts = DailyMissionConfig::Default().DiscountsPerTier;

    if (IsIntroductory()) {
        const int tens = WholeTens(result.Timeleft);
        result.MaxTier = tens == 0 ? 10 : std::min(tens, 60);
        result.MinTier = result.MaxTier / 2;
    } else if (const DailyMissionData* level = FindDailyLevel(); level && level->LastMissionInfo()) {
        // Asked without a won daily mission to rate against, both thresholds stay 0 rather than reading no mission.
        result.MinTier = WholeTens(level->LastMissionInfo()->RelativeTimeTiers().Min * totalTime);
        result.MaxTier = WholeTens(level->LastMissionInfo()->RelativeTimeTiers().Max * totalTime);
    }
    result.Tier = left >= result.MaxTier ? 0 : left <= result.MinTier ? 2 : 1;
    SyncOfferedWeapon(result);
    return result;
}

DailyMission::DailyMission() = default;
DailyMission::~DailyMission() = default;

void DailyMission::OnStart() {
    _offersSync = std::make_unique<offers::WeaponOffersSync>(
        std::make_shared<offers::OneTimeOfferHandler>(App::MetagameCommunication()));
}

void DailyMission::SyncOfferedWeapon(const DailyMissionResult& result) {
    // Before the component has started there is no synchroniser to report through.
    if (!_currentDailyWeapon || !_offersSync) return;
    _offersSync->SyncOffers({offers::WeaponOfferCard(result.id, _currentDailyWeapon, result.Discounts.at(result.Tier))},
                            offers::OfferTypes::DailyMissionKey);
}

core::SaveValue DailyMission::Save(const core::SaveDocument&) {
    core::SaveObject save;
    save.Set(SaveTag::CurrentDay, _currentDaily);
    if (_currentDailyMissionDate != DateTime()) {
        save.Set(SaveTag::CurrentDailyMissionDate, core::SaveUtils::SaveDateTime(_currentDailyMissionDate));
    }
    if (_lastOfferedWeapon) save.Set(SaveTag::LastOfferedWeapon, _lastOfferedWeapon->UniqueId());
    return save;
}

void DailyMission::Load(const core::SaveValue& value, const core::SaveDocument&) {
    if (!value.IsObject()) throw InvalidCastError("The saved daily mission is not an object");
    const core::SaveObject& save = value.AsObject();
    // A key that is left out stands for its empty value (no completion, the zero date, no weapon) rather than for what
    // the running service held: a save restored over a played session then reads as it was written, since the save
    // leaves out the zero date.
    _currentDaily = save[SaveTag::CurrentDay].AsInt();
    _currentDailyMissionDate = core::SaveUtils::LoadDateTime(save[SaveTag::CurrentDailyMissionDate], DateTime());
    _lastOfferedWeapon =
        App::User().Inventory().FindUniqueId(save[SaveTag::LastOfferedWeapon].AsString()).As<WeaponData>();
}

}  // namespace karvex::campaign
