#include "game/achievements/view/achievement_unlocked.h"
#include "game/achievements/view/achievements_tab.h"
#include "game/profilehub/nest/nest_screen.h"

#include <utility>

#include "base/fields.h"
#include "base/guard.h"
#include "engine/routines/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/ui/popups/popup_view_stack.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/achievements/dataaccess/achievement_information.h"
#include "game/achievements/dataaccess/rewards_pending_display.h"
#include "game/app/app.h"
#include "game/app/screens.h"
#include "game/menus/menus_screen.h"
#include "game/profile/tutorial.h"

namespace karvex::achievements {

KARVEX_COMPONENT(AchievementUnlockedView);

Global<Ref<AvailableRewardsPendingDisplay>> AchievementUnlockedViewController::_pendingDisplay;

void AchievementUnlockedView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("badge", _badge);
    fields.Required("title", _title);
    fields.Required("timer", _timer);
    fields.Required("cardButton", _cardButton);
    fields.Required("stepNumber", _stepNumber);
    fields.Required("achievementDataRepository", _achievementDataRepository);
}

void AchievementUnlockedView::OnStart() {
    _cardButton->Clicked.Subscribe(this, &AchievementUnlockedView::FireCardClick);
}

void AchievementUnlockedView::SetView(const Data& data) {
    if (data.ResetTimer) _timer->SetFillAmount(0);
    _title->SetText(data.AchievementTitle);
    // A step whose type the shipped data lacks has no badge picture; the card keeps the frame it had.
    if (data.Badge) _badge->SetTexture(data.Badge);
    _stepNumber->SetText(data.StepNumber);
    // A new step restarts the bar: the bar of the step before must not end it early.
    _timerRoutine.Stop();
    _timerRoutine = StartRoutine(RunTimer(data.TimerDuration));
}

Routine AchievementUnlockedView::RunTimer(float duration) {
    _isDisplayingBadge = true;
    float elapsed = 0;
    if (duration <= 0) {
        _isDisplayingBadge = false;
        DisplayingDone();
        co_return;
    }
    while (true) {
        _timer->SetFillAmount(elapsed / duration);
        co_await NextFrame();
        elapsed += Time::DeltaTime();
        if (elapsed >= duration) break;
    }
    _isDisplayingBadge = false;
    DisplayingDone();
}

void AchievementUnlockedView::OnWillDismiss() {
    _isDisplayingBadge = false;
    WindowView::OnWillDismiss();
}

AchievementUnlockedViewController::AchievementUnlockedViewController(Ref<AchievementUnlockedView> view,
                                                                     AvailableRewardsPendingDisplay& pendingDisplay,
                                                                     ui::ScreenViewPresenter& viewPresenter)
    : _viewPresenter(&viewPresenter), _view(std::move(view)) {
    *_pendingDisplay = Ref<AvailableRewardsPendingDisplay>(&pendingDisplay);
    _view->CardClick.Subscribe(this, &AchievementUnlockedViewController::OnCardClick);
    _view->DisplayingDone.Subscribe(this, &AchievementUnlockedViewController::DoneDisplayingCurrentRewards);
    _viewPresenter->PopupStack().PopupViewPresented.Subscribe(this,
                                                              &AchievementUnlockedViewController::OnPopupPresented);
    (*_pendingDisplay)->NewRewardAvailable.Subscribe(this, &AchievementUnlockedViewController::TryToDisplayRewards);
}

AchievementUnlockedViewController::~AchievementUnlockedViewController() {
    Dispose();
}

void AchievementUnlockedViewController::Dispose() {
    if (_disposed) return;
    _disposed = true;
    if (_view) {
        _view->CardClick.UnsubscribeAll(this);
        _view->DisplayingDone.UnsubscribeAll(this);
        // The window outlives the home screen: left up, its bar would end with nobody to hear it and the card would
        // stay on screen, its step never seen. Put away, the step stays first in the queue for the next home screen.
        if (_view->IsShowing()) _view->Dismiss(true);
    }
    if (_viewPresenter) {
        _viewPresenter->PopupStack().PopupViewPresented.UnsubscribeAll(this);
        _viewPresenter->PopupStack().PopupViewDismissed.UnsubscribeAll(this);
    }
    if (*_pendingDisplay) (*_pendingDisplay)->NewRewardAvailable.UnsubscribeAll(this);
}

void AchievementUnlockedViewController::OnHomeScreenDismissed() {
    _homeScreenShown = false;
    // Its window outlives screen changes: dismissed as a popup dismisses it, its bar stops and its step stays first.
    if (_view && _view->IsShowing()) {
        _view->Dismiss(false);
        _showOnReturn = true;
    }
}

void AchievementUnlockedViewController::OnHomeScreenPresented() {
    _homeScreenShown = true;
    // As after a popup: only what the player's absence held back shows, and queued steps still wait for a reason.
    if (std::exchange(_showOnReturn, false)) TryToDisplayRewards();
}

void AchievementUnlockedViewController::TryToDisplayRewards() {
    // With its card, its queue or the presenter gone (see the fields), there is nothing to show.
    if (!_view || !*_pendingDisplay || !_viewPresenter) return;
    if (!_homeScreenShown) {
        _showOnReturn = true;
        return;
    }
    if (!app::App::Tutorial().IsCompleted()) return;
    if (_viewPresenter->PopupStack().IsShowingPopup()) {
        // Listened to once only: a second subscription (a popup presented, then a step appended under it) would
        // run OnPopupDismissed twice for one dismissal.
        _viewPresenter->PopupStack().PopupViewDismissed.UnsubscribeAll(this);
        _viewPresenter->PopupStack().PopupViewDismissed.Subscribe(this,
                                                                  &AchievementUnlockedViewController::OnPopupDismissed);
        return;
    }
    // While the menus are unloaded for a match, the popups that go with them report their dismissal, the card's
    // window already switched off with its parent: it could not run its bar, so its step stays first in the queue for
    // the next home screen.
    if (const Ref<Transform> parent = _view->GetTransform().Parent();
        parent && !parent->GetSceneObject().ActiveInHierarchy())
        return;
    if ((*_pendingDisplay)->HasUnseenRewards() && !_view->IsDisplayingBadge()) DisplayRewards();
}

void AchievementUnlockedViewController::DisplayRewards() {
    _currentAchievementStepBeingDisplayed = (*_pendingDisplay)->Current();
    _view->Show();
    // The queue is kept in the save, across versions of the game: a type that the shipped information does not list
    // shows no title and no badge.
    const AchievementData* info =
        _view->AchievementDataRepository().GetInformationFor(_currentAchievementStepBeingDisplayed.Type);
    _view->SetView({.AchievementTitle = info ? info->Title() : "",
                    .StepNumber = std::to_string(_currentAchievementStepBeingDisplayed.StepNumber + 1),
                    .ResetTimer = true,
                    .TimerDuration = badgeVisibleDuration,
                    .Badge = info ? info->Badge() : Ref<Texture>()});
}

void AchievementUnlockedViewController::DoneDisplayingCurrentRewards() {
    (*_pendingDisplay)->MarkAsSeen(_currentAchievementStepBeingDisplayed);
    if (!(*_pendingDisplay)->HasUnseenRewards()) {
        _view->Dismiss(false);
    } else {
        TryToDisplayRewards();
    }
}

// Any popup puts the card away, whichever it is.
void AchievementUnlockedViewController::OnPopupPresented(ui::PopupView& /*popupView*/) {
    // Once only, as in TryToDisplayRewards: two popups stacked would otherwise subscribe twice.
    _viewPresenter->PopupStack().PopupViewDismissed.UnsubscribeAll(this);
    _viewPresenter->PopupStack().PopupViewDismissed.Subscribe(this,
                                                              &AchievementUnlockedViewController::OnPopupDismissed);
    // A card that is not up (none shown yet, or already put away) has nothing to put away.
    if (_view && _view->IsShowing()) _view->Dismiss(false);
}

void AchievementUnlockedViewController::OnPopupDismissed(ui::PopupView& /*popupView*/) {
    _viewPresenter->PopupStack().PopupViewDismissed.UnsubscribeAll(this);
    if (_view) TryToDisplayRewards();
}

void AchievementUnlockedViewController::OnCardClick() {
    // Menus without the Nest have no achievements tab to open; a Nest that would not open leaves the card as it is.
    if (!app::Screens().Has(menus::MenusScreen::DezivesNest)) return;
    const auto nest = _viewPresenter->PresentScreenViewController<profilehub::DezivesNestViewController>(
        menus::MenusScreen::DezivesNest);
    if (!nest) return;
    nest->SetTab(profilehub::DezivesNestTabViewTypes::Achievements,
                 Guard(this, &AchievementUnlockedViewController::OnOpenedAchievementsTab));
}

void AchievementUnlockedViewController::OnOpenedAchievementsTab(profilehub::DezivesNestTabView& tabView) {
    if (auto* tab = dynamic_cast<AchievementsTabViewComposer*>(&tabView))
        tab->FocusOnAchievementCard(_currentAchievementStepBeingDisplayed.Type);
}

}  // namespace karvex::achievements
