#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/fields.h"
#include "engine/content/asset.h"

namespace karvex::mods {

/// The value records are held by value, so an attribute always has one, of zeros until it is set.
struct ExtraDamagePerDistance {
    float maxExtraDamagePercent = 0;
    float maxDistance = 0;

    void Describe(Fields& fields);
};

struct CriticalDamage {
    float criticalChance = 0;
    float extraDamagePercent = 0;

    void Describe(Fields& fields);
};

/// The attributes of a bullet as the server's configuration sends them.
struct SpecialBulletConfigAttributes {
    float damageMultiplier = 0;
    std::optional<ExtraDamagePerDistance> extraDamagePerDistance;
    std::optional<CriticalDamage> critical;

    void Describe(Fields& fields);
};

/// One attribute of a special bullet, and how it is described.
class ISpecialBulletAttribute {
public:
    virtual ~ISpecialBulletAttribute() = default;
    virtual std::string LocalizationKey() const = 0;
    virtual const std::string& TextColor() const = 0;
    virtual bool HasAttribute() const = 0;
    /// "25%" for 0.25.
    virtual std::string GetPercentage(float value) const = 0;
    /// In the attribute's own colour when none is given.
    virtual std::string GetDescription(const std::string& color) const = 0;
    virtual void Overwrite(const std::optional<SpecialBulletConfigAttributes>& config) = 0;
};

class DamageMultiplierAttribute final : public ISpecialBulletAttribute {
public:
    static constexpr const char* localizationKey = "SpecialBulletsDamageMultiplierDescription";

    float damageMultiplier = 0;
    std::string textColor;

    void Describe(Fields& fields);
    std::string LocalizationKey() const override { return localizationKey; }
    const std::string& TextColor() const override { return textColor; }
    bool HasAttribute() const override { return damageMultiplier > 0; }
    std::string GetPercentage(float value) const override;
    std::string GetDescription(const std::string& color) const override;
    void Overwrite(const std::optional<SpecialBulletConfigAttributes>& config) override;
};

class ExtraDamagePerDistanceAttribute final : public ISpecialBulletAttribute {
public:
    static constexpr const char* localizationKey = "SpecialBulletsExtraDamagePerDistanceDescription";

    ExtraDamagePerDistance extraDamagePerDistance;
    std::string textColor;

    void Describe(Fields& fields);
    std::string LocalizationKey() const override { return localizationKey; }
    const std::string& TextColor() const override { return textColor; }
    bool HasAttribute() const override;
    std::string GetPercentage(float value) const override;
    std::string GetDescription(const std::string& color) const override;
    void Overwrite(const std::optional<SpecialBulletConfigAttributes>& config) override;
};

class CriticalDamageAttribute final : public ISpecialBulletAttribute {
public:
    static constexpr const char* localizationKey = "SpecialBulletsCriticalDamageDescription";

    CriticalDamage criticalDamage;
    std::string textColor;

    void Describe(Fields& fields);
    std::string LocalizationKey() const override { return localizationKey; }
    const std::string& TextColor() const override { return textColor; }
    bool HasAttribute() const override;
    std::string GetPercentage(float value) const override;
    std::string GetDescription(const std::string& color) const override;
    void Overwrite(const std::optional<SpecialBulletConfigAttributes>& config) override;
};

/// The three attributes of one bullet, in the order in which they are described.
class SpecialBulletAttributes {
    /// The three attributes below, in description order; filled on first use.
    mutable std::vector<ISpecialBulletAttribute*> _attributes;

public:
    SpecialBulletAttributes() = default;
    /// The copy takes the values only: the list points at the attributes of its own record, and fills itself again
    /// on first use.
    SpecialBulletAttributes(const SpecialBulletAttributes& other);
    SpecialBulletAttributes& operator=(const SpecialBulletAttributes& other);

    void Describe(Fields& fields);

    DamageMultiplierAttribute damageMultiplierAttribute;
    ExtraDamagePerDistanceAttribute extraDamagePerDistanceAttribute;
    CriticalDamageAttribute criticalDamageAttribute;

    /// A line for each attribute that has a value.
    std::string GetDescription(const std::string& color) const;
    void Overwrite(const std::optional<SpecialBulletConfigAttributes>& config);
    const std::vector<ISpecialBulletAttribute*>& Attributes() const;
};

/// A whole description written for one bullet, in place of the generated one.
class BaseAttributeDescriptionOverride : public Asset {
public:
    virtual std::string GetAttributeDescriptionOverride(const std::string& localizationKey,
                                                        const SpecialBulletAttributes& attributes,
                                                        const std::string& overrideColor) const = 0;
};

/// The critical hit and the multiplier as one percentage.
class CriticalStrikeBulletAttributeOverride final : public BaseAttributeDescriptionOverride {
public:
    std::string GetAttributeDescriptionOverride(const std::string& localizationKey,
                                                const SpecialBulletAttributes& attributes,
                                                const std::string& overrideColor) const override;
};

}  // namespace karvex::mods
