#pragma once

#include <string>
#include <string_view>

#include "base/ref.h"
#include "game/metagame/records/rewards.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/model/mod_item.h"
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
/// At that level, without experience or expiry; none for an unknown id.
mods::ModItemPtr GenerateModItem(std::string_view id, int level);
/// The bullet of that id, which may be none, with the amount.
mods::SpecialBulletStoreData GetSpecialBulletDataFromReward(const metagame::ItemAmount& reference);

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
