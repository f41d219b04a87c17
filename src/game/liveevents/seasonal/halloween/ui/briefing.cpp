/*
 * Shows the mission briefing before a Halloween match and leads from it into the match. The screen
 * controller makes its composer on first need; the composer works out the current milestone and
 * hands it to a presenter, which turns it into localization keys and fills the view. The view's
 * start event comes back to the controller, which switches to the HUD screen and starts the
 * mission.
 */
#include "game/liveevents/seasonal/halloween/ui/briefing.h"

#include "base/format.h"
#include "base/strings.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/halloween/match/finish.h"
#include "game/menus/menus_screen.h"

namespace karvex::liveevents::halloween {

using localization::Localization;

namespace {

/// Takes out the toolkit's colour and bold marks, which the title's own colour replaces.
std::string WithoutMarkup(std::string text) {
    std::string plain;
    // A bracket that forms no known mark stays in the text: just the "[" is copied and the scan
    // goes on from the next character. So "[ff0000]Hi[-]" gives "Hi", while "[abc]" and a "[" that
    // is never closed come through whole.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            const std::size_t end = text.find(']', i);
            if (end != std::string::npos) {
                const std::string_view inner(text.data() + i + 1, end - i - 1);
                const bool colour =
                    inner == "-" ||
                    (inner.size() == 6 && inner.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos);
                if (colour || inner == "b" || inner == "/b") {
                    // The loop's own increment then steps past the closing bracket.
                    i = end;
                    continue;
                }
            }
        }
        plain += text[i];
    }
    return plain;
}

}  // namespace

int BriefingPresenter::GetLocalizationNumber() const {
    // Counts from zero and stops at the last milestone: with 5 milestones, milestone 3 gives
    // min(2, 4) = 2, and a current value of 6 gives 4. The remainder then makes later milestones
    // reuse the texts from the start, so a key is needed just for numbers below
    // maxLocalizationNumber.
    return std::min(_milestoneConfig.CurrentMilestone - 1, _milestoneConfig.TotalMilestones - 1) %
           maxLocalizationNumber;
}

std::string BriefingPresenter::GetTitle() const {
    // Colour marks inside the text have to go before the wrapping, or an inner "[-]" would end the
    // outer colour early.
    return Format("[000000]{0}[-]", WithoutMarkup(ToUpper(Localization::Get(_keys.title))));
}

std::string BriefingPresenter::GetSubtitle() const {
    return Localization::Get(Format(_keys.subtitleFormat, GetLocalizationNumber()));
}

std::string BriefingPresenter::GetDescription() const {
    return Localization::Get(Format(_keys.descriptionFormat, GetLocalizationNumber()));
}

void BriefingPresenter::SetupBriefing() {
    if (_briefingView) _briefingView->SetInfo(GetTitle(), GetSubtitle(), GetDescription());
}

HalloweenLiveEventBriefingComposer::HalloweenLiveEventBriefingComposer(ui::WindowFactory& windowFactory) {
    const LiveEvent* event = HalloweenLiveEventGameplayStaticData::Event().get();
    // An event without milestones briefs the first mission.
    MilestoneConfig milestone = MatchResultCreator::MilestoneAfterMatch(event, 0);
    // With a total of zero, GetLocalizationNumber would take a minimum of -1 or less and build a
    // key with a negative number. One of one gives min(0, 0) = 0, the first mission.
    if (milestone.TotalMilestones == 0) milestone = {.CurrentMilestone = 1, .TotalMilestones = 1};
    _briefingPresenter = std::make_unique<BriefingPresenter>(windowFactory.Get<level::Briefing>(), milestone);
}

HalloweenLiveEventBriefingScreenViewController::HalloweenLiveEventBriefingScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : SideBarScreenViewController(menus::MenusScreen::HalloweenLiveEventBriefing, input, Fade::Regular),
      _briefingView(input.WindowRepository->Get<level::Briefing>()),
      _windowFactory(input.WindowRepository) {
    AddWindowView(_briefingView);
}

void HalloweenLiveEventBriefingScreenViewController::OnPresent() {
    if (_briefingView) {
        _briefingView->StartMission.Subscribe(this, &HalloweenLiveEventBriefingScreenViewController::OnStartMission);
    }
    SideBarScreenViewController::OnPresent();
    // The composer outlives a dismissal, so a second present reuses it along with the milestone
    // read in its constructor. SetBriefing makes it in the same way if it is called first.
    if (!_halloweenLiveEventBriefingComposer && _windowFactory) {
        _halloweenLiveEventBriefingComposer = std::make_shared<HalloweenLiveEventBriefingComposer>(*_windowFactory);
    }
    _halloweenLiveEventBriefingComposer->StartFeature();
}

void HalloweenLiveEventBriefingScreenViewController::OnDismiss() {
    if (_halloweenLiveEventBriefingComposer) _halloweenLiveEventBriefingComposer->DisposeFeature();
    // Pairs with the subscription in OnPresent, which is made anew on each present.
    if (_briefingView) _briefingView->StartMission.UnsubscribeAll(this);
    SideBarScreenViewController::OnDismiss();
}

// The texts passed in are ignored, since the presenter derives its own from the milestone.
void HalloweenLiveEventBriefingScreenViewController::SetBriefing(const std::string& /*title*/,
                                                                 const std::string& /*shortDescription*/,
                                                                 const std::string& /*briefing*/) {
    if (!_halloweenLiveEventBriefingComposer && _windowFactory) {
        _halloweenLiveEventBriefingComposer = std::make_shared<HalloweenLiveEventBriefingComposer>(*_windowFactory);
    }
    _halloweenLiveEventBriefingComposer->SetupBriefing();
}

void HalloweenLiveEventBriefingScreenViewController::OnGoBackClicked() {
    // Going back does not return to an earlier screen: it takes the view's start path, and without
    // a view it does nothing.
    if (_briefingView) _briefingView->OnStartMission();
}

void HalloweenLiveEventBriefingScreenViewController::OnStartMission() {
    // The HUD screen is requested before the mission starts.
    _viewPresenter->PresentScreenViewController(menus::MenusScreen::HalloweenLiveEventHUD);
    StartMission();
}

}  // namespace karvex::liveevents::halloween
