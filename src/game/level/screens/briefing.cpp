#include "game/level/screens/briefing.h"

#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/menus_screen.h"
#include "game/profile/tutorial.h"

namespace karvex::level {

KARVEX_COMPONENT(Briefing);

void Briefing::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_title", _title);
    fields.Required("_briefShort", _briefShort);
    fields.Required("_briefing", _briefing);
    fields.Required("_startButton", _startButton);
    fields.Required("_loadingIndicator", _loadingIndicator);
    fields.Required("_labelLoadingInfo", _labelLoadingInfo);
    fields.Required("_controls", _controls);
    fields.Required("_controlsKey", _controlsKey);
    fields.Required("_controlsWithoutZoomKey", _controlsWithoutZoomKey);
    fields.Method("OnStartMission", &Briefing::OnStartMission);
}

void Briefing::OnStart() {
    // Without the application (a level scene opened by itself) there is no player profile to ask.
    if (App::IsValid() && App::Tutorial().IsOnFirstLevel()) StartMission();
}

void Briefing::SetInfo(const std::string& title, const std::string& briefShort, const std::string& briefing) {
    _briefShort->SetText(briefShort);
    _title->SetText(title);
    _briefing->SetText(Grey + briefing);
}

void Briefing::SetControls(bool zoomAndReload) {
    _controls->SetKey(zoomAndReload ? _controlsKey : _controlsWithoutZoomKey);
}

void Briefing::SetStartButtonEnabled(bool enabled) {
    _startButton->SetInteractable(enabled);
}

void Briefing::SetStartButtonVisible(bool visible) {
    _startButton->GetSceneObject().SetActive(visible);
}

void Briefing::SetLoadingInfo(bool show, const std::string& info) {
    _loadingIndicator->SetActive(show);
    _labelLoadingInfo->SetText(info);
}

BriefingScreenViewController::BriefingScreenViewController(const ui::ScreenViewControllerInput& input)
    : SideBarScreenViewController(menus::MenusScreen::Briefing, input, Fade::Regular),
      _briefingView(input.WindowRepository()->GetPreloaded<Briefing>()) {
    _topbarViewController->ToggleAllButtonsOff();
    // The side-bar base has added the top bar and the fade window already; the briefing window goes before them.
    AddWindowViewFirst(_briefingView);
}

void BriefingScreenViewController::OnPresent() {
    // Followed while shown rather than from construction: the arena's and the seasonal briefings share the one window,
    // and only the controller on screen may start the mission.
    _briefingView->StartMission.Subscribe(this, &BriefingScreenViewController::OnStartMission);
    SideBarScreenViewController::OnPresent();
}

void BriefingScreenViewController::OnDismiss() {
    // The window goes with the interface's scene, which may be unloaded before its screens are dismissed.
    if (_briefingView) _briefingView->StartMission.UnsubscribeAll(this);
    SideBarScreenViewController::OnDismiss();
}

void BriefingScreenViewController::SetBriefing(const std::string& title, const std::string& shortDescription,
                                               const std::string& briefing) {
    _briefingView->SetInfo(title, shortDescription, briefing);
    const LevelController* level = LevelController::Instance();
    _briefingView->SetControls(!level || level->OffersZoomAndReload());
}

void BriefingScreenViewController::OnStartMission() {
    _viewPresenter->PresentScreenViewController(menus::MenusScreen::HUD);
    _startMission();
}

}  // namespace karvex::level
