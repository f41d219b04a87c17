#include "game/store/packstore/purchase/purchase_event_hub.h"
#include "game/store/popups/post_purchase_discount.h"

#include <typeinfo>
#include "game/gear/gear_data.h"
#include "game/gear/store/gear_store_widgets.h"

#include "base/errors.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/mods/views/mod_buy_thanks.h"
#include "game/offers/piggybank/new_piggy_bank_popup.h"
#include "game/profile/tutorial.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/popups/buy_thanks.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/store/store.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

using localization::Localization;

std::string TutorialNote() {
    return App::Tutorial().IsCompleted() ? std::string() : Localization::Get("BuyThanksTutorialNote");
}

std::string TitleOf(const IBuyable& items) {
    return store::DisplayTitle(items);
}

}  // namespace

void PurchaseEventHub::TriggerBuyConfirmation(IBuyable& items, int quantity, BuyOptions purchaseType,
                                              std::function<void(bool)> action) {
    const Ref<BuyConfirmation> popup = _popupFactory->GetPreloaded<BuyConfirmation>();
    if (popup) popup->Show(items, quantity, purchaseType, std::move(action));
}

void PurchaseEventHub::TriggerNotEnoughCurrency(IBuyable& items, Currency currencyType, Action gotCurrency,
                                                Action /*didNotGetCurrency*/) {
    ShowNotEnoughCurrencyInfo info;
    info.Currency = currencyType;
    switch (currencyType) {
        case Currency::Soft: info.AmountNeeded = items.SoftCurrencyCost().value_or(0); break;
        case Currency::Hard: info.AmountNeeded = items.HardCurrencyCost().value_or(0); break;
        case Currency::PVP: info.AmountNeeded = items.PVPCurrencyCost().value_or(0); break;
        default: throw ArgumentError("currencyType is out of range: " + std::string(EnumName(currencyType)));
    }
    info.Trigged = TriggerText(items);
    info.CurrencyBought = std::move(gotCurrency);
    App::Store().ShowNotEnoughCurrency(info);
}

std::string PurchaseEventHub::TriggerText(const IBuyable& items) {
    if (typeid(items) == typeid(StoreItemPackBuyable)) {
        const auto& pack = static_cast<const StoreItemPackBuyable&>(items);
        if (pack.Position != 0) return std::string(EnumName(pack.Category)) + "Card" + std::to_string(pack.Position);
    }
    if (typeid(items) == typeid(mods::StoreModPackData)) return "BigBoxOfWonder";
    return items.UniqueId();
}

void PurchaseEventHub::TriggerCollectRewards(const std::string& title, const std::vector<std::string>* weapons,
                                             const std::vector<std::string>* gears,
                                             const std::vector<metagame::TemporaryBoostDataOffers>& temporaryBoosts,
                                             std::int64_t softCurrency, int hardCurrency, int pvpCurrency,
                                             const OrderedMap<std::string, int>* genericCurrencies,
                                             const std::vector<metagame::ItemAmount>& specialBullets,
                                             const std::vector<metagame::LootBoxOffer>& lootBoxOffers, Action action) {
    economy::CollectRewardsPopupPlayer& player = economy::CollectRewardsPopupPlayer::Of(*_popupFactory);
    economy::RewardSet rewards;
    if (weapons) rewards.weaponIds = *weapons;
    if (gears) rewards.gearIds = *gears;
    rewards.temporaryBoosts = temporaryBoosts;
    rewards.softCurrency = softCurrency;
    rewards.hardCurrency = hardCurrency;
    rewards.pvpCurrency = pvpCurrency;
    if (genericCurrencies) rewards.genericCurrencies = *genericCurrencies;
    rewards.specialBullets = specialBullets;
    rewards.lootBoxOffers = lootBoxOffers;

    auto subscription = std::make_shared<Subscription>(Subscription::None);
    const Ref<economy::CollectRewardsPopupPlayer> owner = &player;
    *subscription = player.OnDoneDisplayingRewards.Subscribe(&player, [owner, subscription, action] {
        if (action) action();
        // The action carries the purchase on first, and may take the scene that holds the player down with it.
        if (owner) owner->OnDoneDisplayingRewards.Unsubscribe(*subscription);
    });
    player.CollectRewards(title, rewards);
}

void PurchaseEventHub::TriggerBuyThanks(IBuyable& items, Action action) {
    const Ref<BuyThanks> popup = _popupFactory->GetPreloaded<BuyThanks>();
    if (!popup) return;
    const std::string title = TitleOf(items);
    // The popup's heading is a localization key, and the item's title is already text: the popup's own heading
    // stands, and the title is the content.
    popup->ShowNew(title, TutorialNote(), std::move(action), std::nullopt,
                   dynamic_cast<const StoreItemPackData*>(&items));
}

void PurchaseEventHub::TriggerBuyWeaponThanks(IBuyable& items, Action action) {
    const Ref<BuyWeaponThanks> popup = _popupFactory->GetPreloaded<BuyWeaponThanks>();
    Ref<weapons::WeaponData> won;
    if (auto* box = dynamic_cast<mods::StoreModPackData*>(&items)) {
        won = box->GatchaWeapon();
    } else if (auto* weaponItem = dynamic_cast<weapons::WeaponData*>(&items)) {
        won = weaponItem;
    }
    weapons::WeaponData* weapon = won.Get();
    // A wonder-pack deal that holds a weapon arrives here as the deal itself, which is neither a weapon nor a box:
    // there is no weapon to draw, so it is thanked by the rewards already shown and the chain ends.
    if (!popup || !weapon) return;
    popup->Show(*weapon, TitleOf(items), TutorialNote(), true, std::move(action));
}

void PurchaseEventHub::TriggerBuyGearThanks(IBuyable& items, Action action) {
    // This game's gear thanks draw the gear itself, so they need one; a pack that holds gear is thanked by the
    // plain popup instead.
    auto* gearItem = dynamic_cast<gear::GearData*>(&items);
    const Ref<gear::GearGachaBuyThanks> popup =
        gearItem ? _popupFactory->GetPreloaded<gear::GearGachaBuyThanks>() : nullptr;
    if (!popup) return TriggerBuyTemporaryBoostThanks(items, std::move(action));
    popup->InitializeUi(gearItem);
    popup->Show(TitleOf(items), TutorialNote(), std::move(action));
}

void PurchaseEventHub::TriggerBuyTemporaryBoostThanks(IBuyable& items, Action action) {
    const Ref<BuyThanks> popup = _popupFactory->GetPreloaded<BuyThanks>();
    if (popup) popup->Show(TitleOf(items), TutorialNote(), std::move(action));
}

void PurchaseEventHub::TriggerBuyModsThanks(IBuyable& items, Action finished) {
    const Ref<mods::ModPackStoreBuyThanks> popup = _popupFactory->GetPreloaded<mods::ModPackStoreBuyThanks>();
    if (!popup) return;
    if (const auto* box = dynamic_cast<const mods::IModPackGatcha*>(&items)) {
        popup->Init(box->AwardedMods());
    } else if (const auto* pack = dynamic_cast<const StoreItemPackBuyable*>(&items)) {
        popup->Init(pack->Contents ? pack->Contents->Mods() : std::vector<mods::ModItemPtr>());
    }
    popup->ShowModBuyThanks(std::move(finished));
}

void PurchaseEventHub::TriggerDialogPopup(const std::string& title, const std::string& message, Action finished) {
    const Ref<menus::DialogPopup> popup = _popupFactory->GetPreloaded<menus::DialogPopup>();
    popup->SetInfo(title, message, std::move(finished)).Show();
}

void PurchaseEventHub::TriggerAmountExceeded() {
    TriggerDialogPopup(Localization::Get("PurchaseFailed"), Localization::Get("InventoryMaxCapReached"), {});
}

void PurchaseEventHub::TriggerSubscriptionBundle(PurchaseProcessor processor, IBuyable& item,
                                                 std::int64_t correctAmountOfCurrency, const std::string& genericPackId,
                                                 std::function<void(BuyResult)> result, Action completeBuy) {
    const Ref<SubscriptionBundlePopup> popup = _popupFactory->GetPreloaded<SubscriptionBundlePopup>();
    const auto* pack = dynamic_cast<const StoreItemPackData*>(&item);
    // A pack sold without a server offer has an empty id, which names no generic pack to look a bundle up by.
    const bool offered = popup && ((!genericPackId.empty() && SubscriptionBundlePopup::CanShowOffer(genericPackId)) ||
                                   (pack && SubscriptionBundlePopup::CanShowOffer(pack)));
    if (!offered) {
        if (completeBuy) completeBuy();
        return;
    }
    // The daily deals' purchase is reported back through TriggerFinishSubscriptionBundle.
    popup->ShowPopup(
        processor == PurchaseProcessor::DailyDeals ? PurchaseProcessor::Default : processor, item, std::move(result),
        [completeBuy](std::function<void(BuyResult)>) {
            if (completeBuy) completeBuy();
        },
        correctAmountOfCurrency, genericPackId);
}

void PurchaseEventHub::TriggerFinishSubscriptionBundle(BuyResult result) {
    // Every currency pack's purchase ends here, also one for which no bundle was shown: only a bundle popup on show
    // hears the outcome, which it would otherwise log as a bundle purchase that never was.
    if (const auto popup = _popupFactory->GetPreloaded<SubscriptionBundlePopup>(); popup && popup->IsShowing()) {
        popup->TriggerPurchaseCallback(result);
    }
}

void PurchaseEventHub::TriggerBuySubscription() {
    if (const Ref<subscriptions::SubscriptionPopup> popup =
            _popupFactory->GetPreloaded<subscriptions::SubscriptionPopup>()) {
        popup->ShowFromDailyDeals();
    }
}

void PurchaseEventHub::TriggerBuySubscriptionPlus() {
    if (const Ref<subscriptions::MultiplayerSubscriptionPopup> popup =
            _popupFactory->GetPreloaded<subscriptions::MultiplayerSubscriptionPopup>()) {
        popup->ShowFromDailyDeals();
    }
}

void PurchaseEventHub::TriggerBuyPiggyBankThanks(int amount) {
    if (const Ref<offers::NewPiggyBankPopup> popup = _popupFactory->GetPreloaded<offers::NewPiggyBankPopup>())
        popup->ShowPopupAndOpenAnimation(amount);
}

void PurchaseEventHub::TriggerPostPurchaseDiscountOffer(IBuyable& items, PurchaseProcessor processor, int quantity) {
    // The discount popup is the menus' one, which the menus register with it rather than with the popup factory.
    const Ref<PostPurchaseDiscountManager> popup = PostPurchaseDiscountManager::Instance();
    if (popup && PostPurchaseDiscountManager::CanShow(processor))
        popup->Show(Ref<IBuyable>(&items), quantity, BuyOptions::Iap, 0);
}

}  // namespace karvex::store
