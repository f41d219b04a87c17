#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/scene_object.h"
#include "game/weapons/model/params.h"

namespace karvex {
class Label;
}

namespace karvex::weapons {

/// In the order of urgency.
enum class WeaponParamStatus { Ok = -1, Recommended = 0, Required = 1 };

/// A weapon beside what a mission asks of one.
struct WeaponComparison {
    Params current;
    /// After the upgrade that is being considered.
    std::optional<Params> upgraded;
    Category category = Category::None;
    int tier = 0;

    Params requirements;
    /// Empty allows any.
    std::vector<Category> allowedCategories;
    /// Empty when the mission takes any tier.
    std::optional<int> maxTier;
    /// Falling short keeps the mission from starting.
    bool required = false;
    /// Whether the parameters that are met have a row too.
    bool showWhenEnough = true;

    /// Of that weapon, as the player has it, with the selected mission.
    static WeaponComparison ForSelectedLevel(const WeaponData& weapon);
};

/// One row that tells whether one requirement is met. It hides when there is nothing to tell. Every kind of row
/// compares against the one `WeaponComparison`, in place of a setter of its own per kind, so that a list fills all of
/// its rows in one pass; values are floats, compared by the parameter's own rule. A row has one label, as the game has
/// one text system.
class AbstractWeaponComparer : public Component {
public:
    /// Has every row below `rows` compare, and puts the most urgent first. Answers whether any is shown.
    static bool CompareAll(Transform& rows, const WeaponComparison& comparison);

    void Describe(Fields& fields) override;
    WeaponParamStatus Status() const { return _status; }

protected:
    virtual void Compare(const WeaponComparison& comparison) = 0;
    /// Among rows of the same status, the higher come first.
    virtual int Rank() const { return 0; }
    void SetStatus(bool isMet, bool isRequired);

private:
    Ref<SceneObject> _okIcon;
    Ref<SceneObject> _recommendedIcon;
    Ref<SceneObject> _requiredIcon;
    WeaponParamStatus _status = WeaponParamStatus::Ok;
};

/// The row of one parameter.
class WeaponInfoParamComparer final : public AbstractWeaponComparer {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

private:
    void Compare(const WeaponComparison& comparison) override;

    Param _paramType = Param::Damage;
    Ref<Label> _parameterLabel;
    std::string _parameterText;
    Color _okColor;
    Color _okUpgradeColor;
    Color _recommendedColor;
    Color _requiredColor;
};

/// The row of one category that the mission may allow.
class WeaponInfoComparer final : public AbstractWeaponComparer {
public:
    void Describe(Fields& fields) override;
    /// The last of the categories has no "or" after it.
    void SetIsLast(bool isLast) { _orObject->SetActive(!isLast); }

private:
    void Compare(const WeaponComparison& comparison) override;
    int Rank() const override { return 1; }

    Category _category = Category::None;
    Ref<SceneObject> _orObject;
};

/// The row of the highest tier that the mission takes.
class WeaponTierComparer final : public AbstractWeaponComparer {
public:
    void Describe(Fields& fields) override;

private:
    void Compare(const WeaponComparison& comparison) override;
    int Rank() const override { return 2; }

    Ref<Label> _labelMaxTier;
};

}  // namespace karvex::weapons
