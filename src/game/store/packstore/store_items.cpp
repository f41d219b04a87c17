/*
 * Builds the record of a pack's contents either from ids or from items already found. Both
 * constructors move the generic currencies in, then fill each list through `SetListData`, which
 * copies a list as it is or passes its elements through a selector. The two helpers at the top are
 * such selectors: for an id that finds nothing they log a warning and answer none, which drops the
 * element.
 */
#include "game/store/packstore/store_items.h"

#include "base/log.h"
#include "game/bundles/item_lookups.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/records/rewards.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

/// The item an id names; an unknown one is left out of the pack, and said so, since the configuration names it.
template <class Item, class Lookup>
auto Known(Lookup lookup) {
    // The lookup is captured by value, since the lambda outlives this call. For the ids "a", "x"
    // and "b" with "x" unknown, the list holds the items of "a" and "b", so positions need not
    // match those of the ids.
    return [lookup](const std::string& id) -> std::optional<Ref<Item>> {
        if (Ref<Item> item = lookup(id)) return item;
        Log::Warning("A pack names the unknown item '{}', which is left out", id);
        return std::nullopt;
    };
}

std::optional<mods::SpecialBulletStoreData> KnownBullet(const metagame::ItemAmount& info) {
    mods::SpecialBulletStoreData bullet = bundles::GetItemData::GetSpecialBulletDataFromReward(info);
    // The lookup answers a record by value, so a failed one shows only in its empty `data`.
    if (bullet.data) return bullet;
    Log::Warning("A pack names the unknown special bullet '{}', which is left out", info.id);
    return std::nullopt;
}

}  // namespace

StoreItems::StoreItems(std::int64_t gold, int diamonds, int tokens, const std::vector<std::string>& weaponIds,
                       const std::vector<std::string>& gearIds, std::vector<mods::ModItemPtr> modItems,
                       const std::vector<std::string>& temporaryBoostIds,
                       OrderedMap<std::string, int> genericCurrencies,
                       const std::vector<metagame::ItemAmount>& specialBulletsDataList)
    : Gold(gold), Diamonds(diamonds), Tokens(tokens), _genericCurrencies(std::move(genericCurrencies)) {
    SetListData(&weaponIds, Known<weapons::WeaponData>(bundles::GetItemData::GetWeaponFromId), _weapons);
    SetListData(&gearIds, Known<gear::GearData>(bundles::GetItemData::GetGearFromId), _gears);
    SetListData(&modItems, _mods);
    SetListData(&temporaryBoostIds, Known<gear::TemporaryBoostData>(bundles::GetItemData::GetTemporaryBoostFromId),
                _temporaryBoosts);
    SetListData(&specialBulletsDataList, KnownBullet, _specialBullets);
}

// Nothing is looked up or dropped here: each list keeps its length and order, empty references
// included.
StoreItems::StoreItems(std::int64_t gold, int diamonds, int tokens, std::vector<Ref<weapons::WeaponData>> weapons,
                       std::vector<Ref<gear::GearData>> gears, std::vector<mods::ModItemPtr> mods,
                       std::vector<Ref<gear::TemporaryBoostData>> temporaryBoosts,
                       OrderedMap<std::string, int> genericCurrencies,
                       std::vector<mods::SpecialBulletStoreData> specialBullets)
    : Gold(gold), Diamonds(diamonds), Tokens(tokens), _genericCurrencies(std::move(genericCurrencies)) {
    SetListData(&weapons, _weapons);
    SetListData(&gears, _gears);
    SetListData(&mods, _mods);
    SetListData(&temporaryBoosts, _temporaryBoosts);
    SetListData(&specialBullets, _specialBullets);
}

}  // namespace karvex::store
