/*
 * Turns the server's answer about a purchase into grants. A transaction or subscription id goes to
 * the purchase handler, whose answer comes back to ApplyAnswer; there the gold is multiplied, the
 * reward granted and the caller told. Most kinds go through the profile applier, while loot box
 * receipts and generic currencies go to their own services.
 */
#include "game/store/rewards/iap_reward_applier.h"

#include "base/fields.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/currency/currency_service.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/remoteconfig/personal_offers_rewards_service.h"
#include "game/store/multipliers.h"

namespace karvex::store {

// With no handler, the two transaction methods report failure at once, while ApplyReward works in
// full.
IapRewardApplier::IapRewardApplier() : IapRewardApplier(std::make_unique<ProfileRewardApplier>(), nullptr) {}

IapRewardApplier::IapRewardApplier(std::unique_ptr<IProfileRewardApplier> applier,
                                   IIapPurchaseHandler* iapPurchaseHandler)
    : _applier(std::move(applier)), _iapPurchaseHandler(iapPurchaseHandler) {}

// Takes the reward by value, so the caller's own keeps the unmultiplied gold.
IapReward IapRewardApplier::WithMultipliedGold(IapReward reward) {
    reward.Gold = App::IapSoftCurrencyMultiplier().GetMultipliedValue(reward.Gold);
    return reward;
}

// Grants the amounts exactly as given. Gold that still has to be multiplied must go through
// WithMultipliedGold first, and only once.
void IapRewardApplier::ApplyReward(const IapReward& iapReward) {
    _applier->GiveDiamonds(iapReward.Gems);
    _applier->GiveGold(iapReward.Gold);
    _applier->GiveBattleTokens(iapReward.Tokens);
    for (const std::string& id : iapReward.Weapons) _applier->GiveWeapon(id);
    for (const std::string& id : iapReward.Gears) _applier->GiveGear(id);
    for (const metagame::TemporaryBoostDataOffers& boost : iapReward.TemporaryBoosts)
        _applier->GiveTemporaryBoost(boost);
    for (const metagame::LootBoxOffer& offer : iapReward.LootBoxOffer) {
        // Each receipt is added by itself under the ids of its offer, so an offer with two
        // receipts makes two calls and one with none adds nothing.
        for (const JsonValue& receipt : offer.receipts) {
            App::ServicesProvider().GetLootBoxService().AddLootBoxReceipt(FromJson<economy::ClaimableReceipt>(receipt),
                                                                          offer.lootBoxID, offer.lootBoxVisualID);
        }
    }
    for (const metagame::ItemAmount& bullet : iapReward.SpecialBullets) _applier->GiveSpecialBullet(bullet);
    if (!iapReward.GenericCurrencies.empty()) {
        App::ServicesProvider().GetCurrencyService().UpdateCurrencies(iapReward.GenericCurrencies);
    }
}

void IapRewardApplier::ApplyTransactionRewards(const std::string& transactionId, const RewardCallback& success,
                                               const FailureCallback& failure) {
    // The applier that the store holds before its component is created has no purchase flow to ask yet.
    if (!_iapPurchaseHandler) return failure ? failure() : void();
    // The callback holds a bare pointer to this applier, which therefore has to live until the
    // handler answers. The success callback is captured as a copy, because the parameter is only a
    // reference.
    _iapPurchaseHandler->GetTransactionReward(
        transactionId, [this, success](const IapReward& credited) { ApplyAnswer(credited, true, success); }, failure);
}

void IapRewardApplier::ApplySubscriptionReward(const std::string& transactionId, const RewardCallback& success,
                                               const FailureCallback& failure) {
    // Without a handler the failure callback is run before this returns, and may itself be empty.
    if (!_iapPurchaseHandler) return failure ? failure() : void();
    _iapPurchaseHandler->GetSubscriptionReward(
        transactionId, [this, success](const IapReward& credited) { ApplyAnswer(credited, false, success); }, failure);
}

void IapRewardApplier::ApplyAnswer(const IapReward& credited, bool isProduct, const RewardCallback& success) {
    const IapReward reward = WithMultipliedGold(credited);
    // Granting comes before the callback, so the caller is told of a reward already applied, with
    // the multiplied gold in it.
    ApplyReward(reward);
    if (success) success(reward);
    if (!isProduct) return;
    // The service may be absent, and the reward has been granted by then either way.
    if (auto* rewards = App::ServicesProvider().GetPersonalOfferRewards()) rewards->SetRewwards(reward);
}

}  // namespace karvex::store
