#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Fields;
class SceneObject;
}  // namespace karvex

namespace karvex::weapons {

/// What readers of a part's model see of it: its names and the model itself.
class IPartTemplate {
public:
    virtual ~IPartTemplate() = default;
    virtual const std::string& Name() const = 0;
    /// Empty while its content is not ready.
    virtual Ref<SceneObject> Template() const = 0;
    virtual const std::string& TemplateName() const = 0;
};

/// The model that stands for one part of a weapon. It needs nothing done when its weapon is enabled.
class PartTemplate : public IPartTemplate {
public:
    void Describe(Fields& fields);
    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Ref<SceneObject> Template() const override;
    const std::string& TemplateName() const override { return _templateName; }
    void SetTemplateName(std::string name) { _templateName = std::move(name); }
    /// Member by member.
    PartTemplate Clone() const { return *this; }
    bool operator==(const PartTemplate& other) const {
        return _name == other._name && _templateName == other._templateName;
    }

private:
    std::string _name;
    std::string _templateName;
};

/// The numbers of a weapon, or those that a mission asks of one. A copy is a clone: the part templates are values.
class Params {
public:
    /// Stabilities this close count as equal.
    static constexpr float StabilityTolerance = 0.005F;

    void Describe(Fields& fields);

    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    float Range() const { return _range; }
    void SetRange(float range) { _range = range; }
    /// Shots a second.
    float FireRate() const { return _fireRate; }
    void SetFireRate(float rate) { _fireRate = rate; }
    /// Pellets a shot.
    int ShotCount() const { return _shotCount; }
    void SetShotCount(int count) { _shotCount = count; }
    /// Degrees.
    float Spread() const { return _spread; }
    void SetSpread(float spread) { _spread = spread; }
    bool Silenced() const { return _silenced; }
    void SetSilenced(bool silenced) { _silenced = silenced; }
    /// Damage points: every 200 double what a hit deals.
    float Damage() const { return _overrideDamage.value_or(_damage); }
    void SetDamage(float damage);
    std::optional<float> OverrideDamage() const { return _overrideDamage; }
    void SetOverrideDamage(std::optional<float> damage) { _overrideDamage = damage; }
    float DamageMultiplier() const { return _damageMultiplier; }
    void SetDamageMultiplier(float multiplier) { _damageMultiplier = multiplier; }
    float ZivazAruDamageMultiplier() const { return _zivazAruDamageMultiplier; }
    float HeadshotDamageBonus() const { return _headshotDamageBonus; }
    void SetHeadshotDamageBonus(float bonus) { _headshotDamageBonus = bonus; }
    float Stability() const { return _stability; }
    void SetStability(float stability) { _stability = stability; }
    float NormalizedStability() const { return _stability / 10; }
    int ClipSize() const { return _clipSize; }
    void SetClipSize(int size) { _clipSize = size; }
    /// Seconds; the largest float when none is set, so that any weapon meets a requirement that names none.
    float ReloadTime() const;
    void SetReloadTime(float seconds) { _reloadTime = seconds; }
    float MaxZoom() const { return _maxZoom; }
    void SetMaxZoom(float zoom) { _maxZoom = zoom; }
    int ZoomLevels() const { return _zoomLevels; }
    void SetZoomLevels(int levels) { _zoomLevels = levels; }
    const std::vector<PartTemplate>& PartTemplates() const { return _partTemplates; }
    std::vector<PartTemplate>& PartTemplates() { return _partTemplates; }

    static double ExtractExp(float damage);
    double ExpDamage() const { return ExtractExp(Damage()); }
    /// The health that one hit takes.
    double DamageOutput(bool headshot, bool isZivazAru, bool isArena) const;
    /// 1 below level 1, and `MaxZoom` at level `ZoomLevels`.
    float GetZoom(int level) const;
    /// The "Muzzle" of a silenced weapon is its silencer.
    Ref<SceneObject> GetTemplateForPart(std::string_view partName) const;
    /// A flag is 0 or 1, so that values of one parameter compare as numbers. `PartTemplates` has no value: the list is
    /// no number, and is read through `PartTemplates()`.
    std::optional<float> GetParamValue(Param param) const;

    /// The other's numbers minus these.
    Params DifferenceTo(const Params& other) const;
    /// At least as good in damage, range, stability, zoom and clip size.
    bool IsBetterThan(const Params& other) const;

    bool operator==(const Params&) const = default;

private:
    const PartTemplate* FindPartTemplate(std::string_view partName) const;

    int _level = 0;
    float _range = 0;
    float _fireRate = 0;
    int _shotCount = 0;
    float _spread = 0;
    bool _silenced = false;
    float _damage = 0;
    float _damageMultiplier = 1;
    /// Authored and saved as "_ZivazAruDamageMultiplier".
    float _zivazAruDamageMultiplier = 1;
    float _headshotDamageBonus = 0;
    float _stability = 0;
    int _clipSize = 0;
    float _reloadTime = 0;
    float _maxZoom = 0;
    int _zoomLevels = 0;
    std::vector<PartTemplate> _partTemplates;
    std::optional<float> _overrideDamage;
};

// The weapon's rules for comparing one parameter's values live here beside the set rather than on `WeaponData`: they
// judge numbers of a set, and a level's requirements use them with no weapon at hand.

/// The value that a requirement has when it asks nothing; empty for what cannot be required.
std::optional<float> GetParamDefaultValue(Param param);
bool ParamIsDefault(Param param, float value);
bool ParamLessIsBetter(Param param);
/// Values are numbers here, so there is nothing to refuse as not comparable.
bool ParamIsEnough(Param param, float current, float required);

}  // namespace karvex::weapons
