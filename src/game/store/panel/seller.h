#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "game/store/buy_result.h"
#include "game/store/currency.h"
#include "game/store/panel/buy_options.h"

namespace karvex::menus {
class ButtonDialogPopup;
class DialogPopup;
}  // namespace karvex::menus

namespace karvex::mods {
class ModBuyThanks;
class StoreModPackData;
}  // namespace karvex::mods

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::store {

class BuyConfirmation;
class BuyThanks;
class BuyWeaponThanks;
class IBuyable;

/// What a purchase is for. It is fixed at the press, so that what is bought is what the player was asked about.
struct Purchase {
    Ref<IBuyable> item;
    int quantity = 1;

    bool IsUnaffordableIn(Currency currency) const;
    /// Whether there is anything to pay.
    bool CostsAnyOf(Currency currency) const;
};

/// Base of the components that sell from a button: the popups around a purchase, and the steps that use them.
/// A popup that is not set is the scene's shared one, unless "_usesSharedPopups" is off: the popups are made by the
/// scene's popup factory, outside the template of any screen, card or popup that sells, and a template can refer only
/// to what is inside it, so a seller's own field can name a popup only when the popup is part of the seller's template.
/// One that wants none turns the switch off.
class Seller : public Component {
public:
    void Describe(Fields& fields) override;

    // One setter per popup, as the buy panel takes them; a buy item also takes its set in one call.
    void SetBuyConfirmation(const Ref<BuyConfirmation>& popup) { _buyConfirmation = popup; }
    void SetBuyThanks(const Ref<BuyThanks>& popup) { _buyThanks = popup; }
    void SetBuyWeaponThanks(const Ref<BuyWeaponThanks>& popup) { _buyWeaponThanks = popup; }
    void SetDialogPopup(const Ref<menus::DialogPopup>& popup) { _dialogPopup = popup; }
    void SetButtonDialogPopup(const Ref<menus::ButtonDialogPopup>& popup) { _buttonDialogPopup = popup; }
    void SetPopupFactory(const Ref<ui::PopupFactory>& factory) { _popupFactory = factory; }

protected:
    using Step = std::function<void()>;

    /// These are empty when there is none to use.
    Ref<ui::PopupFactory> Popups() const;
    Ref<BuyConfirmation> Confirmation() const;
    Ref<menus::DialogPopup> Dialog() const;
    /// The dialog that the offer to turn notifications on is handed after each purchase.
    Ref<menus::ButtonDialogPopup> ButtonDialog() const;

    store::Placement GetPlacement() const { return _placement; }

    /// Where the seller is placed, for analytics. Each kind lists it under its own name; the instant-delivery buy
    /// item, which logs nothing, does not list it.
    store::Placement _placement = store::Placement::NotSpecified;
    void LogPressedBuy(const Purchase& purchase, Currency currency, std::string_view outcome) const;
    /// Opens the shortfall flow, which runs `retry` if the player buys currency there.
    void AskForCurrency(const Purchase& purchase, Currency currency, std::string trigger, Step retry);
    void Confirm(const Purchase& purchase, BuyOptions option, Step accepted, Step declined = {});
    /// Shows the thanks that fit the item, if any, and then runs `done`. Weapons and gear are always thanked. After a
    /// consumable pack bought for real money, the post-purchase discount follows. The reveal of a mod box's mods runs
    /// `boxDone` when it closes (`done` when that is empty), without the offer to turn notifications on.
    void Thank(const Purchase& purchase, BuyResult result, bool thanksPlainItems, Step done,
               bool paidWithRealMoney = false, Step boxDone = {});
    /// The general thanks, or the post-purchase discount at once for a consumable pack bought for real money without
    /// a thanks popup; after a consumable pack the discount waits for the thanks' rewards. It takes no title, since
    /// every purchase is thanked under the popup's own, nor a result callback, which it would not call; of the way
    /// the purchase was paid only whether it was real money matters here, so that is all it is told.
    void CreatePostPurchasePopup(const Purchase& purchase, const std::string& content, const std::string& note,
                                 Step dismissed, bool paidWithRealMoney);
    /// The item's step in the chain of post-purchase discounts.
    virtual int PostPurchaseStep() const { return 0; }

private:
    template <class Popup>
    Ref<Popup> OwnOrShared(const Ref<Popup>& own) const;
    /// The thank-you that shows a box's mods: the seller's own when it is one, else the scene's; none without mods.
    Ref<mods::ModBuyThanks> ModThanks(const mods::StoreModPackData& box) const;

    Ref<BuyConfirmation> _buyConfirmation;
    Ref<BuyThanks> _buyThanks;
    Ref<BuyWeaponThanks> _buyWeaponThanks;
    Ref<menus::DialogPopup> _dialogPopup;
    Ref<menus::ButtonDialogPopup> _buttonDialogPopup;
    Ref<ui::PopupFactory> _popupFactory;
    bool _usesSharedPopups = true;
    std::string _buyThanksTutorialNote = "BuyThanksTutorialNote";
};

}  // namespace karvex::store
