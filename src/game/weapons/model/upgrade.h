#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/ref.h"
#include "game/weapons/model/weapon_buyable_info.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::weapons {

/// The change of one parameter: `bias + (1 + scale) * value`. It stands beside `Upgrade` rather than inside it, so
/// that a header can name it without the whole level.
class ScaleBias {
public:
    void Describe(Fields& fields);

    float Compute(float value) const { return GetBias() + (1 + _scale) * value; }
    /// Truncates.
    int Compute(int value) const;
    void SetBias(float bias) { _bias = bias; }
    /// Not saved; while set it stands in for the authored bias.
    void SetOverrideBias(std::optional<float> bias) { _overrideBias = bias; }
    float GetBias() const { return _overrideBias.value_or(_bias); }
    float GetScale() const { return _scale; }
    /// Back to no change.
    void Reset() { *this = {}; }
    ScaleBias Clone() const { return *this; }

private:
    float _scale = 0;
    float _bias = 0;
    std::optional<float> _overrideBias;
};

/// One level of a weapon's part: what it changes, and its prices before any discount. It is named
/// `UpgradablePart::Upgrade` there, and lives beside the part so that a header can name it without the whole part.
class Upgrade {
public:
    using ScaleBias = weapons::ScaleBias;

    void Describe(Fields& fields);
    void Init(const std::string& partName, const WeaponData& weapon);
    /// The changes, the flag, the template and a clone of the store record; not the owner, the part's name or the
    /// overrides, which the copy gets when its part is enabled or a rule sets them.
    Upgrade Clone() const;

    // The changes this level makes; a caller that sets a level up in code writes them through these.
    const ScaleBias& Range() const { return _range; }
    ScaleBias& Range() { return _range; }
    const ScaleBias& FireRate() const { return _fireRate; }
    ScaleBias& FireRate() { return _fireRate; }
    const ScaleBias& ShotCount() const { return _shotCount; }
    ScaleBias& ShotCount() { return _shotCount; }
    const ScaleBias& Spread() const { return _spread; }
    ScaleBias& Spread() { return _spread; }
    const ScaleBias& Damage() const { return _damage; }
    ScaleBias& Damage() { return _damage; }
    const ScaleBias& HeadshotDamageBonus() const { return _headshotDamageBonus; }
    ScaleBias& HeadshotDamageBonus() { return _headshotDamageBonus; }
    const ScaleBias& Stability() const { return _stability; }
    ScaleBias& Stability() { return _stability; }
    const ScaleBias& ClipSize() const { return _clipSize; }
    ScaleBias& ClipSize() { return _clipSize; }
    const ScaleBias& ReloadTime() const { return _reloadTime; }
    ScaleBias& ReloadTime() { return _reloadTime; }
    const ScaleBias& MaxZoom() const { return _maxZoom; }
    ScaleBias& MaxZoom() { return _maxZoom; }
    const ScaleBias& ZoomLevel() const { return _zoomLevels; }
    ScaleBias& ZoomLevel() { return _zoomLevels; }
    /// Replaces the weapon's flag, so the silencer has to be the last of its parts.
    bool Silenced() const { return _silenced; }
    void SetSilenced(bool silenced) { _silenced = silenced; }

    /// The part's model from this level on; empty when it stays the same.
    const std::string& TemplateName() const { return _templateName; }
    void Compute(Params& params, const std::string& partName) const;

    std::optional<std::int64_t> SoftCurrencyCost() const;
    /// No rule changes the soft price, so it is the same.
    std::optional<std::int64_t> RawSoftCurrencyCost() const { return SoftCurrencyCost(); }
    std::optional<int> HardCurrencyCost() const;
    std::optional<int> RawHardCurrencyCost() const;
    std::optional<int> PVPCurrencyCost() const;
    std::optional<economy::CurrencyCost> GenericCurrencyCost() const;
    /// Shorter for a subscriber.
    TimeSpan DeliveryTime() const;
    void SetDeliveryTime(TimeSpan time) { _storeInfo.SetDeliveryTime(time); }
    std::optional<int> SkipDeliveryCost() const;
    void SetSkipDeliveryCost(std::optional<int> cost) { _storeInfo.SetSkipDeliveryCost(cost); }
    pvp::Patent RequiredPatent() const { return _storeInfo.Patent(); }
    void SetRequiredPatent(pvp::Patent patent) { _storeInfo.SetPatent(patent); }

private:
    bool IsSoldForHardCurrency() const;

    ScaleBias _range;
    ScaleBias _fireRate;
    ScaleBias _shotCount;
    ScaleBias _spread;
    bool _silenced = false;
    ScaleBias _damage;
    ScaleBias _headshotDamageBonus;
    ScaleBias _stability;
    ScaleBias _clipSize;
    ScaleBias _reloadTime;
    ScaleBias _maxZoom;
    ScaleBias _zoomLevels;
    std::string _templateName;
    WeaponBuyableInfo _storeInfo;
    Ref<const WeaponData> _weaponData;
    std::string _partName;

public:
    // Each replaces the authored value, and every rule about it, for this run.
    std::optional<std::int64_t> OverrideSoftCurrencyCost;
    std::optional<int> OverrideHardCurrencyCost;
    std::optional<int> OverridePVPCurrencyCost;
    std::optional<TimeSpan> OverrideDeliveryTime;
    std::optional<int> OverrideSkipDeliveryCost;
};

}  // namespace karvex::weapons
