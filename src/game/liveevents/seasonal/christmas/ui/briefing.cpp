/*
 * Runs the briefing shown before a Christmas match. The screen controller makes its composer on
 * first use, and both presenting the screen and setting its texts go through that one composer.
 * The view's start event leads to the HUD screen and then to the match itself, and the back key
 * takes the same way through the view.
 */
#include "game/liveevents/seasonal/christmas/ui/briefing.h"

#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/halloween/match/finish.h"
#include "game/menus/menus_screen.h"

namespace karvex::liveevents::christmas {

ChristmasLiveEventBriefingComposer::ChristmasLiveEventBriefingComposer(ui::WindowFactory& windowFactory) {
    const LiveEvent* event = ChristmasLiveEventGameplayStaticData::Event().get();
    // An event without milestones briefs the first mission.
    MilestoneConfig milestone = halloween::MatchResultCreator::MilestoneAfterMatch(event, 0);
    if (milestone.TotalMilestones == 0) milestone = {.CurrentMilestone = 1, .TotalMilestones = 1};
    _briefingPresenter = std::make_unique<BriefingPresenter>(windowFactory.Get<level::Briefing>(), milestone, keys);
}

ChristmasLiveEventBriefingScreenViewController::ChristmasLiveEventBriefingScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : SideBarScreenViewController(menus::MenusScreen::ChristmasLiveEventBriefing, input, Fade::Regular),
      _briefingView(input.WindowRepository->Get<level::Briefing>()),
      _windowFactory(input.WindowRepository) {
    AddWindowView(_briefingView);
}

// Whichever of SetBriefing and OnPresent comes first makes the composer; the other then finds the
// same one, so the texts and the running feature belong together.
ChristmasLiveEventBriefingComposer& ChristmasLiveEventBriefingScreenViewController::Composer() {
    if (!_halloweenLiveEventBriefingComposer) {
        _halloweenLiveEventBriefingComposer = std::make_shared<ChristmasLiveEventBriefingComposer>(*_windowFactory);
    }
    return *_halloweenLiveEventBriefingComposer;
}

void ChristmasLiveEventBriefingScreenViewController::OnPresent() {
    if (_briefingView) {
        _briefingView->StartMission.Subscribe(this, &ChristmasLiveEventBriefingScreenViewController::OnStartMission);
    }
    SideBarScreenViewController::OnPresent();
    Composer().StartFeature();
}

void ChristmasLiveEventBriefingScreenViewController::OnDismiss() {
    // Tests the pointer instead of calling Composer(), which would build a composer here just to
    // dispose it.
    if (_halloweenLiveEventBriefingComposer) _halloweenLiveEventBriefingComposer->DisposeFeature();
    if (_briefingView) _briefingView->StartMission.UnsubscribeAll(this);
    SideBarScreenViewController::OnDismiss();
}

void ChristmasLiveEventBriefingScreenViewController::SetBriefing(const std::string& /*title*/,
                                                                 const std::string& /*shortDescription*/,
                                                                 const std::string& /*briefing*/) {
    // The three texts passed in go unused: the composer sets up the event's own.
    Composer().SetupBriefing();
}

void ChristmasLiveEventBriefingScreenViewController::OnGoBackClicked() {
    // Going back does not return to the previous screen; it is handed to the view as a start of
    // the mission.
    if (_briefingView) _briefingView->OnStartMission();
}

void ChristmasLiveEventBriefingScreenViewController::OnStartMission() {
    // The HUD screen is asked for before the mission starts, and both the button and the back key
    // rely on this order.
    _viewPresenter->PresentScreenViewController(menus::MenusScreen::ChristmasLiveEventHUD);
    StartMission();
}

}  // namespace karvex::liveevents::christmas
