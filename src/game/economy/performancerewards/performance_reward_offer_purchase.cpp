#include "game/economy/performancerewards/performance_reward_offer_purchase.h"

#include "base/guard.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/economy/performancerewards/offline_tutorial_offer_purchase.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_buy_confirmation.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {

PerformanceRewardOfferPurchase::PerformanceRewardOfferPurchase()
    : _offlineTutorialOfferPurchase(std::make_unique<PerformanceRewardOfflineTutorialOfferPurchase>()) {}

PerformanceRewardOfferPurchase::~PerformanceRewardOfferPurchase() = default;

void PerformanceRewardOfferPurchase::CreateNewPurchase(PerformanceRewardOfferPtr offer,
                                                       PerformanceRewardAnalytics::Source analyticsSource,
                                                       Ref<PerformanceRewardBuyConfirmation> buyConfirmation,
                                                       std::function<void()> buyFinished) {
    _offer = std::move(offer);
    _analyticsSource = analyticsSource;
    _buyConfirmation = std::move(buyConfirmation);
    _buyFinished = std::move(buyFinished);
    _hasNewPurchase = true;
    ShowBuyConfirmationPopup();
}

void PerformanceRewardOfferPurchase::ShowBuyConfirmationPopup() {
    // Without an offer or a popup to confirm it in, there is nothing the player could agree to.
    if (!_buyConfirmation || !_offer) return;
    _buyConfirmation->Show(localization::Localization::Get("PerformanceRewardConfirmPurchase"), _offer,
                           Guard(this, [this](bool confirmed) {
                               if (confirmed) BuyPurchase();
                           }));
}

void PerformanceRewardOfferPurchase::BuyPurchase() {
    // A confirmation left open past the offer's end sells nothing: the server gives no reward for an offer that has
    // ended, and the player confirmed the weapon with its reward.
    if (_offer && _offer->RemainingTime() <= TimeSpan()) {
        _hasNewPurchase = false;
        _offer = nullptr;
        return;
    }
    if (_offer && _offer->WeaponData) _offer->PaidHardCurrency = _offer->WeaponData->HardCurrencyCost();
    if (App::MetagameStatus().IsConnected()) {
        BuyPurchaseOnStore();
    } else {
        BuyPurchaseOffline();
    }
}

void PerformanceRewardOfferPurchase::BuyPurchaseOnStore() {
    // An offer that ended while the popup was open was dropped above; one without its weapon has nothing to sell.
    if (!_offer || !_offer->WeaponData) return;
    // The store answers a diamond purchase before it returns, so the offer below is still the one being bought.
    App::Store().Buy(_offer->WeaponData.Get(),
                     Guard(this,
                           [this](store::BuyResult result) {
                               if (result == store::BuyResult::Succeeded) {
                                   App::PerformanceRewardOfferMetagameClient().PurchaseCurrentOffer();
                                   Succeeded();
                               } else {
                                   _offer->PaidHardCurrency.reset();
                                   PurchaseError(result);
                                   _offer = nullptr;
                               }
                           }),
                     store::Currency::Hard, 1);
}

void PerformanceRewardOfferPurchase::BuyPurchaseOffline() {
    if (!PerformanceRewardRemoteConfig::Get().IsEnabled) return;
    App::PerformanceRewardOfferMetagameClient().UpdateCurrentOffer(
        Guard(this, [this](const PerformanceRewardOfferPtr& current) {
            if (current->WeaponData) current->PaidHardCurrency = current->WeaponData->HardCurrencyCost();
            _offlineTutorialOfferPurchase->PurchaseOfflineOffer(*current);
            // Saved as the store saves each of its purchases: the record of this one is stored already, and a game
            // closed before its next save would come back with the diamonds and without the weapon.
            App::SaveGame();
            Succeeded();
        }));
}

void PerformanceRewardOfferPurchase::Succeeded() {
    PurchaseSuccess();
    if (const auto finished = _buyFinished) finished();
}

void PerformanceRewardOfferPurchase::FinishPurchase() {
    if (!_hasNewPurchase) return;
    _hasNewPurchase = false;
    // A failed or ended purchase dropped its offer, and with it the reward.
    if (!_offer) return;
    App::User().SetHardCurrency(App::User().HardCurrency() + _offer->RewardHardCurrency());
    // Saved as the store saves each of its purchases, so that the reward is not lost with a game closed before its
    // next save.
    App::SaveGame();
}

}  // namespace karvex::economy
