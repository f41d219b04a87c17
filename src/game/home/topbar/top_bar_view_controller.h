#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/enum.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/view_controller.h"
#include "game/app/app_state.h"
#include "game/home/topbar/top_bar_view.h"

namespace karvex::leaderboards {
class InboxNewMessageNotificationPresenter;
}

namespace karvex::achievements {
class TopBarAvailableRewardsViewController;
class TopBarEquippedBadgeViewController;
}  // namespace karvex::achievements

namespace karvex::home {

class HamburgerMenuPopupViewController;
class ITopBarCurrencyButtonBehaviour;
class ProfileButtonViewController;
class TopBarCurrencyViewController;
class TopBarEnergyViewController;
class TopBarVideoCurrencyViewController;
class TopBarChatViewController;

/// One screen's hold on the shared top bar: while its screen is presented it sets the bar up for it and answers its
/// buttons; dismissed, it lets go of them.
class TopBarViewController : public ui::WindowViewControllerOf<TopBarView> {
public:
    using Predicate = std::function<bool()>;

    /// `showInboxButton` changes nothing on the bar.
    TopBarViewController(
        app::GameMode gameMode, const ui::ScreenViewControllerInput& input, const Ref<ui::WindowView>& window,
        ITopBarCurrencyButtonBehaviour& currencyButtonBehaviour, Predicate onProfilePinInteractableChange,
        bool showChatButton, bool showInboxButton, Predicate shouldEnableBackButtonOnPresent,
        Predicate shouldEnableHamburgerButtonOnPresent,
        std::unique_ptr<achievements::TopBarEquippedBadgeViewController> equippedBadge,
        std::unique_ptr<achievements::TopBarAvailableRewardsViewController> availableRewardsViewController,
        std::string energyType);
    ~TopBarViewController() override;

    /// For a screen that acts on those buttons itself.
    Signal<>& OnViewBackClick() { return View()->OnBackClick; }
    Signal<>& OnViewOptionsClick() { return View()->OnOptionsClick; }

    void OnPresent() override;
    void OnDismiss() override;

    void SetGameMode(app::GameMode gameMod);
    void SetEnergyType(const std::string& energyTypeValue);
    app::GameMode GameMode() const { return _gameMode; }
    const std::string& EnergyType() const { return _energyType; }

    void ToggleBackButton(bool active);
    void ToggleOptionsButton(bool active);
    void ToggleBackButtonOnly(bool active);
    void ToggleHomeButton(bool active);
    void ToggleMoreCurrenciesButton(bool active);
    void ToggleChatButton(bool active);
    /// All but the hamburger button.
    void ToggleAllButtonsOff();

    bool DismissCurrencyBalanceViewIfOpen();
    /// True when the back key was used up by closing the balance list.
    bool OnBack();

    TopBarCurrencyViewController& Currencies() { return *_topBarCurrencyViewController; }
    TopBarEnergyViewController& Energy() { return *_topBarEnergyViewController; }
    HamburgerMenuPopupViewController& Hamburger() { return *_hamburgerMenuPopupViewController; }

private:
    void SetupView();
    void SubscribeToViewEvents();
    void UnsubscribeFromViewEvents();

    void OnBackClick();
    void OnOptionsClick();
    void OnStoreClick();
    void OnProfileClick();
    void OnMainMenuButtonClick();
    void OnHamburgerButtonClick();
    void OnChatButtonClick();
    void OnBuyEnergyClicked();

    core::TagLogger _logger{"top-bar-view-controller"};
    /// Held weakly, as the presenter is an object of its scene that may be gone; the clicks that use it check first.
    Ref<ui::ScreenViewPresenter> _screenViewPresenter;
    Predicate _shouldEnableBackButtonOnPresent;
    Predicate _shouldEnableHamburgerButtonOnPresent;
    Predicate _onProfilePinInteractableChange;
    /// The badge and the rewards indicator are none when the game runs without achievements (the factory makes them
    /// only once the achievements are initialised), so each use checks.
    std::unique_ptr<achievements::TopBarEquippedBadgeViewController> _equippedBadge;
    std::unique_ptr<achievements::TopBarAvailableRewardsViewController> _availableRewards;
    std::unique_ptr<TopBarChatViewController> _topBarChatViewController;
    std::unique_ptr<TopBarCurrencyViewController> _topBarCurrencyViewController;
    std::unique_ptr<TopBarEnergyViewController> _topBarEnergyViewController;
    std::unique_ptr<TopBarVideoCurrencyViewController> _topBarVideoCurrencyViewController;
    std::unique_ptr<ProfileButtonViewController> _profileButtonViewController;
    std::unique_ptr<HamburgerMenuPopupViewController> _hamburgerMenuPopupViewController;
    /// None when the window has no inbox counter.
    std::unique_ptr<leaderboards::InboxNewMessageNotificationPresenter> _inboxNewMessageNotificationPresenter;
    app::GameMode _gameMode;
    std::string _energyType;
    /// The store button as this bar's screen last asked for it: a screen that turns it off, alone or with every
    /// button, keeps it away at each of its showings too.
    bool _moreCurrenciesButtonShown = true;
    /// The controller lets go of the window's events when it is destroyed as well as when it is dismissed, and a
    /// store tap has already taken its profile handler off: each is taken off once, and put on once per showing.
    bool _isSubscribed = false;
};

/// Makes each screen's top-bar controller over the one window.
struct TopBarViewControllerFactory {
    KARVEX_ENUM(TopBarType, Menu, InGame);

    /// `showInboxButton` changes nothing on the bar.
    static std::shared_ptr<TopBarViewController> GetTopBarViewController(
        TopBarType type, app::GameMode gameMode, const ui::ScreenViewControllerInput& input,
        TopBarViewController::Predicate showProfilePin, bool showChatButton, bool showInboxButton,
        TopBarViewController::Predicate shouldEnableBackButtonOnPresent,
        TopBarViewController::Predicate shouldEnableHamburgerButtonOnPresent, const std::string& energyType);

    /// Back and home above the root of the stack, the hamburger on it.
    static std::shared_ptr<TopBarViewController> GetMenuTopBarViewController(app::GameMode gameMode,
                                                                             const ui::ScreenViewControllerInput& input,
                                                                             bool showInboxButton = true);
    static std::shared_ptr<TopBarViewController> GetInGameTopBarViewController(
        app::GameMode gameMode, const ui::ScreenViewControllerInput& input, bool showBackButton);
    static std::shared_ptr<TopBarViewController> GetInGameTopBarViewController(
        app::GameMode gameMode, const std::string& energyType, const ui::ScreenViewControllerInput& input);
    static std::shared_ptr<TopBarViewController> GetMenuOneTimeOfferTopBarViewController(
        const ui::ScreenViewControllerInput& input);

    /// Each none while the achievements are not set up, or the window has no badge display.
    static std::unique_ptr<achievements::TopBarEquippedBadgeViewController> CreateEquippedBadgeViewController(
        TopBarView& topbar);
    static std::unique_ptr<achievements::TopBarAvailableRewardsViewController> CreateAvailableRewardsViewController();
};

}  // namespace karvex::home
