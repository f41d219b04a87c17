#include "game/metagame/records/rewards.h"

#include <fmt/core.h>

#include "base/fields.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::metagame {

namespace {

std::string TitleOf(const core::LongItemData* item) {
    return item ? item->Title() : std::string();
}

}  // namespace

std::string IAPItems::GetTitle() const {
    using localization::Localization;
    if (gold > 0) return Localization::Get("SoftCurrencyName");
    if (tokens > 0) return Localization::Get("PvPCurrencyName");
    if (gems > 0) return Localization::Get("HardCurrencyName");
    if (!weapons.empty()) return TitleOf(App::User().GetGearFromId(weapons.front()));
    if (!gears.empty()) return TitleOf(App::GearManager().GetGearFromId(gears.front()));
    if (!temporaryBoosts.empty()) return TitleOf(App::GearManager().GetBoostById(temporaryBoosts.front().id));
    if (!genericCurrencies.empty()) return Localization::Get(genericCurrencies.begin()->first);
    // The loot-box service and the bullet manager are found among the published services, which exist only once the
    // application has made them: a bundle titled before then has no title for these.
    if (!lootBoxes.empty()) {
        // By the box's look in the asset table, the same entry that the box's own data points to, which is there
        // before the service has fetched its boxes. Its name is written as every box's is: without the colour
        // placeholder of the box's own screens, in capitals.
        if (const auto* service = app::Holdings::Find<economy::LootBoxService>()) {
            const economy::LootBoxAssetTable* table = service->GetLootBoxAssetTable();
            return economy::LootBoxService::LootBoxName(
                table ? table->GetLootBoxVisualItemData(lootBoxes.front().lootBoxVisualID) : nullptr);
        }
    }
    if (!specialBullets.empty()) {
        if (const auto* manager = app::Holdings::Find<mods::SpecialBulletManager>())
            return TitleOf(manager->GetBulletById(specialBullets.front().id));
    }
    return {};
}

std::string CurrencyReward::ToString() const {
    return fmt::format("Gold: {0}; Gems: {1}; Tokens: {2}", gold, gems, tokens);
}

void CurrencyReward::Describe(Fields& fields) {
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
}

void SubscriptionReward::Describe(Fields& fields) {
    fields("weapon", weapon);
    fields("gear", gear);
    fields("mods", mods);
    fields("currency", currency);
}

void PlayerRewards::Describe(Fields& fields) {
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
    fields("pvpEnergy", pvpEnergy);
    fields("zivazAruEnergy", zivazAruEnergy);
}

void LootBoxOffer::Describe(Fields& fields) {
    fields("lootBoxID", lootBoxID);
    fields("lootBoxVisualID", lootBoxVisualID);
    fields("amount", amount);
    fields("receipts", receipts);
}

void ItemAmount::Describe(Fields& fields) {
    fields("id", id);
    fields("amount", amount);
}

void TemporaryBoostDataOffers::Describe(Fields& fields) {
    fields("id", id);
    fields("amount", amount);
}

ItemAmount ItemAmount::Convert(const mods::SpecialBulletStoreData& storeData) {
    return {storeData.data->UniqueId(), storeData.amount};
}

ItemAmount ItemAmount::Copy(const ItemAmount& other) {
    return {other.id, other.amount};
}

void IAPItems::Describe(Fields& fields) {
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
    fields("weapons", weapons);
    fields("gears", gears);
    fields("temporaryBoosts", temporaryBoosts);
    fields("genericCurrencies", genericCurrencies);
    fields("lootBoxes", lootBoxes);
    fields("specialBullets", specialBullets);
}

void ModReward::Describe(Fields& fields) {
    fields("id", id);
    fields("level", level);
}

void Reward::Describe(Fields& fields) {
    fields("currency", currency);
    fields("gearIds", gearIds);
    fields("modIds", modIds);
    fields("temporaryBoostIds", temporaryBoostIds);
    fields("weaponIds", weaponIds);
    fields("modPackIds", modPackIds).OmitNull();
    fields("genericCurrencies", genericCurrencies).OmitNull();
}

}  // namespace karvex::metagame
