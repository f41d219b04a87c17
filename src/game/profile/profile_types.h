#pragma once

// The types of other features that the profile holds or answers with.

namespace karvex::campaign {
class LevelData;
class LevelList;
class RegionData;
class SinglePlayerProgressionRepository;
enum class LevelType;
}  // namespace karvex::campaign

namespace karvex::core {
class GenericItemData;
class ItemData;
}  // namespace karvex::core

namespace karvex::economy {
class RewardsData;
}

namespace karvex::gear {
class GearData;
}  // namespace karvex::gear

namespace karvex::store {
class CurrencyItemData;
class IapIdChooserFactory;
class IBuyable;
class IConsumableItem;
class Store;
class StoreItemPackData;
class TimeRechargeableItemData;
enum class Currency;
}  // namespace karvex::store

namespace karvex::weapons {
class WeaponData;
}
