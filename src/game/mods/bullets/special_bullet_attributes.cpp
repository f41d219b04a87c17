/*
 * Turns a special bullet's numbers into coloured, localized text and lets the server's
 * configuration replace those numbers. SpecialBulletAttributes walks its attributes through one
 * list: Overwrite hands the configuration to each, and GetDescription joins the texts of those
 * whose HasAttribute holds. Shares are kept as fractions and become percentages only when a text
 * is built. The override at the end bypasses the list and puts two of the numbers into a single
 * text.
 */
#include "game/mods/bullets/special_bullet_attributes.h"

#include "base/format.h"
#include "framework/localization/localization.h"

namespace karvex::mods {

KARVEX_ASSET(CriticalStrikeBulletAttributeOverride);

using localization::Localization;

namespace {

/// "25%" for 0.25, "12.5%" for 0.125, in every language: the bullets' texts are written around this form. The number
/// is written as the player's language writes decimals.
std::string Percent(float value) {
    return Format(Localization::CurrentCulture(), "{0}%", value * 100.0F);
}

/// The caller's colour, or the attribute's own when none is given.
const std::string& ColorOr(const std::string& color, const std::string& own) {
    // The result refers to one of the two arguments, so it must not outlive them.
    return color.empty() ? own : color;
}

}  // namespace

void ExtraDamagePerDistance::Describe(Fields& fields) {
    fields("maxExtraDamagePercent", maxExtraDamagePercent);
    fields("maxDistance", maxDistance);
}

void CriticalDamage::Describe(Fields& fields) {
    fields("criticalChance", criticalChance);
    fields("extraDamagePercent", extraDamagePercent);
}

void SpecialBulletConfigAttributes::Describe(Fields& fields) {
    fields("damageMultiplier", damageMultiplier);
    fields("extraDamagePerDistance", extraDamagePerDistance);
    fields("critical", critical);
}

void DamageMultiplierAttribute::Describe(Fields& fields) {
    fields("damageMultiplier", damageMultiplier);
    fields("textColor", textColor);
}

std::string DamageMultiplierAttribute::GetPercentage(float value) const {
    return Percent(value);
}

std::string DamageMultiplierAttribute::GetDescription(const std::string& color) const {
    return Localization::Format(localizationKey, GetPercentage(damageMultiplier), ColorOr(color, textColor));
}

void DamageMultiplierAttribute::Overwrite(const std::optional<SpecialBulletConfigAttributes>& config) {
    // The multiplier is a plain float, so any record that is present replaces it: a 0 there makes
    // HasAttribute false and takes the line out of the description.
    if (config) damageMultiplier = config->damageMultiplier;
}

void ExtraDamagePerDistanceAttribute::Describe(Fields& fields) {
    fields("extraDamagePerDistance", extraDamagePerDistance);
    fields("textColor", textColor);
}

bool ExtraDamagePerDistanceAttribute::HasAttribute() const {
    // Both numbers must be above zero: 0.25 over a distance of 0 counts as no attribute, although
    // the text shows only the percentage.
    return extraDamagePerDistance.maxDistance > 0 && extraDamagePerDistance.maxExtraDamagePercent > 0;
}

std::string ExtraDamagePerDistanceAttribute::GetPercentage(float value) const {
    return Percent(value);
}

std::string ExtraDamagePerDistanceAttribute::GetDescription(const std::string& color) const {
    return Localization::Format(localizationKey, GetPercentage(extraDamagePerDistance.maxExtraDamagePercent),
                                ColorOr(color, textColor));
}

void ExtraDamagePerDistanceAttribute::Overwrite(const std::optional<SpecialBulletConfigAttributes>& config) {
    // Percentage and distance are replaced together; a configuration without this part leaves the
    // bullet's own values in place.
    if (config && config->extraDamagePerDistance) extraDamagePerDistance = *config->extraDamagePerDistance;
}

void CriticalDamageAttribute::Describe(Fields& fields) {
    fields("criticalDamage", criticalDamage);
    fields("textColor", textColor);
}

bool CriticalDamageAttribute::HasAttribute() const {
    return criticalDamage.criticalChance > 0 && criticalDamage.extraDamagePercent > 0;
}

std::string CriticalDamageAttribute::GetPercentage(float value) const {
    return Percent(value);
}

std::string CriticalDamageAttribute::GetDescription(const std::string& color) const {
    // The text receives chance, extra damage and colour in this order: 0.1 and 0.5 arrive as "10%"
    // and "50%".
    return Localization::Format(localizationKey, GetPercentage(criticalDamage.criticalChance),
                                GetPercentage(criticalDamage.extraDamagePercent), ColorOr(color, textColor));
}

void CriticalDamageAttribute::Overwrite(const std::optional<SpecialBulletConfigAttributes>& config) {
    if (config && config->critical) criticalDamage = *config->critical;
}

SpecialBulletAttributes::SpecialBulletAttributes(const SpecialBulletAttributes& other)
    : damageMultiplierAttribute(other.damageMultiplierAttribute),
      extraDamagePerDistanceAttribute(other.extraDamagePerDistanceAttribute),
      criticalDamageAttribute(other.criticalDamageAttribute) {}

// Leaves _attributes alone: if it is filled, it points at this object's own members, which keep
// their addresses and now hold the new values. Copying the list as well would make this record
// describe and overwrite the attributes of the other one.
SpecialBulletAttributes& SpecialBulletAttributes::operator=(const SpecialBulletAttributes& other) {
    damageMultiplierAttribute = other.damageMultiplierAttribute;
    extraDamagePerDistanceAttribute = other.extraDamagePerDistanceAttribute;
    criticalDamageAttribute = other.criticalDamageAttribute;
    return *this;
}

void SpecialBulletAttributes::Describe(Fields& fields) {
    fields("damageMultiplierAttribute", damageMultiplierAttribute);
    fields("extraDamagePerDistanceAttribute", extraDamagePerDistanceAttribute);
    fields("criticalDamageAttribute", criticalDamageAttribute);
}

const std::vector<ISpecialBulletAttribute*>& SpecialBulletAttributes::Attributes() const {
    if (_attributes.empty()) {
        auto& self = const_cast<SpecialBulletAttributes&>(*this);
        // This order is the order of the description's lines. The cast is needed because the
        // members are const inside a const method, while Overwrite changes them through these
        // pointers.
        _attributes = {&self.damageMultiplierAttribute, &self.extraDamagePerDistanceAttribute,
                       &self.criticalDamageAttribute};
    }
    return _attributes;
}

std::string SpecialBulletAttributes::GetDescription(const std::string& color) const {
    std::string description;
    for (const ISpecialBulletAttribute* attribute : Attributes()) {
        // Every line ends with a break, the last one too. With a multiplier of 0.2, no distance
        // bonus and a critical of 0.1 and 0.5 the result is two lines; with all values at zero it
        // is an empty string.
        if (attribute->HasAttribute()) description += attribute->GetDescription(color) + "\n";
    }
    return description;
}

void SpecialBulletAttributes::Overwrite(const std::optional<SpecialBulletConfigAttributes>& config) {
    for (ISpecialBulletAttribute* attribute : Attributes()) attribute->Overwrite(config);
}

std::string CriticalStrikeBulletAttributeOverride::GetAttributeDescriptionOverride(
    const std::string& localizationKey, const SpecialBulletAttributes& attributes,
    const std::string& overrideColor) const {
    const std::string& color = overrideColor.empty() ? attributes.criticalDamageAttribute.textColor : overrideColor;
    // The two fractions are added, not multiplied: 0.5 extra critical damage and a multiplier of
    // 0.25 read "75%". The colour goes into the text first here, whereas the generated
    // descriptions pass it last.
    const float total = attributes.criticalDamageAttribute.criticalDamage.extraDamagePercent +
                        attributes.damageMultiplierAttribute.damageMultiplier;
    return Localization::Format(localizationKey, color, Percent(total));
}

}  // namespace karvex::mods
