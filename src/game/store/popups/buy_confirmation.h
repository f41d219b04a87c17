#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/ui/popups/popup_view.h"
#include "game/store/currency.h"
#include "game/store/panel/buy_options.h"

namespace karvex {
class Label;
}

namespace karvex::menus {
class DialogPopup;
}

namespace karvex::store {

class BuyPanel;
class IBuyable;
class Order;

using ConfirmationCallback = std::function<void(bool confirmed)>;

/// Shows an item at one price and asks yes or no. It answers once, when it has closed; anything but its yes is a no.
class BuyConfirmation : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    void Show(IBuyable& buyable, int quantity, BuyOptions allowedOptions, ConfirmationCallback result);
    void ConfirmPurchase() { Answer(true); }
    void CancelPurchase() { Answer(false); }
    /// The explanation of delivery times, before the player's first purchase of something that is delivered later.
    void ShowDialogs(const IBuyable& buyable);

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void Answer(bool confirmed);
    void OnBuyPanelUpdated();
    void OnItemBought(IBuyable& item, int quantity, Currency currency);
    void OnOrderUpdated(Order& order, bool delivered);
    void CancelIfShowing(const IBuyable* item);
    void WarnAboutLockedWeapon(const IBuyable& buyable);
    void ShowDialogsForDeliverables(const IBuyable& buyable);
    Routine ShowDeliveryTimePopup(Ref<menus::DialogPopup> dialog);

    Ref<Label> _title;
    std::string _purchaseTitleText = "BuyConfirmationTitle";
    std::string _instantDeliveryTitleText = "BuyConfirmationInstantTitle";
    /// The explanation of delivery times, in the popup factory's shared dialog: a template refers only to objects
    /// inside it, and the dialog is another popup of the factory, so there is no field for it. None when empty.
    std::string _dialogDeliveryTime;
    /// Hidden during that explanation.
    Ref<SceneObject> _popupRoot;
    /// The buy panel comes from its own template, and the popup's root already starts from the popup frame's, so the
    /// panel stands on a child, which the template names, rather than on the popup's own object.
    Ref<BuyPanel> _buyPanel;
    ConfirmationCallback _result;
    bool _confirmed = false;
};

/// A designed popup with a yes and a no. Closed in any other way, it does not answer.
class BuyConfirmationCustom : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    void Show(ConfirmationCallback result);
    void ConfirmButtonPressed() { Answer(true); }
    void CancelButtonPressed() { Answer(false); }

private:
    void Answer(bool confirmed);

    ConfirmationCallback _result;
};

/// The same with the caller's texts, which are shown as they are. It is a kind of the designed popup so that the two
/// answer their yes and no by the one rule.
class BuyConfirmationGeneric : public BuyConfirmationCustom {
public:
    using BuyConfirmationCustom::Show;

    void Describe(Fields& fields) override;

    void Show(std::string title, std::string description, std::string cost, bool hideDiamonds,
              ConfirmationCallback result, std::string buyButtonKey = {});

private:
    Ref<Label> _costLabel;
    Ref<Label> _titleLabel;
    Ref<Label> _descriptionLabel;
    Ref<SceneObject> _diamondSprite;
    Ref<Label> _buyButtonLabel;
};

/// Holds the shared post-cancel popup that a buy panel without one of its own asks with. Nothing sets it, so it stays
/// empty and a panel without its own popup asks nothing. It is no component: nothing places it in a scene, and the
/// content check refuses a component that no content or code adds.
class PostCancelPopupManager {
public:
    static Ref<BuyConfirmation> Instance();
};

}  // namespace karvex::store
