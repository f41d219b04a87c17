#include "game/store/panel/seller.h"
#include "game/store/popups/post_purchase_discount.h"

#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "framework/core/items/identity.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/store/gear_store_widgets.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/mods/views/mod_buy_thanks.h"
#include "game/profile/tutorial.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/popups/buy_thanks.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/store/store.h"
#include "game/subscriptions/purchase/subscription_thanks.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/support/support.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

std::string AnalyticsNameOf(const IBuyable& item, Currency currency) {
    if (currency == Currency::Generic) return item.GenericCurrencyCost().value_or(economy::CurrencyCost()).name;
    return currency == Currency::PVP ? "Pvp" : std::string(EnumName(currency));
}

}  // namespace

bool Purchase::IsUnaffordableIn(Currency currency) const {
    return App::Store().CanBuy(item.Get(), currency, quantity) == BuyResult::FailedNotEnoughCurrency;
}

bool Purchase::CostsAnyOf(Currency currency) const {
    return CostIn(*item, currency).value_or(0) > 0;
}

void Seller::Describe(Fields& fields) {
    fields("_buyConfirmation", _buyConfirmation);
    fields("_buyThanks", _buyThanks);
    fields("_buyWeaponThanks", _buyWeaponThanks);
    fields("_buttonDialogPopup", _buttonDialogPopup);
    fields("_dialogPopup", _dialogPopup);
    fields("_popupFactory", _popupFactory);
    fields("_usesSharedPopups", _usesSharedPopups);
    fields("_buyThanksTutorialNote", _buyThanksTutorialNote);
}

Ref<ui::PopupFactory> Seller::Popups() const {
    if (_popupFactory || !_usesSharedPopups) return _popupFactory;
    return FindObjectOfType<ui::PopupFactory>();
}

template <class Popup>
Ref<Popup> Seller::OwnOrShared(const Ref<Popup>& own) const {
    if (own || !_usesSharedPopups) return own;
    const Ref<ui::PopupFactory> popups = Popups();
    return popups ? popups->GetPreloaded<Popup>() : nullptr;
}

Ref<BuyConfirmation> Seller::Confirmation() const {
    return OwnOrShared(_buyConfirmation);
}
Ref<menus::DialogPopup> Seller::Dialog() const {
    return OwnOrShared(_dialogPopup);
}
Ref<menus::ButtonDialogPopup> Seller::ButtonDialog() const {
    return OwnOrShared(_buttonDialogPopup);
}

void Seller::LogPressedBuy(const Purchase& purchase, Currency currency, std::string_view outcome) const {
    analytics::Analytics::PressedBuy(EnumName(_placement), AnalyticsNameOf(*purchase.item, currency), outcome);
}

void Seller::AskForCurrency(const Purchase& purchase, Currency currency, std::string trigger, Step retry) {
    // The shortfall is counted on the whole purchase, not one unit: offers sized on one unit's price leave a player
    // who buys several short again after buying the pack offered.
    const std::int64_t price = TotalCostIn(*purchase.item, currency, purchase.quantity);
    if (retry) retry = Guard(this, std::move(retry));
    App::Store().ShowNotEnoughCurrency({currency, price, std::move(trigger), std::move(retry)});
}

void Seller::Confirm(const Purchase& purchase, BuyOptions option, Step accepted, Step declined) {
    const auto onAnswer = [accepted = std::move(accepted), declined = std::move(declined)](bool confirmed) {
        if (const Step& next = confirmed ? accepted : declined) next();
    };
    Confirmation()->Show(*purchase.item, purchase.quantity, option, Guard(this, onAnswer));
}

void Seller::Thank(const Purchase& purchase, BuyResult result, bool thanksPlainItems, Step done, bool paidWithRealMoney,
                   Step boxDone) {
    const Step report = Guard(this, boxDone ? boxDone : done);
    done = Guard(this, [this, done = std::move(done), result] {
        // The offer to turn notifications on comes before whatever follows the purchase.
        if (!App::IsValid()) return done();
        App::TurnOnNotificationsOfferInteractor().PresentConfirmationView(result, ButtonDialog(), done);
    });
    IBuyable* item = purchase.item.Get();
    if (!item || !IsSuccess(result)) return done();

    const std::string note =
        App::Tutorial().IsCompleted() ? "" : localization::Localization::Get(_buyThanksTutorialNote);
    if (auto* weapon = dynamic_cast<weapons::WeaponData*>(item)) {
        const Ref<BuyWeaponThanks> thanks = OwnOrShared(_buyWeaponThanks);
        return thanks ? thanks->Show(*weapon, weapon->Title(), note, true, done) : done();
    }
    if (auto* box = dynamic_cast<mods::StoreModPackData*>(item)) {
        if (box->GotWeapon()) {
            const Ref<BuyWeaponThanks> thanks = OwnOrShared(_buyWeaponThanks);
            const Ref<weapons::WeaponData> weapon = box->GatchaWeapon();
            return thanks && weapon ? thanks->Show(*weapon, weapon->Title(), note, true, done) : done();
        }
        // Only a purchase that has delivered the box's mods shows them; a box whose delivery is still pending, or
        // one with nothing to show, shows nothing and still reports its purchase (its buyer logs the result and ends
        // the purchase on its screen only when told). The mods' thank-you reports the purchase itself when it
        // closes, without the offer to turn notifications on.
        const Ref<mods::ModBuyThanks> thanks = result == BuyResult::Succeeded ? ModThanks(*box) : nullptr;
        if (!thanks) return done();
        thanks->Init(box->AwardedMods());
        return thanks->ShowModBuyThanks(report);
    }
    if (auto* gearItem = dynamic_cast<gear::GearData*>(item)) {
        // No seller is given a gear thank-you of its own: like every popup a seller lacks, it is the scene's shared
        // one, and gear bought without it is thanked by the general thanks below.
        const Ref<ui::PopupFactory> popups = Popups();
        if (const Ref<gear::GearGachaBuyThanks> thanks =
                popups ? popups->GetPreloaded<gear::GearGachaBuyThanks>() : nullptr) {
            thanks->InitializeUi(gearItem);
            return thanks->Show(gearItem->Title(), note, done);
        }
    }
    if (auto* box = dynamic_cast<gear::StoreGearPackData*>(item)) {
        const Ref<BuyThanks> thanks = OwnOrShared(_buyThanks);
        const Ref<gear::GearData> awarded = box->AwardedGear();
        if (!thanks) return done();
        // A box whose gear could not be drawn (its table was empty) is named by its own title.
        return thanks->Show(awarded ? awarded->Title() : DisplayTitle(*item), note, done);
    }
    if (auto* box = dynamic_cast<mods::StoreModGearPackData*>(item)) {
        const Ref<BuyThanks> thanks = OwnOrShared(_buyThanks);
        if (!thanks) return done();
        if (box->GotWeapon()) {
            const Ref<BuyWeaponThanks> weaponThanks = OwnOrShared(_buyWeaponThanks);
            const Ref<weapons::WeaponData> weapon = box->GatchaWeapon();
            return weaponThanks && weapon ? weaponThanks->Show(*weapon, weapon->Title(), note, true, done) : done();
        }
        if (box->GotGear() && box->AwardedGear()) return thanks->Show(box->AwardedGear()->Title(), note, done);
        if (box->AwardedMods().empty()) return done();
        const mods::ModItem& mod = *box->AwardedMods().front();
        return thanks->Show(mod.ModInfo()->Title() + " lvl" + std::to_string(mod.CurrentLevel()), note, done);
    }
    if (const auto* subscription = dynamic_cast<subscriptions::SubscriptionStoreItemPackData*>(item)) {
        const Ref<ui::PopupFactory> popups = Popups();
        if (!popups) return done();
        return subscriptions::ThankForSubscription(*subscription, *popups, OwnOrShared(_buyThanks).Get(), done, note);
    }
    // Every other item is thanked under its title, and its purchase always ends in `done`: thanks that the
    // configuration leaves out, or an item without a title, leave out only the thanks, never the report of a
    // purchase that has been paid for.
    if (!thanksPlainItems && !dynamic_cast<gear::GearData*>(item)) return done();
    const auto* titled = dynamic_cast<const core::ITitled*>(item);
    if (!titled) return done();
    CreatePostPurchasePopup(purchase, titled->Title(), note, done, paidWithRealMoney);
}

Ref<mods::ModBuyThanks> Seller::ModThanks(const mods::StoreModPackData& box) const {
    if (box.AwardedMods().empty()) return nullptr;
    if (auto* own = dynamic_cast<mods::ModBuyThanks*>(_buyThanks.Get())) return Ref<mods::ModBuyThanks>(own);
    // Without one of its own, the scene's: the single reveal for one mod, the pack reveal for several.
    const Ref<ui::PopupFactory> popups = Popups();
    if (!popups) return nullptr;
    return box.AwardedMods().size() == 1 ? Ref<mods::ModBuyThanks>(popups->GetPreloaded<mods::ModStoreBuyThanks>())
                                         : Ref<mods::ModBuyThanks>(popups->GetPreloaded<mods::ModPackStoreBuyThanks>());
}

void Seller::CreatePostPurchasePopup(const Purchase& purchase, const std::string& content, const std::string& note,
                                     Step dismissed, bool paidWithRealMoney) {
    IBuyable* item = purchase.item.Get();
    const Ref<BuyThanks> thanks = OwnOrShared(_buyThanks);
    // Only a pack bought for real money has its contents presented; any other purchase is thanked plainly.
    auto* pack = paidWithRealMoney ? dynamic_cast<StoreItemPackData*>(item) : nullptr;
    const bool consumable = pack && pack->IapId() && pack->IapId()->Consumable();
    // The configuration's switch of the discount (and the newer progressive discount, which replaces it) hold after
    // a panel's purchase as after any other seller's: without CanShow, a discount that the configuration switched off
    // would still follow a panel's purchase, beside the newer discount's own offer.
    const Ref<PostPurchaseDiscountManager> discount =
        consumable && PostPurchaseDiscountManager::CanShow() ? PostPurchaseDiscountManager::Instance() : nullptr;
    if (!thanks) {
        if (discount) discount->Show(purchase.item, purchase.quantity, BuyOptions::Iap, PostPurchaseStep());
        // The purchase is reported all the same.
        return dismissed();
    }
    if (discount) {
        // The offer starts from the picture of the card that was bought: the first picture under the seller.
        pack = discount->ScheduleCallAfterCollectRewardsPopup(
            purchase.item, purchase.quantity, GetComponentInChildren<Image>(), BuyOptions::Iap, PostPurchaseStep());
    }
    if (!pack) return thanks->Show(content, note, dismissed);
    thanks->ShowNew(content, note, dismissed, std::nullopt, pack);
}

}  // namespace karvex::store
