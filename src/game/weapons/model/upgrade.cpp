/*
 * Works out what one level does to a weapon's numbers and what it costs before any discount.
 * `Compute` rewrites a `Params` in place and needs only the part's name, while the hard currency
 * price also reads the name and the weapon that `Init` stores. Prices and times are worked out
 * afresh at each call from the store record, the overrides, the app's settings, the player's tier
 * and the subscription, so two calls can differ.
 */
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
    // The cast picks the float overload; without it this method would call itself for ever. With
    // scale 0.5 and no bias, 5 becomes 7.5 and then 7.
    return TruncateToInt(Compute(static_cast<float>(value)));
}

void Upgrade::Describe(Fields& fields) {
    fields("_range", _range);
    fields("_fireRate", _fireRate);
    fields("_shotCount", _shotCount);
    fields("_spread", _spread);
    fields("_silenced", _silenced);
    fields("_damage", _damage);
    fields("_headshotDamageBonus", _headshotDamageBonus);
    fields("_stability", _stability);
    fields("_clipSize", _clipSize);
    fields("_reloadTime", _reloadTime);
    fields("_maxZoom", _maxZoom);
    fields("_zoomLevels", _zoomLevels);
    fields("_templateName", _templateName);
    fields("_storeInfo", _storeInfo);
}

void Upgrade::Init(const std::string& partName, const WeaponData& weapon) {
    _partName = partName;
    _weaponData = &weapon;
}

Upgrade Upgrade::Clone() const {
    Upgrade copy;
    // A new `ScaleBias` field has to join this list as well as `Describe` and `Compute`. Each
    // change is copied whole, so an override bias set on it goes along.
    for (const auto change : {&Upgrade::_range, &Upgrade::_fireRate, &Upgrade::_shotCount, &Upgrade::_spread,
                              &Upgrade::_damage, &Upgrade::_headshotDamageBonus, &Upgrade::_stability,
                              &Upgrade::_clipSize, &Upgrade::_reloadTime, &Upgrade::_maxZoom, &Upgrade::_zoomLevels}) {
        copy.*change = (this->*change).Clone();
    }
    copy._silenced = _silenced;
    copy._templateName = _templateName;
    copy._storeInfo = _storeInfo.Clone();
    return copy;
}

// Each value starts from what `params` already holds, so levels compound and their order counts:
// bias 10 and then scale 0.5 take 100 to 110 and 165, the other way round to 160.
void Upgrade::Compute(Params& params, const std::string& partName) const {
    params.SetRange(_range.Compute(params.Range()));
    params.SetFireRate(_fireRate.Compute(params.FireRate()));
    params.SetShotCount(_shotCount.Compute(params.ShotCount()));
    params.SetSpread(_spread.Compute(params.Spread()));
    params.SetSilenced(_silenced);
    params.SetDamage(_damage.Compute(params.Damage()));
    params.SetHeadshotDamageBonus(_headshotDamageBonus.Compute(params.HeadshotDamageBonus()));
    params.SetStability(_stability.Compute(params.Stability()));
    params.SetClipSize(_clipSize.Compute(params.ClipSize()));
    params.SetReloadTime(_reloadTime.Compute(params.ReloadTime()));
    params.SetMaxZoom(_maxZoom.Compute(params.MaxZoom()));
    params.SetZoomLevels(_zoomLevels.Compute(params.ZoomLevels()));

    if (_templateName.empty()) return;
    std::vector<PartTemplate>& parts = params.PartTemplates();
    // The search runs from the back, so of several templates with the part's name only the last
    // changes; with no match, none does.
    const auto last = std::ranges::find(parts.rbegin(), parts.rend(), partName, &PartTemplate::Name);
    if (last != parts.rend()) last->SetTemplateName(_templateName);
}

std::optional<std::int64_t> Upgrade::SoftCurrencyCost() const {
    // The test is for presence, not for a value above zero, so an override of 0 counts as a price.
    return OverrideSoftCurrencyCost ? OverrideSoftCurrencyCost : _storeInfo.SoftCurrencyCost();
}

std::optional<int> Upgrade::RawHardCurrencyCost() const {
    return OverrideHardCurrencyCost ? OverrideHardCurrencyCost : _storeInfo.HardCurrencyCost();
}

bool Upgrade::IsSoldForHardCurrency() const {
    if (_partName == "Silencer" || DeliveryTime() > TimeSpan::Zero() || _weaponData->HasTierRange()) return true;
    // Reached only by a part that none of the cases above let through. With a top tier of 3, a
    // player at tier 2 is refused and one at tier 3 accepted; tier 1 is refused whatever the
    // weapon's top tier.
    const int tier = PlayersTier();
    return App::BuyUpgradesWithHardCurrencyEnabled() && tier > 1 && tier >= _weaponData->MaxTier();
}

std::optional<int> Upgrade::HardCurrencyCost() const {
    if (OverrideHardCurrencyCost) return OverrideHardCurrencyCost;
    const std::optional<int> price = _storeInfo.HardCurrencyCost();
    if (!price || !IsSoldForHardCurrency()) return std::nullopt;
    const float multiplied = static_cast<float>(*price) * App::WeaponHardCurrencyMultiplier().GetMultiplier();
    // The floor of 1 keeps a low multiplier from making the level free: 1 at 0.5 costs 1, while 15
    // at 0.5 gives 7.5 and costs 7.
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
    // The multiplier shortens an overridden time just as it does the stored one; with no
    // interactor held, the time stays as it is.
    return subscription && subscription->IsSubscriber() ? time * subscription->UpgradeTimeMultiplier() : time;
}

std::optional<int> Upgrade::SkipDeliveryCost() const {
    return OverrideSkipDeliveryCost ? OverrideSkipDeliveryCost : _storeInfo.SkipDeliveryCost();
}

}  // namespace karvex::weapons
