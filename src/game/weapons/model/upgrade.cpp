#include "game/weapons/model/upgrade.h"

#include <algorithm>

#include "base/numbers.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/store/multipliers.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

void ScaleBias::Describe(Fields& fields) {
    fields("_scale", _scale);
    fields("_bias", _bias);
}

int ScaleBias::Compute(int value) const {
    return TruncateToInt(Compute(static_cast<float>(value)));
}

void Upgrade::Describe(Fields& fields) {
    fields("_range", Range);
    fields("_fireRate", FireRate);
    fields("_shotCount", ShotCount);
    fields("_spread", Spread);
    fields("_silenced", Silenced);
    fields("_damage", Damage);
    fields("_headshotDamageBonus", HeadshotDamageBonus);
    fields("_stability", Stability);
    fields("_clipSize", ClipSize);
    fields("_reloadTime", ReloadTime);
    fields("_maxZoom", MaxZoom);
    fields("_zoomLevels", ZoomLevel);
    fields("_templateName", _templateName);
    fields("_storeInfo", _storeInfo);
}

void Upgrade::Init(const std::string& partName, const WeaponData& weapon) {
    _partName = partName;
    _weaponData = &weapon;
}

Upgrade Upgrade::Clone() const {
    Upgrade copy;
    for (const auto change : {&Upgrade::Range, &Upgrade::FireRate, &Upgrade::ShotCount, &Upgrade::Spread,
                              &Upgrade::Damage, &Upgrade::HeadshotDamageBonus, &Upgrade::Stability, &Upgrade::ClipSize,
                              &Upgrade::ReloadTime, &Upgrade::MaxZoom, &Upgrade::ZoomLevel}) {
        copy.*change = (this->*change).Clone();
    }
    copy.Silenced = Silenced;
    copy._templateName = _templateName;
    copy._storeInfo = _storeInfo.Clone();
    return copy;
}

void Upgrade::Compute(Params& params, const std::string& partName) const {
    params.SetRange(Range.Compute(params.Range()));
    params.SetFireRate(FireRate.Compute(params.FireRate()));
    params.SetShotCount(ShotCount.Compute(params.ShotCount()));
    params.SetSpread(Spread.Compute(params.Spread()));
    params.SetSilenced(Silenced);
    params.SetDamage(Damage.Compute(params.Damage()));
    params.SetHeadshotDamageBonus(HeadshotDamageBonus.Compute(params.HeadshotDamageBonus()));
    params.SetStability(Stability.Compute(params.Stability()));
    params.SetClipSize(ClipSize.Compute(params.ClipSize()));
    params.SetReloadTime(ReloadTime.Compute(params.ReloadTime()));
    params.SetMaxZoom(MaxZoom.Compute(params.MaxZoom()));
    params.SetZoomLevels(ZoomLevel.Compute(params.ZoomLevels()));

    if (_templateName.empty()) return;
    std::vector<PartTemplate>& parts = params.PartTemplates();
    const auto last = std::ranges::find(parts.rbegin(), parts.rend(), partName, &PartTemplate::Name);
    if (last != parts.rend()) last->SetTemplateName(_templateName);
}

std::optional<std::int64_t> Upgrade::SoftCurrencyCost() const {
    return OverrideSoftCurrencyCost ? OverrideSoftCurrencyCost : _storeInfo.SoftCurrencyCost();
}

std::optional<int> Upgrade::RawHardCurrencyCost() const {
    return OverrideHardCurrencyCost ? OverrideHardCurrencyCost : _storeInfo.HardCurrencyCost();
}

bool Upgrade::IsSoldForHardCurrency() const {
    if (_partName == "Silencer" || DeliveryTime() > TimeSpan::Zero() || _weaponData->HasTierRange()) return true;
    const int tier = PlayersTier();
    return App::BuyUpgradesWithHardCurrencyEnabled() && tier > 1 && tier >= _weaponData->MaxTier();
}

std::optional<int> Upgrade::HardCurrencyCost() const {
    if (OverrideHardCurrencyCost) return OverrideHardCurrencyCost;
    const std::optional<int> price = _storeInfo.HardCurrencyCost();
    if (!price || !IsSoldForHardCurrency()) return std::nullopt;
    const float multiplied = static_cast<float>(*price) * store::WeaponHardCurrencyMultiplier::GetMultiplier();
    return TruncateToInt(std::max(multiplied, 1.0F));
}

std::optional<int> Upgrade::PVPCurrencyCost() const {
    if (OverridePVPCurrencyCost) return OverridePVPCurrencyCost;
    const std::optional<int> price = _storeInfo.PVPCurrencyCost();
    return price ? std::optional(std::max(*price, 1)) : std::nullopt;
}

std::optional<economy::CurrencyCost> Upgrade::GenericCurrencyCost() const {
    if (DeliveryTime() <= TimeSpan::Zero() && PlayersTier() <= 1) return std::nullopt;
    return _storeInfo.GenericCurrencyCost();
}

TimeSpan Upgrade::DeliveryTime() const {
    const TimeSpan time = OverrideDeliveryTime.value_or(_storeInfo.DeliveryTime());
    const auto* subscription = app::Holdings::Find<subscriptions::SinglePlayerSubscriptionInteractor>();
    return subscription && subscription->IsSubscriber() ? time * subscription->UpgradeTimeMultiplier() : time;
}

std::optional<int> Upgrade::SkipDeliveryCost() const {
    return OverrideSkipDeliveryCost ? OverrideSkipDeliveryCost : _storeInfo.SkipDeliveryCost();
}

}  // namespace karvex::weapons
