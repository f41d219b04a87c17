#pragma once

#include "base/ref.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Component;
}
namespace karvex::store {
class IBuyable;
}
namespace karvex::ui {
class ScreenViewPresenter;
}

// How the weapon screens reach the rest of the menus.
namespace karvex::weapons {

/// The presenter of the interface that the view is part of.
ui::ScreenViewPresenter& PresenterOf(const Component& view);
/// Every menu component that leads to the arsenal comes through here with its presenter, which makes or finds the
/// arsenal window and opens its screen: nothing hands the window and the screen to those components at the menus'
/// start, since windows are made on demand from templates, which cannot point at one another; so there is no injector
/// of the arsenal, nor a go-to-arsenal interface for one to fill.
void OpenArsenal(ui::ScreenViewPresenter& presenter, WeaponData& weapon);
/// Without a weapon, the arsenal chooses one of that list.
void OpenArsenal(ui::ScreenViewPresenter& presenter, Category category, bool special, const Ref<WeaponData>& weapon);
/// Has the top bar show the generic currency that the item costs, or else its default one.
void SelectTopBarCurrency(const store::IBuyable* item);
/// Whether an upgrade of that part, or of any part of that weapon, waits to be fitted.
bool HasUpgradeArrived(const UpgradablePart& part);
bool HasUpgradeArrived(const WeaponData& weapon);

}  // namespace karvex::weapons
