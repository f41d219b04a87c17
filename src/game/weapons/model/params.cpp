/*
 * Holds the numbers of a weapon and the rules for reading them: hit damage, zoom steps, part
 * models, and comparison with another set. Damage is read through its accessor, where an override
 * wins over the authored number, and reload time through one that replaces an unset 0. Code here
 * that needs either should use the accessor, not the field.
 */
#include "game/weapons/model/params.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/errors.h"
#include "base/fields.h"
#include "game/weapons/model/weapon_content.h"

namespace karvex::weapons {
namespace {

constexpr float Never = std::numeric_limits<float>::max();

}  // namespace

void PartTemplate::Describe(Fields& fields) {
    fields.Required("_name", _name);
    fields("_templateName", _templateName);
}

Ref<SceneObject> PartTemplate::Template() const {
    return LoadWeaponTemplate(_templateName);
}

// The damage override is not among these fields, so it has to be set at run time.
void Params::Describe(Fields& fields) {
    fields("_level", _level);
    fields("_range", _range);
    fields("_fireRate", _fireRate);
    fields("_shotCount", _shotCount);
    fields("_spread", _spread);
    fields("_silenced", _silenced);
    fields("_damage", _damage);
    fields("_damageMultiplier", _damageMultiplier);
    fields("_ZivazAruDamageMultiplier", _zivazAruDamageMultiplier);
    fields("_headshotDamageBonus", _headshotDamageBonus);
    fields("_stability", _stability);
    fields("_clipSize", _clipSize);
    fields("_reloadTime", _reloadTime);
    fields("_maxZoom", _maxZoom);
    fields("_zoomLevels", _zoomLevels);
    fields("partTemplates", _partTemplates);
}

void Params::SetDamage(float damage) {
    _damage = damage;
    // Tests whether an override is present, not its value, so an override of 0 is updated too.
    // Without this step Damage() would go on returning the old override.
    if (_overrideDamage) _overrideDamage = damage;
}

float Params::ReloadTime() const {
    return _reloadTime == 0 ? Never : _reloadTime;
}

double Params::ExtractExp(float damage) {
    // 200 points give 100, 400 give 200 and 0 gives 50.
    return 100 * std::exp2(static_cast<double>(damage / 200 - 1));
}

double Params::DamageOutput(bool headshot, bool isZivazAru, bool isArena) const {
    // Arena hits skip the exponential curve, the headshot bonus and both multipliers: 300 points
    // take 300 with a headshot and 150 without.
    if (isArena) return headshot ? Damage() : Damage() * 0.5F;
    // The bonus is added to the points before the curve, so a bonus of 200 doubles the hit instead
    // of adding 200 health.
    const float points = headshot ? Damage() + _headshotDamageBonus : Damage();
    return ExtractExp(points) * (isZivazAru ? _zivazAruDamageMultiplier : _damageMultiplier);
}

float Params::GetZoom(int level) const {
    if (level < 1) return 1;
    // The factor between neighbouring levels grows with the highest zoom: 2 at a zoom of 5, 3 at
    // 20. With a zoom of 5 and three levels, levels 1 to 3 give 1.25, 2.5 and 5. A level above the
    // last one is not clamped and goes past the highest zoom.
    const float ratio = (_maxZoom - 5) / 15 + 2;
    return _maxZoom * std::pow(ratio, static_cast<float>(level - _zoomLevels));
}

const PartTemplate* Params::FindPartTemplate(std::string_view partName) const {
    // With duplicate names the first entry wins. The pointer leads into the list itself and holds
    // only until the list changes.
    const auto found = std::ranges::find(_partTemplates, partName, &PartTemplate::Name);
    return found == _partTemplates.end() ? nullptr : &*found;
}

Ref<SceneObject> Params::GetTemplateForPart(std::string_view partName) const {
    const PartTemplate* part = FindPartTemplate(partName);
    // The swap needs a "Muzzle" entry to start from; if there is no "Silencer" entry, the result
    // is empty.
    if (part && _silenced && partName == "Muzzle") part = FindPartTemplate("Silencer");
    return part ? part->Template() : nullptr;
}

ParamValue::operator float() const {
    if (const float* number = std::get_if<float>(&_value)) return *number;
    throw InvalidOperationError("The part templates of a weapon are no number.");
}

std::optional<ParamValue> Params::GetParamValue(Param param) const {
    const auto number = [](auto value) { return ParamValue(static_cast<float>(value)); };
    switch (param) {
        case Param::Level: return number(_level);
        case Param::Range: return number(_range);
        case Param::FireRate: return number(_fireRate);
        case Param::Silenced: return number(_silenced ? 1 : 0);
        case Param::Damage: return number(Damage());
        case Param::HeadshotDamageBonus: return number(_headshotDamageBonus);
        case Param::Stability: return number(_stability);
        case Param::NormalizedStability: return number(NormalizedStability());
        case Param::ClipSize: return number(_clipSize);
        case Param::ReloadTime: return number(ReloadTime());
        case Param::MaxZoom: return number(_maxZoom);
        case Param::ZoomLevels: return number(_zoomLevels);
        case Param::PartTemplates: return ParamValue(_partTemplates);
        case Param::ShotCount: return number(_shotCount);
        case Param::Spread: return number(_spread);
        default: return std::nullopt;
    }
}

void Params::Enable(const WeaponData& weapon) {
    for (PartTemplate& part : _partTemplates) part.Enable(weapon);
}

// A positive number means that the other set has more: 300 damage here and 350 there give 50.
// Damage multipliers and part templates are not compared and keep their defaults.
Params Params::DifferenceTo(const IParams& other) const {
    Params difference;
    difference._level = other.Level() - _level;
    difference._range = other.Range() - _range;
    difference._fireRate = other.FireRate() - _fireRate;
    difference._shotCount = other.ShotCount() - _shotCount;
    difference._spread = other.Spread() - _spread;
    // A flag has no difference, so this one is set when either set is silenced.
    difference._silenced = other.Silenced() || _silenced;
    difference._damage = other.Damage() - Damage();
    difference._headshotDamageBonus = other.HeadshotDamageBonus() - _headshotDamageBonus;
    difference._stability = other.Stability() - _stability;
    difference._clipSize = other.ClipSize() - _clipSize;
    difference._reloadTime = other.ReloadTime() - ReloadTime();
    difference._maxZoom = other.MaxZoom() - _maxZoom;
    difference._zoomLevels = other.ZoomLevels() - _zoomLevels;
    return difference;
}

bool Params::IsBetterThan(const IParams& other) const {
    // Ties pass, so equal sets are each better than the other. A stability of 4.996 still matches
    // 5, being within the tolerance; the other numbers get no such margin.
    return Damage() >= other.Damage() && _range >= other.Range() &&
           other.Stability() - _stability <= StabilityTolerance && _maxZoom >= other.MaxZoom() &&
           _clipSize >= other.ClipSize();
}

}  // namespace karvex::weapons
