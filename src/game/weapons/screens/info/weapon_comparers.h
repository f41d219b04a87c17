#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "engine/math/color.h"
#include "engine/scene/scene_object.h"
#include "game/weapons/model/params.h"

namespace karvex {
class Label;
}

namespace karvex::weapons {

/// Whether a requirement is met, or else asked for or demanded; in the order of urgency by which the rows are sorted.
KARVEX_ENUM(WeaponParamStatus, Ok = -1, Recommended = 0, Required = 1);

/// One row that tells whether one requirement is met. It hides when there is nothing to tell. A row has one label, as
/// the game has one text system.
class AbstractWeaponComparer : public Component {
public:
    virtual WeaponParamStatus Status() const = 0;
};

/// The row of one parameter.
class WeaponInfoParamComparer final : public AbstractWeaponComparer {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    /// Without current or recommended parameters the row hides. `upgraded` is the set after the upgrade that is
    /// being considered; with `showIconWhenEnough` a met requirement keeps its row.
    void SetParams(const Params* current, const Params* recommended, bool required, const Params* upgraded,
                   bool showIconWhenEnough);
    WeaponParamStatus Status() const override;
    bool ParamIsEnough(float current, float recommended) const;

private:
    void UpdateUI();
    /// Within the tolerance that missions give stability.
    bool Meets(const Params& params, float recommended) const;

    Param _paramType = Param::Damage;
    Ref<SceneObject> _recommendedIcon;
    Ref<SceneObject> _requiredIcon;
    Ref<SceneObject> _okIcon;
    /// Optional: a row may tell its state by its icons alone. Our widgets have one kind of text, so there is no second
    /// text of another toolkit to fill beside it.
    Ref<Label> _parameterLabel;
    std::string _parameterText;
    Color _okColor;
    Color _okUpgradeColor;
    Color _recommendedColor;
    Color _requiredColor;

    std::optional<Params> _currentParams;
    std::optional<Params> _recommendedParams;
    std::optional<Params> _upgradedParams;
    bool _paramsRequired = false;
    bool _showWhenEnough = false;
};

/// The row of one category that the mission may allow.
class WeaponInfoComparer final : public AbstractWeaponComparer {
public:
    void Describe(Fields& fields) override;

    /// Shown only when the mission allows this row's own category.
    void SetParams(Category selected, const std::vector<Category>& allowed, bool required);
    WeaponParamStatus Status() const override;
    /// The last of the categories has no "or" after it.
    void SetIsLast(bool isLast) { _orObject->SetActive(!isLast); }

private:
    void UpdateUI();

    Category _category = Category::None;
    Ref<SceneObject> _recommendedIcon;
    Ref<SceneObject> _requiredIcon;
    Ref<SceneObject> _okIcon;
    Ref<SceneObject> _orObject;

    std::vector<Category> _allowedCategories;
    Category _selectedCategory = Category::None;
    bool _required = false;
};

/// The row of the highest tier that the mission takes.
class WeaponTierComparer final : public AbstractWeaponComparer {
public:
    void Describe(Fields& fields) override;

    void Setup(bool isRequirementMet, int regionMaxTier);
    WeaponParamStatus Status() const override {
        return _isRequirementMet ? WeaponParamStatus::Ok : WeaponParamStatus::Required;
    }

private:
    /// Optional, as the row's text is.
    Ref<Label> _labelMaxTier;
    Ref<SceneObject> _iconCheckmark;
    Ref<SceneObject> _iconRequired;

    bool _isRequirementMet = false;
};

}  // namespace karvex::weapons
