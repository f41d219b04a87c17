#include "game/store/rewards/iap_reward_applier.h"

#include "base/fields.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/remoteconfig/personal_offers_rewards_service.h"
#include "game/store/multipliers.h"

namespace karvex::store {

IapReward IapRewardApplier::WithMultipliedGold(IapReward reward) {
    reward.Gold = App::IapSoftCurrencyMultiplier().GetMultipliedValue(reward.Gold);
    return reward;
}

void IapRewardApplier::ApplyReward(const IapReward& iapReward) {
    _applier.GiveDiamonds(iapReward.Gems);
    _applier.GiveGold(iapReward.Gold);
    _applier.GiveBattleTokens(iapReward.Tokens);
    for (const std::string& id : iapReward.Weapons) _applier.GiveWeapon(id);
    for (const std::string& id : iapReward.Gears) _applier.GiveGear(id);
    for (const metagame::ItemAmount& boost : iapReward.TemporaryBoosts) _applier.GiveTemporaryBoost(boost);
    if (auto* lootBoxes = app::Holdings::Find<economy::LootBoxService>()) {
        for (const metagame::LootBoxOffer& offer : iapReward.LootBoxOffer) {
            for (const JsonValue& receipt : offer.receipts) {
                lootBoxes->AddLootBoxReceipt(FromJson<economy::ClaimableReceipt>(receipt), offer.lootBoxID,
                                             offer.lootBoxVisualID);
            }
        }
    }
    for (const metagame::ItemAmount& bullet : iapReward.SpecialBullets) _applier.GiveSpecialBullet(bullet);
    _applier.GiveGenericCurrency(iapReward.GenericCurrencies);
    // Kept for a live-ops popup whose offer this purchase was.
    if (auto* rewards = app::Holdings::Find<liveops::PersonalOffersRewardsService>()) rewards->SetRewwards(iapReward);
}

}  // namespace karvex::store
