#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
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

/// The model that stands for one part of a weapon.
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
    /// Run when its weapon is enabled; a part's model needs nothing done then.
    void Enable(const WeaponData& /*weapon*/) {}
    bool operator==(const PartTemplate& other) const {
        return _name == other._name && _templateName == other._templateName;
    }

private:
    std::string _name;
    std::string _templateName;
};

/// One parameter's value as `GetParamValue` gives it: a number, or for `PartTemplates` the set's list of part
/// templates. Whole numbers, and a flag as 0 or 1, are held as floats, so that the values of one parameter compare as
/// numbers and read as a float wherever a number is wanted.
class ParamValue {
public:
    ParamValue(float number) : _value(number) {}  // NOLINT(google-explicit-constructor)
    explicit ParamValue(std::vector<PartTemplate> partTemplates) : _value(std::move(partTemplates)) {}

    /// The number. The part templates are no number: reading them as one throws InvalidOperationError.
    operator float() const;
    /// The part templates, or null for a number.
    const std::vector<PartTemplate>* PartTemplates() const { return std::get_if<std::vector<PartTemplate>>(&_value); }

    bool operator==(const ParamValue&) const = default;
    /// A number compared with a number; the part templates equal none.
    friend bool operator==(const ParamValue& value, float number) {
        const float* own = std::get_if<float>(&value._value);
        return own && *own == number;
    }

private:
    std::variant<float, std::vector<PartTemplate>> _value;
};

/// What every reader of a weapon's numbers sees of a parameter set, and may change on a copy of its own.
class IParams {
public:
    virtual ~IParams() = default;

    virtual int Level() const = 0;
    virtual void SetLevel(int level) = 0;
    virtual float Range() const = 0;
    virtual void SetRange(float range) = 0;
    /// Shots a second.
    virtual float FireRate() const = 0;
    virtual void SetFireRate(float rate) = 0;
    /// Pellets a shot.
    virtual int ShotCount() const = 0;
    virtual void SetShotCount(int count) = 0;
    /// Degrees.
    virtual float Spread() const = 0;
    virtual void SetSpread(float spread) = 0;
    virtual bool Silenced() const = 0;
    virtual void SetSilenced(bool silenced) = 0;
    /// Damage points: every 200 double what a hit deals.
    virtual float Damage() const = 0;
    virtual void SetDamage(float damage) = 0;
    virtual float DamageMultiplier() const = 0;
    virtual void SetDamageMultiplier(float multiplier) = 0;
    virtual double ExpDamage() const = 0;
    /// The health that one hit takes.
    virtual double DamageOutput(bool headshot, bool isZivazAru, bool isArena) const = 0;
    virtual float HeadshotDamageBonus() const = 0;
    virtual void SetHeadshotDamageBonus(float bonus) = 0;
    virtual float Stability() const = 0;
    virtual void SetStability(float stability) = 0;
    virtual float NormalizedStability() const = 0;
    virtual int ClipSize() const = 0;
    virtual void SetClipSize(int size) = 0;
    /// Seconds; the largest float when none is set, so that any weapon meets a requirement that names none.
    virtual float ReloadTime() const = 0;
    virtual void SetReloadTime(float seconds) = 0;
    virtual float MaxZoom() const = 0;
    virtual void SetMaxZoom(float zoom) = 0;
    virtual int ZoomLevels() const = 0;
    virtual void SetZoomLevels(int levels) = 0;
    /// The set's own entries, read-only here, where each is an `IPartTemplate`: a list of one type cannot be handed
    /// out as a list of its interface without copying it, and every reader of it runs once a frame.
    virtual const std::vector<PartTemplate>& PartTemplates() const = 0;
    virtual std::optional<float> OverrideDamage() const = 0;
    virtual void SetOverrideDamage(std::optional<float> damage) = 0;
    /// 1 below level 1, and `MaxZoom` at level `ZoomLevels`.
    virtual float GetZoom(int level) const = 0;
    /// The "Muzzle" of a silenced weapon is its silencer.
    virtual Ref<SceneObject> GetTemplateForPart(std::string_view partName) const = 0;
    /// None for an identifier that names no parameter.
    virtual std::optional<ParamValue> GetParamValue(Param param) const = 0;
    /// The other's numbers minus these.
    virtual Params DifferenceTo(const IParams& other) const = 0;
    /// At least as good in damage, range, stability, zoom and clip size.
    virtual bool IsBetterThan(const IParams& other) const = 0;
    /// A copy with its own list of part templates.
    virtual Params Clone() const = 0;

    bool operator==(const IParams&) const = default;

protected:
    IParams() = default;
    IParams(const IParams&) = default;
    IParams& operator=(const IParams&) = default;
};

/// The numbers of a weapon, or those that a mission asks of one. A copy is a clone: the part templates are values.
class Params final : public IParams {
public:
    /// Stabilities this close count as equal.
    static constexpr float StabilityTolerance = 0.005F;

    void Describe(Fields& fields);

    int Level() const override { return _level; }
    void SetLevel(int level) override { _level = level; }
    float Range() const override { return _range; }
    void SetRange(float range) override { _range = range; }
    float FireRate() const override { return _fireRate; }
    void SetFireRate(float rate) override { _fireRate = rate; }
    int ShotCount() const override { return _shotCount; }
    void SetShotCount(int count) override { _shotCount = count; }
    float Spread() const override { return _spread; }
    void SetSpread(float spread) override { _spread = spread; }
    bool Silenced() const override { return _silenced; }
    void SetSilenced(bool silenced) override { _silenced = silenced; }
    float Damage() const override { return _overrideDamage.value_or(_damage); }
    void SetDamage(float damage) override;
    float DamageMultiplier() const override { return _damageMultiplier; }
    void SetDamageMultiplier(float multiplier) override { _damageMultiplier = multiplier; }
    double ExpDamage() const override { return ExtractExp(Damage()); }
    double DamageOutput(bool headshot, bool isZivazAru, bool isArena) const override;
    float HeadshotDamageBonus() const override { return _headshotDamageBonus; }
    void SetHeadshotDamageBonus(float bonus) override { _headshotDamageBonus = bonus; }
    float Stability() const override { return _stability; }
    void SetStability(float stability) override { _stability = stability; }
    float NormalizedStability() const override { return _stability / 10; }
    int ClipSize() const override { return _clipSize; }
    void SetClipSize(int size) override { _clipSize = size; }
    float ReloadTime() const override;
    void SetReloadTime(float seconds) override { _reloadTime = seconds; }
    float MaxZoom() const override { return _maxZoom; }
    void SetMaxZoom(float zoom) override { _maxZoom = zoom; }
    int ZoomLevels() const override { return _zoomLevels; }
    void SetZoomLevels(int levels) override { _zoomLevels = levels; }
    const std::vector<PartTemplate>& PartTemplates() const override { return _partTemplates; }
    std::vector<PartTemplate>& PartTemplates() { return _partTemplates; }
    void SetPartTemplates(std::vector<PartTemplate> parts) { _partTemplates = std::move(parts); }
    std::optional<float> OverrideDamage() const override { return _overrideDamage; }
    void SetOverrideDamage(std::optional<float> damage) override { _overrideDamage = damage; }
    float GetZoom(int level) const override;
    Ref<SceneObject> GetTemplateForPart(std::string_view partName) const override;
    std::optional<ParamValue> GetParamValue(Param param) const override;
    Params DifferenceTo(const IParams& other) const override;
    bool IsBetterThan(const IParams& other) const override;
    Params Clone() const override { return *this; }

    float ZivazAruDamageMultiplier() const { return _zivazAruDamageMultiplier; }
    static double ExtractExp(float damage);
    /// Run when the weapon that holds the set is enabled: each part template's own step.
    void Enable(const WeaponData& weapon);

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

}  // namespace karvex::weapons
