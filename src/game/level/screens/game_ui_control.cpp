#include "game/level/screens/game_ui_control.h"

#include "framework/ui/popups/popup_view_stack.h"
#include "framework/ui/screens/root_view_controller.h"
#include "framework/ui/windows/window_manager.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/screens.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/menus/menu_music.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/shell/main_root_view_controller.h"
#include "game/store/popups/buy_confirmation.h"

namespace karvex::level {

using menus::MenusScreen;

KARVEX_COMPONENT(GameUiControl);

void GameUiControl::Describe(Fields& fields) {
    UiControl::Describe(fields);
    fields.Required("viewPresenter", _viewPresenter);
    fields.Required("windowManager", _windowManager);
    fields.Method("OnClosePopup", &GameUiControl::OnClosePopup);
}

std::shared_ptr<ui::RootViewController> GameUiControl::CreateRoot(SceneObject& viewsRoot,
                                                                  ui::ScreenViewPresenter& presenter) {
    return std::make_shared<menus::MainRootViewController>(viewsRoot, presenter, presenter.WindowFactory(),
                                                           presenter.PopupFactory(), presenter.SceneObjectsReferences(),
                                                           app::Screens());
}

void GameUiControl::OnCreate() {
    _viewPresenter->PopupViewPresented.Subscribe(this, &GameUiControl::OnPopupViewPresented);
    _viewPresenter->PopupViewDismissed.Subscribe(this, &GameUiControl::OnPopupViewDismissed);
    _viewPresenter->ScreenViewControllerPresented.Subscribe(this, &GameUiControl::OnScreenViewControllerPresented);
    _viewPresenter->GoBack.Subscribe(this, &GameUiControl::GoBack);
}

std::shared_ptr<ui::ScreenViewController> GameUiControl::ShowScreen(MenusScreen screenType) {
    return ShowScreenOverTop(screenType, false);
}

std::shared_ptr<ui::ScreenViewController> GameUiControl::ShowScreenOverTop(MenusScreen screenType,
                                                                           bool replaceTopScreen) {
    if (replaceTopScreen) _viewPresenter->DismissCurrentScreenViewController();
    return _viewPresenter->PresentScreenViewController(screenType);
}

std::optional<MenusScreen> GameUiControl::GetActiveScreen() const {
    const auto screen = _viewPresenter->GetCurrentScreenViewController();
    return screen ? std::optional(screen->Type()) : std::nullopt;
}

Ref<ui::PopupView> GameUiControl::ShowDialog(const std::string& textKey) const {
    const Ref<menus::DialogPopup> dialog = GetPopup<menus::DialogPopup>();
    dialog->SetInfo(textKey, true).Show();
    return dialog;
}

bool GameUiControl::IsShowingPopup() const {
    return _viewPresenter->PopupStack().IsShowingPopup();
}

void GameUiControl::OnScreenViewControllerPresented(ui::ScreenViewController& screen) {
    _windowManager->ShowWindows(screen.Windows());
    SetAnalyticsCurrentScreen();
}

void GameUiControl::OnPopupViewPresented(ui::PopupView& popupView) {
    UiControl::OnPopupViewPresented(popupView);
    SetAnalyticsCurrentScreen();
}

void GameUiControl::OnPopupViewDismissed(ui::PopupView& popupView) {
    UiControl::OnPopupViewDismissed(popupView);
    SetAnalyticsCurrentScreen();
    // Every popup of the level reports its close here, so the queue moves on from here as well as from a close button
    // bound to it; while another popup is still up it waits.
    if (!IsShowingPopup()) OnClosePopup();
}

void GameUiControl::OnClosePopup() {
    _showingPopup = nullptr;
    // A queued popup whose object has gone since is passed over.
    std::erase(_popupToShow, nullptr);
    if (_popupToShow.empty()) return;
    _showingPopup = _popupToShow.front();
    _popupToShow.pop_front();
    // Shown rather than only switched on, so that the popup stack counts it as up.
    _showingPopup->Show();
}

void GameUiControl::SetAnalyticsCurrentScreen() const {
    // The screen is the one the presenter shows, named by its id as the menus name theirs. Every screen of the level is
    // presented that way; named after a screen shown through its own component, which no level does, the source would
    // always read "null_screen".
    // The screen's name comes first and the popup's, which starts with its "_", follows it. The name is set again
    // whenever a screen or a popup comes or goes, since the presenter, not a show by class, brings them up.
    const std::optional<MenusScreen> screen = GetActiveScreen();
    std::string source(screen ? EnumName(*screen) : "null_screen");
    // A purchase confirmed on the buy confirmation comes from what lies under it.
    const Ref<ui::PopupView> popup = _viewPresenter->PopupStack().GetTopPopup({typeid(store::BuyConfirmation)});
    if (popup) source += "_" + popup->Name();
    analytics::Analytics::SetPurchaseSource(source);
}

void GameUiControl::OnBackAction() {
    // The key closes a popup, and must not also resume or start the mission behind it.
    if (IsShowingPopup()) return;
    PlayBackSound();
    DelegateBack();
}

void GameUiControl::GoBack() {
    PlayBackSound();
    if (!DelegateBack()) _viewPresenter->DismissCurrentScreenViewController();
}

void GameUiControl::PlayBackSound() {
    // A level scene opened without the application (in a test, or by itself) has no menu music to play it.
    if (App::IsValid()) App::MenuMusic().PlayBackButtonClip();
}

bool GameUiControl::DelegateBack() {
    const std::shared_ptr<ui::ScreenViewController> screen = _viewPresenter->GetCurrentScreenViewController();
    // With no screen up there is nothing to go back from, and nothing to dismiss either.
    if (!screen) return true;
    // An open balance of the top bar's currencies is what the back closes first.
    const auto topBar = screen->FindController<home::TopBarViewController>();
    return (topBar && topBar->OnBack()) || CheckBackButtonDelegation(screen.get());
}

}  // namespace karvex::level
