#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/signal.h"
#include "game/weapons/model/params.h"

namespace karvex::weapons {

/// Tells a panel which weapon to describe, and by which of its sets of numbers.
class IWeaponParamsInfoInput : public Tracked {
public:
    virtual ~IWeaponParamsInfoInput() = default;

    /// Raised when the numbers to show have changed.
    virtual Signal<>& ParametersChanged() = 0;
    virtual Ref<WeaponData> Weapon() const = 0;
    virtual void SetWeapon(const Ref<WeaponData>& weapon) = 0;
    // All three are empty without a weapon.
    virtual std::optional<Params> BaseParameters() const = 0;
    /// After the upgrade that is being considered.
    virtual std::optional<Params> ModifiedParameters() const = 0;
    virtual std::optional<Params> MaxedOutParameters() const = 0;
};

/// Describes no weapon, whatever it is given: a panel's source until a screen sets one. A signal takes whoever
/// subscribes; this one is never raised, so a panel that listens to it hears nothing.
class NullWeaponParamsInfoInput final : public IWeaponParamsInfoInput {
public:
    Signal<>& ParametersChanged() override { return _parametersChanged; }
    Ref<WeaponData> Weapon() const override { return nullptr; }
    void SetWeapon(const Ref<WeaponData>&) override {}
    std::optional<Params> BaseParameters() const override { return std::nullopt; }
    std::optional<Params> ModifiedParameters() const override { return std::nullopt; }
    std::optional<Params> MaxedOutParameters() const override { return std::nullopt; }

private:
    Signal<> _parametersChanged;
};

/// A weapon as the player has it, with one more level of a part, and fully upgraded. It follows the weapon's upgrades.
class UpgradedParamsWeaponInfo final : public IWeaponParamsInfoInput {
public:
    UpgradedParamsWeaponInfo(Ref<WeaponData> currentWeapon, bool showMaxUpgrades, std::string upgradePart = {});
    /// The empty source while the player has no weapon selected.
    static std::shared_ptr<IWeaponParamsInfoInput> ForCurrentlySelectedWeapon(bool showMaxUpgrades = false,
                                                                              std::string upgradePart = {});

    Signal<>& ParametersChanged() override { return _parametersChanged; }
    Ref<WeaponData> Weapon() const override { return _currentWeapon; }
    /// Another weapon raises `ParametersChanged`.
    void SetWeapon(const Ref<WeaponData>& weapon) override;
    std::optional<Params> BaseParameters() const override;
    std::optional<Params> ModifiedParameters() const override;
    std::optional<Params> MaxedOutParameters() const override;

private:
    Signal<> _parametersChanged;
    /// The part whose next level is previewed; empty for none.
    std::string _upgradePart;
    Ref<WeaponData> _currentWeapon;
    bool _showMaxUpgrades;
};

/// A weapon without its materials, and with them.
class MaterialsParamsInfoInput final : public IWeaponParamsInfoInput {
public:
    explicit MaterialsParamsInfoInput(Ref<WeaponData> weapon) : _weaponData(std::move(weapon)) {}

    Signal<>& ParametersChanged() override { return _parametersChanged; }
    Ref<WeaponData> Weapon() const override { return _weaponData; }
    /// Another weapon raises `ParametersChanged`.
    void SetWeapon(const Ref<WeaponData>& weapon) override;
    std::optional<Params> BaseParameters() const override;
    std::optional<Params> ModifiedParameters() const override;
    std::optional<Params> MaxedOutParameters() const override { return std::nullopt; }

private:
    Signal<> _parametersChanged;
    Ref<WeaponData> _weaponData;
};

}  // namespace karvex::weapons
