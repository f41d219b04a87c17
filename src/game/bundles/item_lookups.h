#pragma once

#include <string>
#include <string_view>

#include "base/ref.h"
#include "game/store/currency.h"

namespace karvex::gear {
class GearData;
class TemporaryBoostData;
}  // namespace karvex::gear

namespace karvex::store {
class IBuyable;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::bundles {

/// Items by their unique ids; empty when there is none.
namespace GetItemData {

Ref<gear::GearData> GetGearFromId(std::string_view id);
Ref<weapons::WeaponData> GetWeaponFromId(std::string_view id);
/// A pattern before a decal.
Ref<gear::TemporaryBoostData> GetTemporaryBoostFromId(std::string_view id);
// TODO(mods): GenerateModItem and GetSpecialBulletDataFromReward.

}  // namespace GetItemData

namespace IBuyableExtensions {

/// The first of soft, hard and PvP in which it costs anything; else `Invalid`.
store::CurrencyType Currency(const store::IBuyable& buyable);
bool IsFree(const store::IBuyable& buyable);

}  // namespace IBuyableExtensions

/// The application's package identifiers.
namespace BundleId {

/// This edition's.
const std::string& Id();
const std::string& KoreaId();
const std::string& iOSId();

}  // namespace BundleId

}  // namespace karvex::bundles
