#include "game/metagame/records/rewards.h"

#include <fmt/core.h>

#include "base/fields.h"

namespace karvex::metagame {

std::string CurrencyReward::ToString() const {
    return fmt::format("Gold: {}; Gems: {}; Tokens: {}", gold, gems, tokens);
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
    fields("modPackIds", modPackIds);
    fields("genericCurrencies", genericCurrencies);
}

}  // namespace karvex::metagame
