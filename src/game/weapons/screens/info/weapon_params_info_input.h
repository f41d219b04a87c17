#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/signal.h"
#include "game/weapons/model/params.h"

namespace karvex::weapons {

/// Tells a panel which weapon to describe, and by which of its sets of numbers. The weapon and the change event are
/// kept here for every source, rather than by each: a signal cannot be declared abstract, and each source changes its
/// weapon alike, telling the panel when it is another.
class IWeaponParamsInfoInput : public Tracked {
public:
    Signal<> ParametersChanged;

    virtual ~IWeaponParamsInfoInput() = default;

    Ref<WeaponData> Weapon() const { return _weapon; }
    virtual void SetWeapon(const Ref<WeaponData>& weapon);

    // All three are empty without a weapon.
    virtual std::optional<Params> BaseParameters() const = 0;
    /// After the upgrade that is being considered.
    virtual std::optional<Params> ModifiedParameters() const = 0;
    virtual std::optional<Params> MaxedOutParameters() const = 0;

protected:
    explicit IWeaponParamsInfoInput(Ref<WeaponData> weapon) : _weapon(std::move(weapon)) {}

private:
    Ref<WeaponData> _weapon;
};

/// Describes no weapon, whatever it is given: a panel's source until a screen sets one. Its event is never raised, so
/// the panel that listens to it hears nothing.
class NullWeaponParamsInfoInput final : public IWeaponParamsInfoInput {
public:
    NullWeaponParamsInfoInput() : IWeaponParamsInfoInput(nullptr) {}

    void SetWeapon(const Ref<WeaponData>&) override {}
    std::optional<Params> BaseParameters() const override { return std::nullopt; }
    std::optional<Params> ModifiedParameters() const override { return std::nullopt; }
    std::optional<Params> MaxedOutParameters() const override { return std::nullopt; }
};

/// A weapon as the player has it, with one more level of a part, and fully upgraded. It follows the weapon's upgrades.
class UpgradedParamsWeaponInfo final : public IWeaponParamsInfoInput {
public:
    UpgradedParamsWeaponInfo(Ref<WeaponData> currentWeapon, bool showMaxUpgrades, std::string upgradePart = {});
    /// The empty source while the player has no weapon selected.
    static std::shared_ptr<IWeaponParamsInfoInput> ForCurrentlySelectedWeapon(bool showMaxUpgrades = false,
                                                                              std::string upgradePart = {});

    std::optional<Params> BaseParameters() const override;
    std::optional<Params> ModifiedParameters() const override;
    std::optional<Params> MaxedOutParameters() const override;

private:
    bool _showMaxUpgrades;
    std::string _upgradePart;
};

/// A weapon without its materials, and with them.
class MaterialsParamsInfoInput final : public IWeaponParamsInfoInput {
public:
    explicit MaterialsParamsInfoInput(Ref<WeaponData> weapon) : IWeaponParamsInfoInput(std::move(weapon)) {}

    std::optional<Params> BaseParameters() const override;
    std::optional<Params> ModifiedParameters() const override;
    std::optional<Params> MaxedOutParameters() const override { return std::nullopt; }
};

}  // namespace karvex::weapons
