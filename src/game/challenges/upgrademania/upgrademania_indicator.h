#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Image;
class Label;
class Widget;
}  // namespace karvex
namespace karvex::gear {
class GearData;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::challenges {

class UpgrademaniaService;

KARVEX_ENUM(UpgrademaniaIndicatorType, AnyWeapon, SpecialWeapons, DeziveRifle, AssaultRifle, Shotgun, Pistol,
            EquippedWeapon, SpecificWeapon, SpecificWeaponAcquisition, SpecificWeaponUpgrade, SpecificWeaponPartUpgrade,
            AnyWeaponOrGear, AnyGear, AnyFaceGear, AnyEyesGear, AnyJawGear, AnyHeadTopGear, AnyBodyArmorGear,
            AnyTorsoGear, AnyHandsGear, AnyLegsGear, AnyShoesGear, SpecificGear);

/// A badge that lights up while a mania discounts, or changes who may buy, what its button stands for.
class UpgrademaniaIndicator : public Component {
public:
    void Describe(Fields& fields) override;

    void SetType(UpgrademaniaIndicatorType type);
    void SetWeapon(const Ref<weapons::WeaponData>& weapon);
    void SetWeaponPart(weapons::WeaponPart part);
    /// A name that is no part changes nothing.
    void SetWeaponPartString(std::string_view partName);
    void SetGear(const Ref<gear::GearData>& gear);
    UpgrademaniaIndicatorType Type() const { return _type; }

    void UpdateState();
    bool GetActiveStatusForDiscountManiaFromType();
    bool GetActiveStatusForRequirementChangeManiaFromType();

    virtual void HideAllIndicators() = 0;
    virtual void ShowAllIndicators() = 0;
    virtual void ShowOnlyDiscountIndicators() = 0;
    virtual void ShowOnlyRequirementIndicators() = 0;
    virtual bool IsShowingNoIndicators() const = 0;
    virtual bool IsShowingOnlyDiscountIndicator() const = 0;
    virtual bool IsShowingOnlyAcquisitionChangeIndicator() const = 0;
    virtual bool IsShowingAllIndicators() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    UpgrademaniaService* Service();

    UpgrademaniaIndicatorType _type = UpgrademaniaIndicatorType::AnyWeapon;
    Ref<weapons::WeaponData> _specificWeapon;
    weapons::WeaponPart _specificWeaponPart = weapons::WeaponPart::Silencer;
    Ref<gear::GearData> _specificGear;
    Ref<UpgrademaniaService> _upgrademaniaService;
    bool _listening = false;
};

/// The two icon slots of a badge, in the order the icons show.
struct IndicatorSlots {
    Ref<Image> first;
    /// Some badges are authored with one slot only, so each use checks.
    Ref<Image> second;
    Sprite discountIcon;
    Sprite requirementChangeIcon;
    bool invertWhenShowingBoth = false;

    void HideAll();
    void ShowAll();
    void ShowOnly(const Sprite& icon);
    bool ShowsNone() const;
    bool ShowsOnly(const Sprite& icon) const;
    bool ShowsBoth() const;
};

/// The badge over a button: its icons, a border, and for a changed requirement the button's own look and labels.
class UpgrademaniaIndicatorWidget : public UpgrademaniaIndicator {
public:
    void Describe(Fields& fields) override;

    void HideAllIndicators() override;
    void ShowAllIndicators() override;
    void ShowOnlyDiscountIndicators() override;
    void ShowOnlyRequirementIndicators() override;
    bool IsShowingNoIndicators() const override { return _slots.ShowsNone(); }
    bool IsShowingOnlyDiscountIndicator() const override { return _slots.ShowsOnly(_slots.discountIcon); }
    bool IsShowingOnlyAcquisitionChangeIndicator() const override {
        return _slots.ShowsOnly(_slots.requirementChangeIcon);
    }
    bool IsShowingAllIndicators() const override { return _slots.ShowsBoth(); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void RestyleHost(bool requirementOnly);
    void ShowBorder(bool shown, Color color);

    int _depth = 15;
    std::vector<Ref<Widget>> _widgetsToSetDepth;
    IndicatorSlots _slots;
    // A widget's border is an outline drawn in one colour, not a surface with a material of its own: each state's
    // border look is that colour.
    Color _discountBorderColor = Color::Yellow;
    Color _requirementChangeBorderColor = Color::Cyan;
    Sprite _requirementChangeBackgroundSpriteName;
    Color _requirementChangeBackgroundTint = Color::White;
    Color _requirementChangeTextColor = Color::White;
    bool _hasBackground = false;
    bool _applyRequirementChangeColorToAllLabels = false;
    Sprite _originalBackgroundSpriteName = "ButtonGray";
    Color _originalBackgroundTint = Color::White;
    Ref<Image> _borderUI;
    std::vector<Ref<Label>> _labelsToChangeColorOnRequirementChange;
    std::vector<Ref<SceneObject>> _objectsToDeactivateIfHasRequirementChange;
    Color _originalTextColor = Color::White;
    Ref<Image> _backgroundUISprite;
};

/// The plain badge: only its two icons, nothing of its host.
class UpgrademaniaIndicatorCanvas : public UpgrademaniaIndicator {
public:
    void Describe(Fields& fields) override;

    void HideAllIndicators() override { _slots.HideAll(); }
    void ShowAllIndicators() override { _slots.ShowAll(); }
    void ShowOnlyDiscountIndicators() override { _slots.ShowOnly(_slots.discountIcon); }
    void ShowOnlyRequirementIndicators() override { _slots.ShowOnly(_slots.requirementChangeIcon); }
    bool IsShowingNoIndicators() const override { return _slots.ShowsNone(); }
    bool IsShowingOnlyDiscountIndicator() const override { return _slots.ShowsOnly(_slots.discountIcon); }
    bool IsShowingOnlyAcquisitionChangeIndicator() const override {
        return _slots.ShowsOnly(_slots.requirementChangeIcon);
    }
    bool IsShowingAllIndicators() const override { return _slots.ShowsBoth(); }

private:
    IndicatorSlots _slots;
};

/// Makes the shipped badge under itself the first time it is enabled.
class LazyUpgrademaniaIndicatorWidget : public Component {
public:
    static constexpr const char* TemplatePath = "Upgrademania/UpgrademaniaButtonIndicatorWidget";

    void Describe(Fields& fields) override;

    void SetType(UpgrademaniaIndicatorType type);
    const Ref<UpgrademaniaIndicatorWidget>& View() const { return _view; }

private:
    void OnEnable() override;

    UpgrademaniaIndicatorType _type = UpgrademaniaIndicatorType::AnyWeapon;
    /// Made on the first enabling; a type set before then is applied when it is made.
    Ref<UpgrademaniaIndicatorWidget> _view;
};

}  // namespace karvex::challenges
