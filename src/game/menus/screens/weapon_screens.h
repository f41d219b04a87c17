#pragma once

#include <memory>

#include "framework/ui/screens/ui_control.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::core {
class ItemData;
}

namespace karvex::weapons {
class WeaponInfo;
class Arsenal;
class ArsenalCategories;
class Upgrades;
class WeaponData;
}  // namespace karvex::weapons

namespace karvex::economy {
class ProgressiveDailyPrizeHubViewController;
}

namespace karvex::home {
class TopBarViewController;
}

namespace karvex::subscriptions {
class SubscriptionPopup;
}

namespace karvex::menus {

/// The player's rifle, and the ways to improve or use it.
class HubScreenViewController : public MenuScreenViewController {
public:
    explicit HubScreenViewController(const ui::ScreenViewControllerInput& input);
    ~HubScreenViewController() override;

private:
    /// Asks whether today's daily prize is due, before the mini cards are laid out.
    void OnPresentBeforeMiniCards() override;

    std::unique_ptr<economy::ProgressiveDailyPrizeHubViewController> _progressiveDailyPrize;
};

/// The upgrades of the weapon whose unique id is the argument "id", or else of the selected one.
class UpgradesScreenViewController : public MenuScreenViewController {
public:
    explicit UpgradesScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;

private:
    Ref<weapons::WeaponData> TakeTargetWeapon();

    Ref<weapons::Upgrades> _upgrades;
    Ref<weapons::WeaponInfo> _weaponInfo;
};

/// The entrance of the arsenal.
class ArsenalCategoriesScreenViewController : public MenuScreenViewController {
public:
    explicit ArsenalCategoriesScreenViewController(const ui::ScreenViewControllerInput& input);

    void SetWeaponBannerAsSource();

private:
    Ref<weapons::ArsenalCategories> _categories;
};

/// The weapons of one category, or one on offer. While an offer is on show, it asks before going back.
class ArsenalScreenViewController : public MenuScreenViewController, public ui::IBackButtonController {
public:
    explicit ArsenalScreenViewController(const ui::ScreenViewControllerInput& input);

    void SelectWeapon(weapons::WeaponData& target);
    /// The weapon that the next arsenal opens on, kept by the one-time offer.
    static Ref<weapons::WeaponData> OverrideArsenalOffer();
    void MarkShouldGoBackAfterEquipping() { _shouldGoBackAfterEquipping = true; }

    bool HasBackButtonControl() const override;
    void OnGoBackClicked() override;
    void OnPresent() override;
    void Dismiss(bool destroyOnDismiss = false) override;

private:
    void OnItemAmountChanged(core::ItemData& item, int oldAmount, int newAmount);
    void OnEquipClicked(weapons::WeaponData& weapon);
    void OnUpgradePressed(weapons::WeaponData& weapon);
    /// Clears a remaining offer and gives the top bar its more-currencies button back, once the mini cards have gone.
    void OnDismissAfterMiniCards() override;

    /// Opens on the weapon that an offer names, or places one of the one-time offers on display.
    void SetArsenalOffer();

    // The record's `viewPresenter` and `miniCardViewSetup` are held by the base of every menu screen
    // (`Input().ViewPresenter`, `AddMiniCards`), which also enables, lays out and disables the mini cards on present
    // and dismiss: a second setup kept here would lay the same cards out twice and leave one of the two enabled after
    // the other was switched off. The record's `buttonDialogPopup` is not kept either: the quit question is asked by
    // the arsenal window, which takes the factory's preloaded dialog when it asks (see `OnGoBackClicked`).
    Ref<weapons::Arsenal> _arsenalView;
    /// The menu top bar, or the one-time offer's when an offer was placed.
    std::shared_ptr<home::TopBarViewController> _topBarViewController;
    bool _shouldGoBackAfterEquipping = false;
    /// The factory's preloaded one.
    Ref<subscriptions::SubscriptionPopup> _subscriptionPopup;
    /// This controller turned the top bar's more-currencies button off, and turns it on again when dismissed.
    bool _moreCurrencyButtonToggled = false;
    /// An offer was placed in the arsenal when the controller was made.
    bool _shouldUseOneTimeOfferTopBar = false;
};

}  // namespace karvex::menus
