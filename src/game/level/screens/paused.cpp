/*
 * Runs the pause screen: on each presentation the controller subscribes to the top bar and the
 * pause window, then writes the current mission's briefing into the window; on dismissal it takes
 * the subscriptions back. A resume, the back key's included, goes through the window's Resume
 * signal to the controller, which presents the HUD screen, so it depends on the subscription made
 * in OnPresent. The multiplayer window stands apart from that controller and reports to its owner
 * through two callbacks, either of which may be left empty.
 */
#include "game/level/screens/paused.h"

#include "base/guard.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/level/controller/level_controller.h"
#include "game/level/screens/briefing.h"
#include "game/level/screens/game_ui_control.h"
#include "game/menus/menus_screen.h"
#include "game/menus/options/options.h"

namespace karvex::level {

KARVEX_COMPONENT(Paused);
KARVEX_COMPONENT(MultiplayerPauseScreen);

void Paused::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_briefShort", _briefShort);
    fields.Required("_briefing", _briefing);
    // The helper registers its own required fields in this window's set, so their names must be
    // found in this window's layout.
    _retryButtons.Describe(fields);
    fields.Method("OnResume", &Paused::OnResume);
    fields.Method("OnMenu", &Paused::OnMenu);
    fields.Method("OnRetry", &Paused::OnRetry);
}

void Paused::SetInfo(const std::string& briefShort, const std::string& briefing) {
    _briefShort->SetText(briefShort);
    _briefing->SetText(Briefing::Grey + briefing);
    // The retry button is chosen anew each time a briefing is written, so a change in the
    // tutorial's state shows from the next call.
    _retryButtons.Update();
}

void MultiplayerPauseScreen::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_buttonGiveUp", _buttonGiveUp);
    fields.Method("OnGiveUp", &MultiplayerPauseScreen::OnGiveUp);
}

void MultiplayerPauseScreen::OnGiveUp() {
    // Calls a copy, so the running callback stays alive even if it replaces or clears OnQuit; an
    // empty one is skipped.
    if (const auto quit = OnQuit) quit();
}

void MultiplayerPauseScreen::Close() {
    GetSceneObject().SetActive(false);
}

void MultiplayerPauseScreen::OnWillDismiss() {
    WindowView::OnWillDismiss();
    // A dismissal counts as going back to the match, which is why leaving without that goes
    // through Close.
    if (const auto resume = OnResume) resume();
}

PauseScreenViewController::PauseScreenViewController(const ui::ScreenViewControllerInput& input)
    : ScreenViewController(menus::MenusScreen::Pause), _viewPresenter(input.ViewPresenter) {
    _regularPauseView = input.WindowRepository()->GetPreloaded<Paused>();
    // The level scene places its options popup among its preloaded popups; the reference takes that one.
    const Ref<ui::PopupFactory> popups = input.PopupRepository();
    // The lambda keeps its own reference to the factory because it runs later, when this
    // constructor's local is gone.
    _optionsViewReference = ui::LazyViewReference<menus::Options>(
        Guard(popups.Get(), [popups] { return popups->GetPreloaded<menus::Options>(); }));
    _topbarController =
        home::TopBarViewControllerFactory::GetInGameTopBarViewController(App::CurrentGameMode(), input, false);
    AddWindowViewController(_topbarController);
    AddWindowView(_regularPauseView);
}

void PauseScreenViewController::OnPresent() {
    // Both subscriptions are undone in OnDismiss; left in place, they would pile up with each
    // further presentation and answer one press several times.
    _topbarController->OnViewOptionsClick().Subscribe(this, &PauseScreenViewController::OnOptionsClick);
    _regularPauseView->Resume.Subscribe(this, &PauseScreenViewController::OnResume);
    // Showing the options button hides the back and home buttons.
    _topbarController->ToggleOptionsButton(true);
    _topbarController->View()->ToggleHamburgerButton(false);
    const LevelController::BriefingInfo info = levelController()->GetMissionBriefingInformation();
    _regularPauseView->SetInfo(info.ShortBriefing, info.Briefing);
    ScreenViewController::OnPresent();
}

void PauseScreenViewController::OnDismiss() {
    ScreenViewController::OnDismiss();
    // The window goes with the level scene, which a teardown can destroy before this last dismissal, as the top bar.
    if (_regularPauseView) _regularPauseView->Resume.Unsubscribe(this, &PauseScreenViewController::OnResume);
    if (const Ref<home::TopBarView>& view = _topbarController->View()) {
        // The options button's event is the top bar view's own, so it goes with that view.
        _topbarController->OnViewOptionsClick().Unsubscribe(this, &PauseScreenViewController::OnOptionsClick);
        view->ToggleOptionsButton(false);
        view->ToggleHamburgerButton(false);
    }
}

Ref<LevelController> PauseScreenViewController::levelController() {
    return LevelController::Instance();
}

void PauseScreenViewController::OnOptionsClick() {
    _optionsViewReference->Show();
}

void PauseScreenViewController::OnResume() {
    _viewPresenter->PresentScreenViewController(menus::MenusScreen::HUD);
}

}  // namespace karvex::level
