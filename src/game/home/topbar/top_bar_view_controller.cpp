/*
 * Lets a screen drive the one shared top-bar window, and builds such a controller for menu,
 * in-game and offer screens. The factory fetches the window, picks the currency behaviour and
 * supplies predicates; the constructor then wires one sub-controller to each part of the bar.
 * Because controllers share the window and the app-wide game mode and energy type, `OnPresent`
 * writes that state anew and only then subscribes to the clicks, and `OnDismiss` lets go of them.
 * Click handlers play a sound, close an open balance list, and then pass the action to the screen
 * presenter or a sub-controller.
 */
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/store/packstore/screens/pack_store_screen.h"

#include "base/guard.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/lazy_view.h"
#include "framework/ui/windows/window_factory.h"
#include "game/achievements/achievements_app_delegate.h"
#include "game/achievements/view/top_bar_achievements.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/app/screens.h"
#include "game/chat/ui/chat_badge.h"
#include "game/economy/currency/currency_service.h"
#include "game/home/topbar/energy_view.h"
#include "game/home/topbar/hamburger_menu.h"
#include "game/home/topbar/profile_button.h"
#include "game/home/topbar/top_bar_chat.h"
#include "game/home/topbar/top_bar_currency.h"
#include "game/home/topbar/top_bar_video_currency.h"
#include "game/leaderboards/inbox/inbox_communicator.h"
#include "game/menus/menu_music.h"
#include "game/menus/options/menu_options.h"
#include "game/metagame/records/energy_types.h"
#include "game/profile/cloud/cloud_save_ui.h"
#include "game/profile/profile.h"
#include "game/store/popups/buy_thanks.h"
#include "game/subscriptions/popup/subscription_popup.h"

namespace karvex::home {

using menus::MenusScreen;

// The behaviour comes in by reference and is passed on to the currency controller, so it should
// outlive this object; the factory hands in function-level statics for that reason. The two
// achievement controllers may be null, and any predicate may be empty.
TopBarViewController::TopBarViewController(
    app::GameMode gameMode, const ui::ScreenViewControllerInput& input, const Ref<ui::WindowView>& window,
    ITopBarCurrencyButtonBehaviour& currencyButtonBehaviour, Predicate onProfilePinInteractableChange,
    bool showChatButton, bool /*showInboxButton*/, Predicate shouldEnableBackButtonOnPresent,
    Predicate shouldEnableHamburgerButtonOnPresent,
    std::unique_ptr<achievements::TopBarEquippedBadgeViewController> equippedBadge,
    std::unique_ptr<achievements::TopBarAvailableRewardsViewController> availableRewardsViewController,
    std::string energyType)
    : WindowViewControllerOf(window),
      _screenViewPresenter(input.ViewPresenter),
      _shouldEnableBackButtonOnPresent(std::move(shouldEnableBackButtonOnPresent)),
      _shouldEnableHamburgerButtonOnPresent(std::move(shouldEnableHamburgerButtonOnPresent)),
      _onProfilePinInteractableChange(std::move(onProfilePinInteractableChange)),
      _gameMode(gameMode),
      _energyType(std::move(energyType)) {
    // Dereferenced without a check, so the controller can only be built over a window that is
    // really a `TopBarView`.
    const TopBarView& view = *View();
    const Ref<subscriptions::SubscriptionPopup> subscriptionPopup =
        input.PopupRepository()->GetPreloaded<subscriptions::SubscriptionPopup>();
    const Ref<subscriptions::MultiplayerSubscriptionPopup> multiplayerSubscriptionPopup =
        input.PopupRepository()->GetPreloaded<subscriptions::MultiplayerSubscriptionPopup>();
    const Ref<store::BuyThanks> buyThanks = input.PopupRepository()->GetPreloaded<store::BuyThanks>();
    // The thank-you popup is attached before the energy controller below receives these same two
    // popups. Either subscription popup may be none, and is then skipped here.
    if (subscriptionPopup) subscriptionPopup->SetBuyThanks(buyThanks);
    if (multiplayerSubscriptionPopup) multiplayerSubscriptionPopup->SetBuyThanks(buyThanks);
    _equippedBadge = std::move(equippedBadge);
    _availableRewards = std::move(availableRewardsViewController);
    // `showChatButton` goes only to the chat controller. The button itself is set in `OnPresent`,
    // from that controller's `ChatAvailable`.
    _topBarChatViewController =
        std::make_unique<TopBarChatViewController>(showChatButton, input, view.ChatNotificationCounter().Get());
    _topBarCurrencyViewController = std::make_unique<TopBarCurrencyViewController>(
        input, view.GetTopBarCurrencyView(), view.GetCurrencyBalanceView(), currencyButtonBehaviour);
    _topBarEnergyViewController = std::make_unique<TopBarEnergyViewController>(
        input, subscriptionPopup, multiplayerSubscriptionPopup, view.GetEnergyView());
    _topBarVideoCurrencyViewController =
        std::make_unique<TopBarVideoCurrencyViewController>(input, view.VideoCurrencyView());
    _profileButtonViewController =
        std::make_unique<ProfileButtonViewController>(_screenViewPresenter, view.GetProfileButtonView());
    const Ref<ui::PopupFactory> popups = input.PopupRepository();
    // The options popup is the scene's own, or is made from its template when the scene places none; it is set up
    // with the cloud-save popup and the factory.
    if (const Ref<menus::MenuOptions> options = popups->GetPreloaded<menus::MenuOptions>())
        options->Init(popups->GetPreloaded<profile::CloudSaveUI>(), *popups);
    // The lookup is handed over as a callable instead of a popup found here. The lambda captures
    // `popups` by value, since it has to outlast this constructor's local variable.
    const ui::LazyViewReference<menus::MenuOptions> menuOptions(
        Guard(popups.Get(), [popups] { return popups->GetPreloaded<menus::MenuOptions>(); }));
    _hamburgerMenuPopupViewController = std::make_unique<HamburgerMenuPopupViewController>(
        _logger,
        ui::LazyViewReference<HamburgerMenuPopupView>(
            Guard(popups.Get(), [popups] { return popups->GetPreloaded<HamburgerMenuPopupView>(); })),
        menuOptions, _screenViewPresenter);
    // The inbox counter is an optional field of the window resource; without one the presenter has nothing to show.
    if (const Ref<leaderboards::InboxNotificationCounterView>& counter = view.InboxNotificationCounterView()) {
        _inboxNewMessageNotificationPresenter = std::make_unique<leaderboards::InboxNewMessageNotificationPresenter>(
            leaderboards::MailboxServiceHandler::Instance(), *counter, leaderboards::InboxReadingState::Instance());
    }
}

// The signals hold handlers bound to `this`, so they must be released before the object goes.
// After a dismissal this does nothing, as `_isSubscribed` is already false. The body runs before
// the members are destroyed, so the currency controller it calls still exists.
TopBarViewController::~TopBarViewController() {
    UnsubscribeFromViewEvents();
}

void TopBarViewController::OnPresent() {
    WindowViewControllerOf::OnPresent();
    // Mode and energy type are global, and another screen's controller may have changed them since
    // this one was last shown. They are written before the sub-controllers are presented, so that
    // whatever those read is already this screen's.
    App::SetCurrentGameMode(_gameMode);
    metagame::EnergyTypes::SetCurrentEnergyType(_energyType);
    if (_equippedBadge) _equippedBadge->OnPresent();
    if (_availableRewards) _availableRewards->OnPresent();
    // The buttons are put in their state for this screen before any click can reach the handlers
    // subscribed next.
    SetupView();
    SubscribeToViewEvents();
    App::ServicesProvider().GetCurrencyService().SelectDefaultCurrency();
    _topBarEnergyViewController->OnPresent();
    _profileButtonViewController->OnPresent();
    _topBarVideoCurrencyViewController->SubscribeToEvents();
    if (_inboxNewMessageNotificationPresenter) _inboxNewMessageNotificationPresenter->Present();
    // Decided afresh at each showing: a value set earlier through `ToggleChatButton` is
    // overwritten here, unlike the store button's, which is remembered in
    // `_moreCurrenciesButtonShown`.
    View()->ToggleChatButton(_topBarChatViewController->ChatAvailable());
    _topBarChatViewController->OnPresent();
}

// The sub-controllers are dismissed while the window's signals are still connected; the signals
// are released last. The bar itself is not hidden here, and its buttons stay as they are until the
// next controller's `SetupView`.
void TopBarViewController::OnDismiss() {
    WindowViewControllerOf::OnDismiss();
    if (_equippedBadge) _equippedBadge->OnDismiss();
    if (_availableRewards) _availableRewards->OnDismiss();
    _topBarChatViewController->OnDismiss();
    _topBarEnergyViewController->OnDismiss();
    _profileButtonViewController->OnDismiss();
    _topBarVideoCurrencyViewController->OnDismiss();
    UnsubscribeFromViewEvents();
}

void TopBarViewController::SetupView() {
    TopBarView& view = *View();
    // Calling an empty `std::function` throws, so each predicate is tested first and an empty one
    // counts as false. They are asked at every showing, not once at construction, so the answer
    // follows the current screen stack.
    view.ToggleNavigationButtons(_shouldEnableBackButtonOnPresent && _shouldEnableBackButtonOnPresent());
    view.ToggleHamburgerButton(_shouldEnableHamburgerButtonOnPresent && _shouldEnableHamburgerButtonOnPresent());
    view.SetProfileInteractable(_onProfilePinInteractableChange && _onProfilePinInteractableChange());
    // The window is shared: a screen that hid the store button (the briefing turns every button off) would otherwise
    // leave it hidden on every screen shown after it. Without a store to open, there is no button.
    view.ToggleMoreCurrenciesButton(_moreCurrenciesButtonShown && (app::Screens().Has(MenusScreen::PacksStore) ||
                                                                   app::Screens().Has(MenusScreen::ChooseCurrency)));
}

void TopBarViewController::SubscribeToViewEvents() {
    // `std::exchange` sets the flag and returns its old value: the first call gets false and
    // subscribes, while a second call without a release in between gets true and returns, so no
    // click is handled twice.
    if (std::exchange(_isSubscribed, true)) return;
    TopBarView& view = *View();
    view.OnBackClick.Subscribe(this, &TopBarViewController::OnBackClick);
    view.OnOptionsClick.Subscribe(this, &TopBarViewController::OnOptionsClick);
    view.OnStoreClick.Subscribe(this, &TopBarViewController::OnStoreClick);
    view.OnProfileClick.Subscribe(this, &TopBarViewController::OnProfileClick);
    view.MainMenuButtonClick.Subscribe(this, &TopBarViewController::OnMainMenuButtonClick);
    view.HamburgerButtonClick.Subscribe(this, &TopBarViewController::OnHamburgerButtonClick);
    view.ChatButtonClick.Subscribe(this, &TopBarViewController::OnChatButtonClick);
    view.GetEnergyView()->OnEnergyViewClicked.Subscribe(this, &TopBarViewController::OnBuyEnergyClicked);
    _topBarCurrencyViewController->SubscribeToViewEvents();
}

void TopBarViewController::UnsubscribeFromViewEvents() {
    // The mirror of the guard in `SubscribeToViewEvents`: only the call that turns the flag from
    // true to false does the work, so dismissal followed by destruction releases once.
    if (!std::exchange(_isSubscribed, false)) return;
    // The window can be gone by the time the destructor gets here, hence the null check.
    if (TopBarView* view = View()) {
        // This list has to match the subscriptions made in `SubscribeToViewEvents`; a signal added
        // there and not here would keep a handler pointing at a destroyed controller. Removal is
        // by owner, so it does not matter that `OnStoreClick` may have taken the profile handler
        // off already.
        for (Signal<>* signal : {&view->OnBackClick, &view->OnOptionsClick, &view->OnStoreClick, &view->OnProfileClick,
                                 &view->MainMenuButtonClick, &view->HamburgerButtonClick, &view->ChatButtonClick})
            signal->UnsubscribeAll(this);
        if (const auto& energy = view->GetEnergyView()) energy->OnEnergyViewClicked.UnsubscribeAll(this);
    }
    // Outside the window check, because the currency controller was given its own views and keeps
    // its own subscriptions.
    _topBarCurrencyViewController->UnsubscribeToViewEvents();
}

// An unchanged mode returns before touching the global value. A change takes effect at once and is
// repeated by later calls to `OnPresent`. The energy type is left as it was, even though the
// factory may have derived it from the mode.
void TopBarViewController::SetGameMode(app::GameMode gameMod) {
    if (gameMod == _gameMode) return;
    _gameMode = gameMod;
    App::SetCurrentGameMode(gameMod);
}

void TopBarViewController::SetEnergyType(const std::string& energyTypeValue) {
    // Kept as well as published: `OnPresent` writes `_energyType` to the global again, so setting
    // only the global would last no longer than the next showing.
    _energyType = energyTypeValue;
    metagame::EnergyTypes::SetCurrentEnergyType(energyTypeValue);
}

// Navigation and options exclude each other only when switched on. `ToggleBackButton(true)` shows
// navigation and hides options; `ToggleBackButton(false)` hides navigation and leaves options
// alone, so both can be hidden together. `ToggleOptionsButton` works the same way round the other
// side.
void TopBarViewController::ToggleBackButton(bool active) {
    View()->ToggleNavigationButtons(active);
    if (active) View()->ToggleOptionsButton(false);
}

void TopBarViewController::ToggleOptionsButton(bool active) {
    View()->ToggleOptionsButton(active);
    if (active) View()->ToggleNavigationButtons(false);
}

void TopBarViewController::ToggleBackButtonOnly(bool active) {
    // Goes to the view's back button alone, without the rest of the navigation group and without
    // hiding the options button.
    View()->ToggleBackButton(active);
}

void TopBarViewController::ToggleHomeButton(bool active) {
    View()->ToggleMainMenuButton(active);
}

void TopBarViewController::ToggleMoreCurrenciesButton(bool active) {
    // `SetupView` combines this flag with the check for a store screen, so the choice survives
    // later showings. Passing true also lifts the effect of an earlier `ToggleAllButtonsOff`.
    _moreCurrenciesButtonShown = active;
    View()->ToggleMoreCurrenciesButton(active);
}

void TopBarViewController::ToggleChatButton(bool active) {
    View()->ToggleChatButton(active);
}

// Only the store button's state is remembered. Navigation and chat are worked out again in the
// next `OnPresent`, so a screen that wants them off has to call this after each presentation.
void TopBarViewController::ToggleAllButtonsOff() {
    _moreCurrenciesButtonShown = false;
    TopBarView& view = *View();
    view.ToggleNavigationButtons(false);
    view.ToggleOptionsButton(false);
    view.ToggleMoreCurrenciesButton(false);
    view.ToggleChatButton(false);
}

// Returns true only when a list was open and has been closed; a window without a balance view
// counts as closed. The click handlers ignore the result, while `OnBack` uses it to decide whether
// the key was consumed.
bool TopBarViewController::DismissCurrencyBalanceViewIfOpen() {
    const auto& balance = View()->GetCurrencyBalanceView();
    if (!balance || !balance->IsOpen()) return false;
    _topBarCurrencyViewController->CurrencyBalanceViewController().Dismiss();
    return true;
}

bool TopBarViewController::OnBack() {
    // On false nothing has been changed and no sound played, so the caller can go on with its own
    // back handling.
    if (!DismissCurrencyBalanceViewIfOpen()) return false;
    App::MenuMusic().PlayButtonPressClip();
    return true;
}

void TopBarViewController::OnChatButtonClick() {
    App::MenuMusic().PlayButtonPressClip();
    DismissCurrencyBalanceViewIfOpen();
    _topBarChatViewController->OnChatButtonClick();
}

void TopBarViewController::OnBackClick() {
    App::MenuMusic().PlayBackButtonClip();
    DismissCurrencyBalanceViewIfOpen();
    // Unlike `OnBack`, one tap here both closes the balance list and goes back a screen.
    if (_screenViewPresenter) _screenViewPresenter->TriggerBackEvent();
}

// No navigation happens here; a screen that opens something for this button listens through
// `OnViewOptionsClick`.
void TopBarViewController::OnOptionsClick() {
    App::MenuMusic().PlayBackButtonClip();
    DismissCurrencyBalanceViewIfOpen();
}

void TopBarViewController::OnStoreClick() {
    App::MenuMusic().PlayButtonPressClip();
    DismissCurrencyBalanceViewIfOpen();
    if (!_screenViewPresenter) return;
    // The store's newer forms open at once; the older one, or none, goes through the currency chooser, when the game
    // has one.
    std::shared_ptr<ui::ScreenViewController> store;
    if (app::Screens().Has(MenusScreen::PacksStore)) {
        store = _screenViewPresenter->GetScreenViewController(MenusScreen::PacksStore);
    }
    // A `dynamic_cast` of null gives null, so a missing store and a store without this interface
    // are treated alike: both count as needing the chooser.
    const auto* packStore = dynamic_cast<const store::IPackStoreScreenViewController*>(store.get());
    const bool choosesFirst =
        (!packStore || packStore->HasChooseCurrencyScreenBefore()) && app::Screens().Has(MenusScreen::ChooseCurrency);
    // With a store that asks for no chooser, the target is `PacksStore`. With no store but a
    // chooser registered, it is `ChooseCurrency`. With neither, it is `PacksStore` while `store`
    // is null, so the branch below opens nothing.
    const MenusScreen target = choosesFirst ? MenusScreen::ChooseCurrency : MenusScreen::PacksStore;
    const auto current = _screenViewPresenter->GetCurrentScreenViewController();
    // The button works as a toggle: a tap while the target screen is already showing closes it.
    if (current && current->Type() == target) {
        _screenViewPresenter->DismissCurrentScreenViewController();
    } else if (target == MenusScreen::ChooseCurrency || store) {
        // The store button carries no analytics component of its own, so its opening of the store is counted here,
        // as the plus-sign button's; closing the store again is not an opening.
        analytics::Analytics::PackStoreAnalytics().SetTabShowCurrencyTabAsCurrent();
        analytics::PackStoreOpened(analytics::StoreOpenOption::PlusSignButton);
        if (target == MenusScreen::ChooseCurrency) {
            _screenViewPresenter->PresentScreenViewController(MenusScreen::ChooseCurrency);
        } else {
            // Presents the very instance that was asked about the chooser above, so the answer and
            // the screen shown belong together.
            _screenViewPresenter->PresentScreenViewController(store);
        }
    }
    View()->OnProfileClick.Unsubscribe(this, &TopBarViewController::OnProfileClick);
}

void TopBarViewController::OnProfileClick() {
    App::MenuMusic().PlayButtonPressClip();
    DismissCurrencyBalanceViewIfOpen();
    // The presenter is not checked here, since the profile controller was given its own reference
    // to it in the constructor.
    _profileButtonViewController->OnClick();
}

void TopBarViewController::OnMainMenuButtonClick() {
    App::MenuMusic().PlayButtonPressClip();
    DismissCurrencyBalanceViewIfOpen();
    if (_screenViewPresenter) _screenViewPresenter->PresentScreenViewController(MenusScreen::Home);
}

void TopBarViewController::OnHamburgerButtonClick() {
    App::MenuMusic().PlayButtonPressClip();
    DismissCurrencyBalanceViewIfOpen();
    _hamburgerMenuPopupViewController->Show();
}

// Only the sound and the balance list are dealt with here; the energy view itself belongs to
// `TopBarEnergyViewController`.
void TopBarViewController::OnBuyEnergyClicked() {
    App::MenuMusic().PlayButtonPressClip();
    DismissCurrencyBalanceViewIfOpen();
}

namespace {

// Both objects are created on the first call and live until the program ends, so the references
// kept by controllers stay valid. Controllers of the same type share one object, and every type
// other than `Menu` gets the null behaviour.
ITopBarCurrencyButtonBehaviour& Behaviour(TopBarViewControllerFactory::TopBarType type) {
    static MenuTopBarCurrencyButtonBehaviour menu;
    static NullTopBarCurrencyButtonBehaviour inGame;
    if (type == TopBarViewControllerFactory::TopBarType::Menu) return menu;
    return inGame;
}

}  // namespace

std::shared_ptr<TopBarViewController> TopBarViewControllerFactory::GetTopBarViewController(
    TopBarType type, app::GameMode gameMode, const ui::ScreenViewControllerInput& input,
    TopBarViewController::Predicate showProfilePin, bool showChatButton, bool showInboxButton,
    TopBarViewController::Predicate shouldEnableBackButtonOnPresent,
    TopBarViewController::Predicate shouldEnableHamburgerButtonOnPresent, const std::string& energyType) {
    const Ref<TopBarView> window = input.WindowRepository()->Get<TopBarView>();
    return std::make_shared<TopBarViewController>(
        gameMode, input, window, Behaviour(type), std::move(showProfilePin), showChatButton, showInboxButton,
        std::move(shouldEnableBackButtonOnPresent), std::move(shouldEnableHamburgerButtonOnPresent),
        CreateEquippedBadgeViewController(*window), CreateAvailableRewardsViewController(), energyType);
}

// Initialisation is checked once, while the bar is being made. A controller built before the
// achievements are ready stays without a badge for its whole life, and only one made later gets
// it.
std::unique_ptr<achievements::TopBarEquippedBadgeViewController>
TopBarViewControllerFactory::CreateEquippedBadgeViewController(TopBarView& topbar) {
    achievements::AchievementsAppDelegate& root = App::AchievementsApplication();
    if (!root.IsInitialized()) return nullptr;
    const auto badge = topbar.GetComponentInChildren<achievements::TopBarEquippedBadgeView>(true);
    if (!badge) return nullptr;
    return std::make_unique<achievements::TopBarEquippedBadgeViewController>(badge, root.BadgesAggregate());
}

std::unique_ptr<achievements::TopBarAvailableRewardsViewController>
TopBarViewControllerFactory::CreateAvailableRewardsViewController() {
    achievements::AchievementsAppDelegate& root = App::AchievementsApplication();
    if (!root.IsInitialized()) return nullptr;
    // The view side that every bar's indicator shares.
    static achievements::AchievementAvailableRewardsViews markers;
    return std::make_unique<achievements::TopBarAvailableRewardsViewController>(markers,
                                                                                root.AchievementsWithPendingRewards());
}

std::shared_ptr<TopBarViewController> TopBarViewControllerFactory::GetMenuTopBarViewController(
    app::GameMode gameMode, const ui::ScreenViewControllerInput& input, bool showInboxButton) {
    const Ref<ui::ScreenViewPresenter> presenter = input.ViewPresenter;
    // Captures the presenter by value because the predicate is stored and asked long after `input`
    // has gone. Navigation uses this answer and the hamburger its negation, so `SetupView` shows
    // exactly one of them: at the root the hamburger, one screen deeper navigation. A missing
    // presenter counts as the root.
    const auto canGoBack = [presenter] { return presenter && presenter->CanDismissCurrentScreen(); };
    return GetTopBarViewController(
        TopBarType::Menu, gameMode, input, [] { return static_cast<bool>(App::User().SelectedWeapon()); }, true,
        showInboxButton, canGoBack, [canGoBack] { return !canGoBack(); },
        metagame::EnergyTypes::GetEnergyTypeForGameMode(gameMode));
}

std::shared_ptr<TopBarViewController> TopBarViewControllerFactory::GetInGameTopBarViewController(
    app::GameMode gameMode, const ui::ScreenViewControllerInput& input, bool showBackButton) {
    const Ref<ui::ScreenViewPresenter> presenter = input.ViewPresenter;
    return GetTopBarViewController(
        TopBarType::InGame, gameMode, input, [] { return false; }, false, false,
        [presenter, showBackButton] { return showBackButton && presenter && presenter->CanDismissCurrentScreen(); },
        [] { return false; }, metagame::EnergyTypes::GetEnergyTypeForGameMode(gameMode));
}

// Takes the energy type from the caller instead of deriving it from the mode, and `SetupView`
// never turns navigation on for this bar.
std::shared_ptr<TopBarViewController> TopBarViewControllerFactory::GetInGameTopBarViewController(
    app::GameMode gameMode, const std::string& energyType, const ui::ScreenViewControllerInput& input) {
    return GetTopBarViewController(
        TopBarType::InGame, gameMode, input, [] { return false; }, false, false, [] { return false; },
        [] { return false; }, energyType);
}

// Uses the menu's currency behaviour, but with the profile button not interactable, no chat
// requested and no hamburger. Presenting it publishes the default mode and single-player energy,
// whatever the screen before had set.
std::shared_ptr<TopBarViewController> TopBarViewControllerFactory::GetMenuOneTimeOfferTopBarViewController(
    const ui::ScreenViewControllerInput& input) {
    const Ref<ui::ScreenViewPresenter> presenter = input.ViewPresenter;
    return GetTopBarViewController(
        TopBarType::Menu, app::GameMode::Default, input, [] { return false; }, false, false,
        [presenter] { return presenter && presenter->CanDismissCurrentScreen(); }, [] { return false; },
        metagame::EnergyTypes::SinglePlayer);
}

}  // namespace karvex::home
