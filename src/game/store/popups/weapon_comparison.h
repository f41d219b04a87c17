#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::bundles {
class BundleTextureSetter;
class Bundles;
}  // namespace karvex::bundles

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::store {

/// One row of improvements: a parameter and how much the offered weapon gains in it.
class AttributeImprovement : public Component {
public:
    void Describe(Fields& fields) override;

    // The row's value and name texts; the name's setter is not a plain `SetName`, which would hide the component's
    // own name.
    void SetValue(const std::string& value);
    void SetAttributeName(const std::string& name);
    /// The double arrow marks the largest gain.
    void SetIsDouble(bool isDouble);

private:
    Ref<Label> _attributeValue;
    Ref<Label> _attributeName;
    Ref<SceneObject> _arrowSingle;
    Ref<SceneObject> _arrowDouble;
};

/// The parameters in which the offered weapon beats the player's, largest gain first.
class OneTimeOfferAttributeImprovements : public Component {
public:
    void Describe(Fields& fields) override;

    /// Left as it was when the player has no weapon selected.
    void Setup(const weapons::WeaponData& weapon);

private:
    std::vector<Ref<AttributeImprovement>> _attributes;
    std::vector<Ref<Image>> _sprites;
    std::vector<Ref<Label>> _moreLabels;
};

/// The player's own weapon, with its values in the parameters that the offer improves.
class OneTimeCurrentWeaponDescription : public Component {
public:
    void Describe(Fields& fields) override;

    /// Hides itself, for good, without a selected weapon that has a picture.
    void Setup(const weapons::WeaponData& comparedWeapon);

private:
    Ref<bundles::BundleTextureSetter> _textureSetter;
    std::vector<Ref<Label>> _attributes;
    /// Authored with the popup; `Setup` sets it to the selected weapon.
    Ref<weapons::WeaponData> _weapon;
    /// Authored with the popup and not read: the thumbnail comes through the texture setter.
    Ref<bundles::Bundles> _bundles;
};

}  // namespace karvex::store
