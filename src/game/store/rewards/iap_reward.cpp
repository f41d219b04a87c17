/*
 * Builds a reward either from the items that the game server lists or from a store pack, whose
 * entries are sorted by the type of their item.
 */
#include "game/store/rewards/iap_reward.h"

#include "game/gear/gear_data.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {

IapReward::IapReward(const metagame::IAPItems& items)
    : Gold(items.gold),
      Gems(items.gems),
      Tokens(items.tokens),
      Weapons(items.weapons),
      Gears(items.gears),
      TemporaryBoosts(items.temporaryBoosts),
      GenericCurrencies(items.genericCurrencies),
      LootBoxOffer(items.lootBoxes),
      SpecialBullets(items.specialBullets) {}

// Fills only currencies, weapons and gear; the other fields keep their empty defaults.
IapReward::IapReward(const StoreItemPackData& pack) {
    for (const PackItem& entry : pack.Items()) {
        const core::LongItemData* item = entry.Item().Get();
        // An entry without an item fails each of these casts, since casting a null pointer gives
        // null, and so adds nothing.
        if (const auto* currency = dynamic_cast<const CurrencyItemData*>(item)) {
            if (currency->Type() == Currency::Soft) Gold = entry.Amount();
            if (currency->Type() == Currency::Hard) Gems = static_cast<int>(entry.Amount());
            if (currency->Type() == Currency::PVP) Tokens = static_cast<int>(entry.Amount());
        } else if (dynamic_cast<const weapons::WeaponData*>(item)) {
            // Only the id is kept, once per entry; the entry's amount is not read for weapons or
            // gear.
            Weapons.push_back(item->UniqueId());
        } else if (dynamic_cast<const gear::GearData*>(item)) {
            Gears.push_back(item->UniqueId());
        }
    }
}

}  // namespace karvex::store
