/*
 * Credits currencies, weapons, gear, boosts and special bullets straight to the running
 * application's profile. Grants of a single item go through one local helper, which raises the
 * stored amount and asks for a save. The currency map and the special bullets are applied by their
 * own services instead, so those two methods ask for the save themselves.
 */
#include "game/store/rewards/profile_reward_applier.h"

#include "game/app/app.h"
#include "game/app/save/save_collected.h"
#include "game/economy/currency/currency_service.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/records/rewards.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

// A grant is saved with the next frame, during a mission too: the server has given it once, and may not again.
void Add(core::LongItemData* item, std::int64_t quantity) {
    // The quantity is added to what is held: 5 with a grant of 3 becomes 8. A null item skips the
    // addition, but the save is still requested.
    if (item) item->SetLongAmount(item->LongAmount() + quantity);
    app::SaveCollected();
}

}  // namespace

void ProfileRewardApplier::GiveDiamonds(int quantity) {
    Add(&App::User().HardCurrencyData(), quantity);
}
void ProfileRewardApplier::GiveGold(std::int64_t quantity) {
    Add(&App::User().SoftCurrencyData(), quantity);
}
void ProfileRewardApplier::GiveBattleTokens(int quantity) {
    Add(&App::User().PVPCurrencyData(), quantity);
}

void ProfileRewardApplier::GiveGenericCurrency(const OrderedMap<std::string, int>& currencies) {
    App::ServicesProvider().GetCurrencyService().UpdateCurrencies(currencies);
    app::SaveCollected();
}

void ProfileRewardApplier::GiveWeapon(const std::string& weaponId) {
    core::ItemData* item = App::User().Inventory().FindUniqueId(weaponId).Get();
    Add(item, 1);
    // A null item stays null through the cast, so an id that found nothing ends here, as does an
    // item that is no weapon.
    if (auto* weapon = dynamic_cast<weapons::WeaponData*>(item)) weapon->ShouldMaximizeSinglePlayerUpgradesWeapon();
}

void ProfileRewardApplier::GiveGear(const std::string& gearId) {
    Add(App::GearManager().GetGearFromId(gearId).Get(), 1);
}

void ProfileRewardApplier::GiveTemporaryBoost(const metagame::TemporaryBoostDataOffers& temporaryBoost) {
    Add(App::GearManager().GetBoostById(temporaryBoost.id).Get(), temporaryBoost.amount);
}

void ProfileRewardApplier::GiveTemporaryBoostById(const std::string& id) {
    GiveTemporaryBoost({id, 1});
}

void ProfileRewardApplier::GiveSpecialBullet(const metagame::ItemAmount& bulletInfo) {
    if (const Ref<mods::SpecialBulletData> bullet = App::SpecialBulletManager().GetBulletById(bulletInfo.id))
        bullet->BuyApply(bulletInfo.amount);
    // Outside the condition, so the save is requested even when no bullet has that id, just as
    // `Add` does for a null item.
    app::SaveCollected();
}

}  // namespace karvex::store
