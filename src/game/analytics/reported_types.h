#pragma once

// The types of other features that analytics reports on.

namespace karvex::campaign {
class LevelData;
}

namespace karvex::economy {
struct ClaimableReceipt;
}  // namespace karvex::economy

namespace karvex::gear {
class DecalData;
class GearData;
class GearUpgrade;
class PatternData;
class TemporaryBoostData;
}  // namespace karvex::gear

namespace karvex::mods {
class ModData;
class ModItem;
struct SpecialBulletStoreData;
}  // namespace karvex::mods

namespace karvex::store {
enum class Currency;
class CurrencyItemData;
class IBuyable;
struct IapId;
struct IapReward;
}  // namespace karvex::store

namespace karvex::weapons {
class UpgradablePart;
class WeaponData;
}  // namespace karvex::weapons
