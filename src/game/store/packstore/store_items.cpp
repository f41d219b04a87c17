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

}  // namespace

StoreItems::StoreItems(std::int64_t gold, int diamonds, int tokens, const std::vector<std::string>& weaponIds,
                       const std::vector<std::string>& gearIds, const std::vector<std::string>& temporaryBoostIds,
                       OrderedMap<std::string, int> genericCurrencies)
    : StoreItems(gold, diamonds, tokens, Resolve<weapons::WeaponData>(weaponIds, bundles::GetItemData::GetWeaponFromId),
                 Resolve<gear::GearData>(gearIds, bundles::GetItemData::GetGearFromId),
                 Resolve<gear::TemporaryBoostData>(temporaryBoostIds, bundles::GetItemData::GetTemporaryBoostFromId),
                 std::move(genericCurrencies)) {}

StoreItems::StoreItems(std::int64_t gold, int diamonds, int tokens, std::vector<Ref<weapons::WeaponData>> weapons,
                       std::vector<Ref<gear::GearData>> gears,
                       std::vector<Ref<gear::TemporaryBoostData>> temporaryBoosts,
                       OrderedMap<std::string, int> genericCurrencies)
    : Gold(gold),
      Diamonds(diamonds),
      Tokens(tokens),
      _weapons(std::move(weapons)),
      _gears(std::move(gears)),
      _temporaryBoosts(std::move(temporaryBoosts)),
      _genericCurrencies(std::move(genericCurrencies)) {}

StoreItems StoreItems::FromReward(const metagame::Reward& reward) {
    StoreItems items(reward.currency.gold, reward.currency.gems, reward.currency.tokens, reward.weaponIds,
                     reward.gearIds, reward.temporaryBoostIds, reward.genericCurrencies);
    std::vector<mods::ModItemPtr> mods;
    for (const metagame::ModReward& mod : reward.modIds) {
        if (mods::ModItemPtr item = bundles::GetItemData::GenerateModItem(mod.id, mod.level))
            mods.push_back(std::move(item));
    }
    items.SetMods(std::move(mods));
    return items;
}

}  // namespace karvex::store
