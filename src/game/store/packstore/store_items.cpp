#include "game/store/packstore/store_items.h"

#include "base/log.h"
#include "game/bundles/item_lookups.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/records/rewards.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

template <class Item, class Lookup>
std::vector<Ref<Item>> Resolve(const std::vector<std::string>& ids, Lookup lookup) {
    std::vector<Ref<Item>> items;
    for (const std::string& id : ids) {
        if (Ref<Item> item = lookup(id)) {
            items.push_back(std::move(item));
        } else {
            Log::Warning("A pack names the unknown item '{}', which is left out", id);
        }
    }
    return items;
}

std::vector<mods::SpecialBulletStoreData> ResolveBullets(const std::vector<metagame::ItemAmount>& bulletInfos) {
    std::vector<mods::SpecialBulletStoreData> bullets;
    for (const metagame::ItemAmount& info : bulletInfos) {
        mods::SpecialBulletStoreData bullet = bundles::GetItemData::GetSpecialBulletDataFromReward(info);
        if (bullet.data) {
            bullets.push_back(std::move(bullet));
        } else {
            Log::Warning("A pack names the unknown special bullet '{}', which is left out", info.id);
        }
    }
    return bullets;
}

}  // namespace

StoreItems::StoreItems(std::int64_t gold, int diamonds, int tokens, const std::vector<std::string>& weaponIds,
                       const std::vector<std::string>& gearIds, std::vector<mods::ModItemPtr> modItems,
                       const std::vector<std::string>& temporaryBoostIds,
                       OrderedMap<std::string, int> genericCurrencies,
                       const std::vector<metagame::ItemAmount>& specialBulletsDataList)
    : StoreItems(gold, diamonds, tokens, Resolve<weapons::WeaponData>(weaponIds, bundles::GetItemData::GetWeaponFromId),
                 Resolve<gear::GearData>(gearIds, bundles::GetItemData::GetGearFromId), std::move(modItems),
                 Resolve<gear::TemporaryBoostData>(temporaryBoostIds, bundles::GetItemData::GetTemporaryBoostFromId),
                 std::move(genericCurrencies), ResolveBullets(specialBulletsDataList)) {}

StoreItems::StoreItems(std::int64_t gold, int diamonds, int tokens, std::vector<Ref<weapons::WeaponData>> weapons,
                       std::vector<Ref<gear::GearData>> gears, std::vector<mods::ModItemPtr> mods,
                       std::vector<Ref<gear::TemporaryBoostData>> temporaryBoosts,
                       OrderedMap<std::string, int> genericCurrencies,
                       std::vector<mods::SpecialBulletStoreData> specialBullets)
    : Gold(gold),
      Diamonds(diamonds),
      Tokens(tokens),
      _weapons(std::move(weapons)),
      _gears(std::move(gears)),
      _mods(std::move(mods)),
      _temporaryBoosts(std::move(temporaryBoosts)),
      _specialBullets(std::move(specialBullets)),
      _genericCurrencies(std::move(genericCurrencies)) {}

}  // namespace karvex::store
