/*
 * Drives the menu scene's screens on top of the presenter, which holds the stack of open ones. At
 * start a routine shows Home, then the start screen set from outside, then any screens queued
 * during the game. Whenever the presenter reports a screen, `DisplayCurrentScreen` shows its
 * windows, logs it and raises `ScreenChanged`. Back presses pass through the store, popup, guard
 * and delegation checks before anything is dismissed. The purchase source for analytics is worked
 * out again on each change of screen or popup.
 */
#include "game/menus/shell/menus_ui_control.h"
#include "game/store/packstore/screens/pack_store_screen.h"

#include <algorithm>
#include <utility>

#include "engine/scene/time.h"
#include "framework/core/services/service_locator.h"
#include "framework/ui/screens/back_key.h"
#include "framework/ui/windows/window_manager.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/screens.h"
#include "game/home/menus_navigation_info.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/menus/menu_music.h"
#include "game/menus/popups/quit_confirm.h"
#include "game/menus/screens/weapon_screens.h"
#include "game/menus/shell/main_root_view_controller.h"
#include "game/profile/tutorial.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/refund_service.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/upgrades.h"

namespace karvex::menus {

using analytics::Analytics;

KARVEX_COMPONENT(MenusUiControl, 5);

Ref<MenusUiControl> MenusUiControl::Find() {
    return FindObjectOfType<MenusUiControl>();
}

// The upgrades and arsenal windows and the quit question are not fields set in the scene: our menu scene places none
// of them, since the presenter's factories make every shared window and popup on first use, so there is no object in
// the scene for such a field to name. They are asked of the factories where they are used.
void MenusUiControl::Describe(Fields& fields) {
    UiControl::Describe(fields);
    fields.Required("viewPresenter", _viewPresenter);
    fields.Required("windowManager", _windowManager);
    fields.Method("GoBack", &MenusUiControl::GoBack);
}

std::shared_ptr<ui::RootViewController> MenusUiControl::CreateRoot(SceneObject& viewsRoot,
                                                                   ui::ScreenViewPresenter& presenter) {
    // The root keeps only a reference to the table of screens, so the table has to outlive it.
    return std::make_shared<MainRootViewController>(viewsRoot, presenter, presenter.WindowFactory(),
                                                    presenter.PopupFactory(), presenter.SceneObjectsReferences(),
                                                    app::Screens());
}

void MenusUiControl::OnCreate() {
    // Time scale and the top bar's lock are global state, so values left by whatever ran earlier
    // are reset here.
    Time::SetTimeScale(1);
    home::TopBarView::SetLocked(false);
    // Subscribed before the start routine shows Home, so that the first screen gets its windows
    // displayed too.
    _viewPresenter->ScreenViewControllerPresented.Subscribe(this, &MenusUiControl::DisplayCurrentScreen);
}

void MenusUiControl::OnStart() {
    StartRoutine(ShowFirstScreens());
}

void MenusUiControl::OnDestroy() {
    // A presenter that went first took its events, and the shell's handlers on them, with it.
    if (_viewPresenter) {
        _viewPresenter->ScreenViewControllerPresented.Unsubscribe(this, &MenusUiControl::DisplayCurrentScreen);
        _viewPresenter->PopupViewPresented.Unsubscribe(this, &MenusUiControl::OnPopupViewPresented);
        _viewPresenter->PopupViewDismissed.Unsubscribe(this, &MenusUiControl::OnPopupViewDismissed);
        _viewPresenter->GoBack.Unsubscribe(this, &MenusUiControl::GoBack);
    }
    // The refund service's screen hook is the one handler on the shell's own event that the shell subscribed.
    if (core::ServiceLocator::GetService<store::IRefundService>()) ScreenChanged.UnsubscribeAll(this);
}

Routine MenusUiControl::ShowFirstScreens() {
    _viewPresenter->PopupViewPresented.Subscribe(this, &MenusUiControl::OnPopupViewPresented);
    _viewPresenter->PopupViewDismissed.Subscribe(this, &MenusUiControl::OnPopupViewDismissed);
    _viewPresenter->GoBack.Subscribe(this, &MenusUiControl::GoBack);
    // Stays set across the frame waits below, until the start screen and the queued ones have been
    // opened.
    _isRunningStartRoutine = true;
    ShowScreen(MenusScreen::Home);
    co_await NextFrame();
    // While the tutorial blocks the menus, the routine stops at Home: the start screen and the
    // queue are left alone, and the refund service is not hooked up.
    if (!App::Tutorial().IsBlockingMenuAccess()) {
        if (const auto refunds = core::ServiceLocator::GetService<store::IRefundService>()) {
            ScreenChanged.Subscribe(this, [refunds](MenusScreen screen) { refunds->OnScreenChange(screen); });
        }
        // Each routine is awaited to its end, so queued screens are stacked above the start screen
        // and never mixed with it.
        co_await ShowStartupScreen();
        co_await ShowQueuedScreens();
    }
    _isRunningStartRoutine = false;
}

// Opens `StartupScreen` above Home, first placing under it the screen that going back should
// uncover. A value without a case opens nothing, and Home stays on top.
Routine MenusUiControl::ShowStartupScreen() {
    switch (StartupScreen) {
        case MenusScreen::Hub:
        case MenusScreen::Missions: ShowScreen(StartupScreen); break;
        case MenusScreen::Upgrades:
            co_await NextFrame();
            // The window is marked before its screen is presented, so the mark is there when the
            // screen is laid out.
            _viewPresenter->WindowFactory().Get<weapons::Upgrades>()->MarkShowMissionRecommended();
            ShowScreen(MenusScreen::Upgrades);
            break;
        case MenusScreen::Arsenal: ShowArsenalScreenConsideringParam(StartupScreenParameter); break;
        case MenusScreen::PacksStore:
            // The stack becomes Home, Hub, PacksStore, so one step back from the store leads to
            // the hub.
            ShowScreen(MenusScreen::Hub);
            if (auto* store =
                    dynamic_cast<store::IPackStoreScreenViewController*>(ShowScreen(MenusScreen::PacksStore).get())) {
                // The pointer form of `any_cast` gives null instead of throwing when the parameter
                // is empty or of another type; the store then opens on `Packages`.
                const auto* category = std::any_cast<store::Category>(&StartupScreenParameter);
                store->SelectSubCategory(category ? *category : store::Category::Packages);
            }
            break;
        case MenusScreen::GearStoreMain:
            co_await NextFrame();
            ShowScreen(MenusScreen::Hub);
            co_await NextFrame();
            ShowScreen(MenusScreen::GearStoreMain);
            break;
        case MenusScreen::HalloweenLiveEventMenu:
        case MenusScreen::ChristmasLiveEventMenu:
            // Missions goes underneath, so leaving the event screen returns there rather than to
            // Home.
            ShowScreen(MenusScreen::Missions);
            co_await NextFrame();
            ShowScreen(StartupScreen);
            break;
        default: break;
    }
}

// Opens the queued screens one per frame, all above Missions. With Hub and Upgrades queued, the
// stack gains Missions, Hub, Upgrades, and the last one queued is the one the player sees. An
// empty queue does not open Missions either.
Routine MenusUiControl::ShowQueuedScreens() {
    if (!App::MenusNavigationInfo().HasScreenToShowFromGame()) co_return;
    ShowScreen(MenusScreen::Missions);
    while (App::MenusNavigationInfo().HasScreenToShowFromGame()) {
        auto& queue = App::MenusNavigationInfo().NextScreensToShow;
        // The entry is moved out and popped before its screen opens, because `pop_front` destroys
        // the element and opening a screen may queue more.
        const auto next = std::move(queue.front());
        queue.pop_front();
        ShowScreen(next.Screen, next.Param);
        co_await NextFrame();
    }
    // Entries queued during the last frame wait were opened by the loop as well; the queue is empty here either way.
    App::MenusNavigationInfo().ClearNextScreenToShow();
}

MenusUiControl::Screen MenusUiControl::ShowScreenOverTop(MenusScreen screen, bool replaceTopScreen) {
    // The old screen has to go first: dismissing after presenting would take away the new one.
    if (replaceTopScreen) _viewPresenter->DismissCurrentScreenViewController();
    return _viewPresenter->PresentScreenViewController(screen);
}

// Only the arsenal makes use of the parameter; for other screens it is dropped.
void MenusUiControl::ShowScreen(MenusScreen screen, const std::any& parameter) {
    if (screen == MenusScreen::Arsenal) {
        ShowArsenalScreenConsideringParam(parameter);
    } else {
        ShowScreen(screen);
    }
}

void MenusUiControl::ShowScreen(Screen controller) {
    _viewPresenter->PresentScreenViewController(std::move(controller));
}

// Puts the categories under the arsenal, so back leads to them. The weapon is selected only if the
// parameter holds exactly a `Ref<weapons::WeaponData>` that is not empty; otherwise the arsenal
// stays as it opened.
void MenusUiControl::ShowArsenalScreenConsideringParam(const std::any& parameter) {
    ShowScreen(MenusScreen::ArsenalCategories);
    const auto arsenal = std::dynamic_pointer_cast<ArsenalScreenViewController>(ShowScreen(MenusScreen::Arsenal));
    const auto* weapon = std::any_cast<Ref<weapons::WeaponData>>(&parameter);
    if (arsenal && weapon && *weapon) arsenal->SelectWeapon(**weapon);
}

Ref<weapons::Arsenal> MenusUiControl::Arsenal() const {
    return _viewPresenter->WindowFactory().Get<weapons::Arsenal>();
}

MenusUiControl::Screen MenusUiControl::GetScreenViewController(MenusScreen screen) const {
    return _viewPresenter->GetScreenViewController(screen);
}

MenusUiControl::Screen MenusUiControl::CurrentScreen() const {
    return _viewPresenter->GetCurrentScreenViewController();
}

std::optional<MenusScreen> MenusUiControl::CurrentScreenType() const {
    const Screen screen = CurrentScreen();
    return screen ? std::optional(screen->Type()) : std::nullopt;
}

std::string MenusUiControl::CurrentScreenName() const {
    const std::optional<MenusScreen> screen = CurrentScreenType();
    // The placeholder keeps the analytics calls supplied with a name even when no screen is open.
    return std::string(screen ? EnumName(*screen) : "null_screen");
}

std::vector<MenusUiControl::Screen> MenusUiControl::AllOpenScreens() const {
    return _viewPresenter->GetAllScreenViewControllers();
}

bool MenusUiControl::CanShowBackButton() const {
    return _viewPresenter->CanDismissCurrentScreen();
}

// Looks through every open screen, not just the top one, and compares addresses, so another window
// of the same type does not count.
bool MenusUiControl::IsWindowOnStack(const ui::WindowView& window) const {
    const auto isThatWindow = [&](const Ref<ui::WindowView>& other) { return other && &*other == &window; };
    return std::ranges::any_of(
        AllOpenScreens(), [&](const Screen& screen) { return std::ranges::any_of(screen->Windows(), isThatWindow); });
}

// Takes the first case that applies: a busy store swallows the press, an open popup gets it next,
// then the current screen if it can be dismissed, and at the bottom of the stack the quit question
// is shown. The press is marked as answered even when nothing happens.
void MenusUiControl::BackAction() {
    // The shell alone decides what this press does, to its popups as well: its guard may hold them.
    ui::BackKey::MarkAnswered();
    if (App::Store().IsBusy()) return;
    if (PopupStack().IsShowingPopup()) {
        GoBackForPopups();
    } else if (CanShowBackButton()) {
        GoBack();
    } else {
        _viewPresenter->PopupFactory().GetPreloaded<QuitConfirm>()->Show();
    }
}

void MenusUiControl::GoBackForPopups() {
    const Ref<ui::PopupView> popup = PopupStack().GetTopPopup();
    // The guard is asked before the popup's own back handling, so a refusing guard also keeps the
    // popup from acting on the press.
    if (!popup || !IsBackAllowed() || CheckBackButtonDelegation(&*popup)) return;
    // A popup set not to be dismissed (a connection wait, a legal text to accept) is left to its own buttons.
    if (popup->CanDismiss()) popup->Dismiss();
}

// Serves the back key, the presenter's `GoBack` event and the method exposed to the scene. The
// clip plays before the checks, so it is heard even if the screen stays.
void MenusUiControl::GoBack() {
    App::MenuMusic().PlayBackButtonClip();
    // The order matters, since each test ends the press: a refusing guard leaves the balance list
    // open, and closing that list uses up the press, so the screen beneath stays.
    if (!IsBackAllowed() || CloseBalanceList() || CheckBackButtonDelegation(CurrentScreen().get())) return;
    _viewPresenter->DismissCurrentScreenViewController();
}

// Returns true only when the current screen has a top bar that took the press; no screen or no top
// bar gives false.
bool MenusUiControl::CloseBalanceList() const {
    const auto screen = CurrentScreen();
    const auto topBar = screen ? screen->FindController<home::TopBarViewController>() : nullptr;
    return topBar && topBar->OnBack();
}

bool MenusUiControl::IsBackAllowed() const {
    // An override replaces `CanGoBack` rather than adding to it: if it answers true, `CanGoBack`
    // is not consulted.
    if (CanGoBackOverride) return CanGoBackOverride();
    return CanGoBack();
}

// Dismisses from the top for as long as the current screen is listed. With Hub, ArsenalCategories,
// Arsenal open and the last two listed, it ends on Hub. A listed screen below an unlisted one
// stays open, and if the top screen is not listed at the start nothing is done or displayed again.
void MenusUiControl::CloseScreensFromList(const std::vector<MenusScreen>& screens) {
    const auto isListed = [&] { return std::ranges::count(screens, CurrentScreenType()) > 0; };
    if (!isListed()) return;
    while (isListed() && CanShowBackButton()) _viewPresenter->DismissCurrentScreenViewController();
    DisplayCurrentScreen();
}

// Dismisses screens until the hub is on top. If no hub is open, it goes down to the first screen
// that cannot be dismissed. Calls from the tutorial, or while the guard refuses, change nothing.
void MenusUiControl::GoBackToLastScreenFromEquip(bool fromTutorial) {
    if (fromTutorial || !IsBackAllowed()) return;
    while (CurrentScreenType() != MenusScreen::Hub && CanShowBackButton()) {
        _viewPresenter->DismissCurrentScreenViewController();
    }
    DisplayCurrentScreen();
}

void MenusUiControl::DisplayCurrentScreen() {
    const Screen screen = CurrentScreen();
    if (!screen) return;
    _windowManager->ShowWindows(screen->Windows());
    Analytics::Screens::LogScreenShow(CurrentScreenName());
    UpdatePurchaseSource();
    // Raised last, so handlers find the windows shown and the purchase source already naming this
    // screen.
    ScreenChanged(screen->Type());
}

void MenusUiControl::DoPopupAnalytics(const ui::PopupView& popup, bool show) const {
    if (show) {
        Analytics::Screens::LogPopupShow(popup.Name(), CurrentScreenName());
    } else {
        Analytics::Screens::LogPopupDismiss(popup.Name(), CurrentScreenName());
    }
}

void MenusUiControl::OnPopupViewPresented(ui::PopupView& popupView) {
    DoPopupAnalytics(popupView, true);
    // The source includes the top popup's name, so it has to be set again both here and on
    // dismissal.
    UpdatePurchaseSource();
    UiControl::OnPopupViewPresented(popupView);
}

void MenusUiControl::OnPopupViewDismissed(ui::PopupView& popupView) {
    DoPopupAnalytics(popupView, false);
    UpdatePurchaseSource();
    UiControl::OnPopupViewDismissed(popupView);
}

// The popup part is the popup's object name as it stands, "(Clone)" included for a popup made from its template:
// the popup events name popups the same way, and the two are read side by side.
void MenusUiControl::UpdatePurchaseSource() const {
    const Ref<ui::PopupView> popup = PopupStack().GetTopPopup({typeid(store::BuyConfirmation)});
    // On Hub with a popup named `Offer(Clone)` the source reads `Hub_Offer(Clone)`; with no popup
    // found it is just the screen's name.
    Analytics::SetPurchaseSource(CurrentScreenName() + (popup ? "_" + popup->Name() : ""));
}

}  // namespace karvex::menus
