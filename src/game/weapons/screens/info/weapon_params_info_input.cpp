/*
 * Supplies the parameter sets that a panel compares, asking the weapon for them at each call
 * instead of storing them. One source reads a weapon's upgrades, the other its parameters in two
 * game modes. Both signal a change of weapon, and the first also signals an upgrade of the weapon
 * it holds; a listener then has to ask for the numbers again.
 */
#include "game/weapons/screens/info/weapon_params_info_input.h"

#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_configs.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

UpgradedParamsWeaponInfo::UpgradedParamsWeaponInfo(Ref<WeaponData> currentWeapon, bool showMaxUpgrades,
                                                   std::string upgradePart)
    : _upgradePart(std::move(upgradePart)),
      _currentWeapon(std::move(currentWeapon)),
      _showMaxUpgrades(showMaxUpgrades) {
    App::User().Inventory().ItemUpgradeChanged.Subscribe(this,
                                                         [this](core::ItemData& item, const std::string&, int, int) {
                                                             // Without a weapon the pointer is null and matches
                                                             // no item, so nothing is raised.
                                                             if (Weapon() == &item) _parametersChanged();
                                                         });
}

void UpgradedParamsWeaponInfo::SetWeapon(const Ref<WeaponData>& weapon) {
    // `std::exchange` stores the new weapon before the signal is raised, so listeners that ask at
    // once already get its numbers. Setting the same weapon again raises nothing.
    if (std::exchange(_currentWeapon, weapon) != weapon) _parametersChanged();
}

void MaterialsParamsInfoInput::SetWeapon(const Ref<WeaponData>& weapon) {
    if (std::exchange(_weaponData, weapon) != weapon) _parametersChanged();
}

std::shared_ptr<IWeaponParamsInfoInput> UpgradedParamsWeaponInfo::ForCurrentlySelectedWeapon(bool showMaxUpgrades,
                                                                                             std::string upgradePart) {
    // The selection is read once, here. The source made from it does not follow later selections
    // by itself; its holder must call `SetWeapon`.
    const Ref<WeaponData> selected = App::User().SelectedWeapon();
    if (!selected) return std::make_shared<NullWeaponParamsInfoInput>();
    return std::make_shared<UpgradedParamsWeaponInfo>(selected, showMaxUpgrades, std::move(upgradePart));
}

// A source may be handed no weapon (`SetWeapon` with none); it then answers none throughout, as the empty source does.
std::optional<Params> UpgradedParamsWeaponInfo::BaseParameters() const {
    if (!Weapon()) return std::nullopt;
    return Weapon()->UpgradedParams();
}

std::optional<Params> UpgradedParamsWeaponInfo::ModifiedParameters() const {
    if (!Weapon() || _upgradePart.empty()) return std::nullopt;
    // Asks for one level more of the named part; without a part there is nothing to preview and
    // the answer is empty.
    return Weapon()->GetUpgradedParamsForPart(_upgradePart, 1);
}

std::optional<Params> UpgradedParamsWeaponInfo::MaxedOutParameters() const {
    // Empty unless the creator asked for maximum values, so a panel must handle their absence even
    // with a weapon.
    if (!Weapon() || !_showMaxUpgrades) return std::nullopt;
    return ArsenalScreenConfig::Get().ShowAbsoluteMaxStats() ? Weapon()->AbsoluteMaxedParams()
                                                             : Weapon()->MaxedParams();
}

std::optional<Params> MaterialsParamsInfoInput::BaseParameters() const {
    if (!Weapon()) return std::nullopt;
    return Weapon()->GetParamsByContext(GameMode::Default);
}

std::optional<Params> MaterialsParamsInfoInput::ModifiedParameters() const {
    if (!Weapon()) return std::nullopt;
    // The base set comes from the default mode and this one from PVP, so the two differ only where
    // the weapon's parameters depend on the mode.
    return Weapon()->GetParamsByContext(GameMode::PVP);
}

}  // namespace karvex::weapons
