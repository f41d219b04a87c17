#include "game/challenges/headshot/headshot_popups.h"

#include <cmath>

#include "base/guard.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/challenges/headshot/headshot_challenge.h"
#include "game/challenges/headshot/headshot_widgets.h"
#include "game/level/controller/level_controller.h"
#include "game/store/buy_result.h"
#include "game/store/currency.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/store.h"
#include "game/subscriptions/popup/subscription_popup.h"

namespace karvex::challenges {

KARVEX_COMPONENT(HeadshotChallengePopupUi);
KARVEX_COMPONENT(HeadshotChallengeCompletePopupUi);
KARVEX_COMPONENT(HeadshotChallengeLastChancePopup);

using localization::Localization;

namespace {

HeadshotChallenge& Model() {
    return App::HeadshotChallenge();
}

const campaign::LevelData* CurrentLevel() {
    return level::LevelController::Data().Get();
}

std::string Amount(int count, int required) {
    return Localization::Format("HeadshotChallengeAmountFormat", count, required);
}

bool Concerns(const HeadshotChallenge& challenge) {
    return !challenge.HideChallengeUi();
}

}  // namespace

// The progress popup.

void HeadshotChallengePopupUi::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("orchestrator", _orchestrator);
    fields.Required("iconAndBarAnimator", _iconAndBarAnimator);
    fields.Required("popupSubtitleTop", _popupSubtitleTop);
    fields.Required("popupSubtitleBot", _popupSubtitleBot);
    fields.Required("buttonLabel", _buttonLabel);
    fields.Required("amountLabel", _amountLabel);
    fields.Method("UpdateAmountLabel", &HeadshotChallengePopupUi::UpdateAmountLabel);
    fields.Method("SetAmountLabelToFinalValue", &HeadshotChallengePopupUi::SetAmountLabelToFinalValue);
}

void HeadshotChallengePopupUi::OnCreate() {
    PopupView::OnCreate();
    // The count follows the bar: the animator is wired to it here, once for every layout, rather than in each template.
    _iconAndBarAnimator->AnimationTick.Subscribe(this, &HeadshotChallengePopupUi::UpdateAmountLabel);
    _iconAndBarAnimator->AnimationEnd.Subscribe(this, &HeadshotChallengePopupUi::SetAmountLabelToFinalValue);
}

void HeadshotChallengePopupUi::OnWillShow() {
    PopupView::OnWillShow();
    if (!Model().IsChallengeRunning()) Dismiss(true);
}

void HeadshotChallengePopupUi::OnLateEnable() {
    InitUi();
    _orchestrator->PlayTweens(true);
}

void HeadshotChallengePopupUi::InitUi() {
    _orchestrator->ResetTweens();
    const HeadshotChallenge& challenge = Model();
    _headshotsCount = challenge.HeadshotCount();
    _headshotsRequired = challenge.HeadShotTotalRequired();
    _headshotsRatio = challenge.HeadshotCountRatio();
    InitializeLabels();
    _amountLabel->SetText(Amount(0, _headshotsRequired));
    _iconAndBarAnimator->InitUi();
    _orchestrator->OnTweensEnded.Clear();
    _orchestrator->OnTweensEnded.Subscribe(this, &HeadshotChallengePopupUi::OnTweensEnded);
}

void HeadshotChallengePopupUi::InitializeLabels() {
    std::string top;
    if (_headshotsRatio < 0.5F) {
        top = Localization::Get("HeadshotChallengePopupSubtitle1");
    } else if (_headshotsRatio < 1) {
        top = Localization::Format("HeadshotChallengePopupSubtitle2", _headshotsCount);
    } else {
        top = Localization::Format("HeadshotChallengePopupSubtitleComplete", _headshotsCount);
    }
    _popupSubtitleTop->SetText(ToUpper(top));
    _buttonLabel->SetText(ToUpper(Localization::Get(_headshotsRatio < 0.5F ? "Ok" : "Awesome")));
    _popupSubtitleBot->SetText(
        Localization::Format("HeadshotChallengeAmountRemaning", _headshotsRequired - _headshotsCount));
}

void HeadshotChallengePopupUi::OnTweensEnded(bool isPlayingForward) {
    if (isPlayingForward) _iconAndBarAnimator->Play();
}

void HeadshotChallengePopupUi::OnWillDismiss() {
    _iconAndBarAnimator->HardReset();
    PopupView::OnWillDismiss();
}

void HeadshotChallengePopupUi::UpdateAmountLabel(float progress) {
    _amountLabel->SetText(
        Amount(static_cast<int>(std::floor(static_cast<float>(_headshotsCount) * progress)), _headshotsRequired));
}

void HeadshotChallengePopupUi::SetAmountLabelToFinalValue() {
    _amountLabel->SetText(Amount(_headshotsCount, _headshotsRequired));
}

// The free-trial offer.

void HeadshotChallengeCompletePopupUi::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("buyPanel", _buyPanel);
    fields.Required("freeTrialItemData", _freeTrialItemData);
    fields.Required("headshotsAmountLabel", _headshotsAmountLabel);
    fields.Required("showOrchestrator", _showOrchestrator);
    fields.Required("titleOrchestrator", _titleOrchestrator);
    fields.Required("subtitleOrchestrator", _subtitleOrchestrator);
    fields.Required("bulletPointBoxAnimator", _bulletPointBoxAnimator);
    fields.Required("iconAndBarAnimator", _iconAndBarAnimator);
    fields.Method("OnPressedStartFreeTrial", &HeadshotChallengeCompletePopupUi::OnPressedStartFreeTrial);
    fields.Method("OnPressedClose", &HeadshotChallengeCompletePopupUi::OnPressedClose);
    fields.Method("UpdateAmountLabel", &HeadshotChallengeCompletePopupUi::UpdateAmountLabel);
    fields.Method("SetAmountLabelToFinalValue", &HeadshotChallengeCompletePopupUi::SetAmountLabelToFinalValue);
}

void HeadshotChallengeCompletePopupUi::OnCreate() {
    PopupView::OnCreate();
    // Each part of the entrance starts the next, passing on the direction.
    _showOrchestrator->OnTweensEnded.Subscribe(this, [this](bool forward) { _titleOrchestrator->PlayTweens(forward); });
    _titleOrchestrator->OnTweensEnded.Subscribe(this,
                                                [this](bool forward) { _subtitleOrchestrator->PlayTweens(forward); });
    _subtitleOrchestrator->OnTweensEnded.Subscribe(
        this, [this](bool forward) { _bulletPointBoxAnimator->PlayAnimation(forward); });
    _bulletPointBoxAnimator->OnAnimationEnded.Subscribe(this, &HeadshotChallengeCompletePopupUi::OnIntroAnimationEnded);
    _iconAndBarAnimator->AnimationTick.Subscribe(this, &HeadshotChallengeCompletePopupUi::UpdateAmountLabel);
    _iconAndBarAnimator->AnimationEnd.Subscribe(this, &HeadshotChallengeCompletePopupUi::SetAmountLabelToFinalValue);
    _headShotsCount = Model().HeadshotCount();
    _headShotsRequired = Model().HeadShotTotalRequired();
    _headshotsAmountLabel->SetText(Amount(0, _headShotsRequired));
    _buyPanel->Set(Ref<store::IBuyable>(_freeTrialItemData.Get()), 1, store::BuyPanel::Options::Iap);
    _hasPlayedIntro = false;
}

void HeadshotChallengeCompletePopupUi::OnWillShow() {
    PopupView::OnWillShow();
    const HeadshotChallenge& challenge = Model();
    if (challenge.IsChallengeRunning() && Concerns(challenge)) {
        Model().LogAnalyticsShowCompletePopup(CurrentLevel());
        if (!_hasPlayedIntro) _iconAndBarAnimator->InitUi();
    } else {
        Dismiss(true);
    }
}

void HeadshotChallengeCompletePopupUi::OnLateEnable() {
    // A layout that lost its free-trial item has no product to report.
    if (_freeTrialItemData) {
        // The subscription packs' shared impression fills the builder: the current screen, "Premium" (not Premium
        // Plus), the pack's price tier, local price and default product id; position 0 is the only offer on screen.
        _impressionData = subscriptions::OfferImpression::Of(*_freeTrialItemData, false, "HeadshotChallengeCompleted",
                                                             0, analytics::ImpressionKind::Popup);
        _impressionData->Send();
    }
    if (!_hasPlayedIntro) _showOrchestrator->PlayTweens(true);
}

void HeadshotChallengeCompletePopupUi::OnIntroAnimationEnded(bool playingForward) {
    if (!playingForward) return;
    _iconAndBarAnimator->Play();
    _hasPlayedIntro = true;
}

void HeadshotChallengeCompletePopupUi::UpdateAmountLabel(float progress) {
    _headshotsAmountLabel->SetText(
        Amount(static_cast<int>(std::floor(static_cast<float>(_headShotsCount) * progress)), _headShotsRequired));
}

void HeadshotChallengeCompletePopupUi::SetAmountLabelToFinalValue() {
    _headshotsAmountLabel->SetText(Amount(_headShotsCount, _headShotsRequired));
}

void HeadshotChallengeCompletePopupUi::OnPressedStartFreeTrial() {
    // A second press while the store still works on the first would start a second purchase; a layout that lost its
    // free-trial item has nothing to buy.
    if (_buying || !_freeTrialItemData) return;
    if (_impressionData) _impressionData->SaveOnGlobalCache();
    PressedStartFreeTrial();
    Model().LogAnalyticsPressedStartFreeTrial(CurrentLevel());
    _buying = true;
    _buyPanel->BuyIap(Guard(this, [this](store::BuyResult result) {
        _buying = false;
        if (result != store::BuyResult::Succeeded) return;
        Model().CompleteChallenge();
        Dismiss();
    }));
}

void HeadshotChallengeCompletePopupUi::OnPressedClose() {
    PressedClose();
    Dismiss();
}

// The last chance.

void HeadshotChallengeLastChancePopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("orchestrator", _orchestrator);
    fields.Required("skullIcon", _skullIcon);
    fields.Required("amountLabel", _amountLabel);
    fields.Required("progressBarFill", _progressBarFill);
    fields.Method("OnPressedBack", &HeadshotChallengeLastChancePopup::OnPressedBack);
    fields.Method("OnPressedLoseFreeTrial", &HeadshotChallengeLastChancePopup::OnPressedLoseFreeTrial);
}

void HeadshotChallengeLastChancePopup::OnWillShow() {
    PopupView::OnWillShow();
    if (level::LevelController::Instance()) Model().LogAnalyticsShowLastChancePopup(CurrentLevel());
    if (_hasPlayedIntro) return;
    _hasPlayedIntro = true;
    InitUi();
    _orchestrator->PlayTweens(true);
}

void HeadshotChallengeLastChancePopup::InitUi() {
    _orchestrator->ResetTweens();
    const HeadshotChallenge& challenge = Model();
    _headShotsCount = challenge.HeadshotCount();
    _headShotsRequired = challenge.HeadShotTotalRequired();
    _headShotsRatio = challenge.HeadshotCountRatio();
    _amountLabel->SetText(Amount(_headShotsCount, _headShotsRequired));
    _progressBarFill->SetFillAmount(_headShotsRatio);
    _skullIcon->SetCompleteEndHold();
}

void HeadshotChallengeLastChancePopup::OnPressedBack() {
    BackPressed();
    Dismiss();
}

void HeadshotChallengeLastChancePopup::OnPressedLoseFreeTrial() {
    Model().DenyFreeTrial();
    PressedLoseFreeTrial();
    Model().LogAnalyticsPressedDenyFreeTrial(CurrentLevel());
    Dismiss();
}

// The level's end.

HeadshotChallengeEndLevelViewController::HeadshotChallengeEndLevelViewController(
    const ui::ScreenViewControllerInput& input)
    : WindowViewController(input.WindowRepository()->GetPreloaded<HeadshotChallengeCardUi>()),
      _card(Window().As<HeadshotChallengeCardUi>()),
      _headshotChallengePopup(input.PopupRepository()->GetPreloaded<HeadshotChallengePopupUi>()),
      _headshotChallengeLastChancePopup(input.PopupRepository()->GetPreloaded<HeadshotChallengeLastChancePopup>()) {
    if (HeadshotChallengeConfig::Get().UseSubscriptionPopupOnComplete) {
        _headshotChallengeCompletePopup = input.PopupRepository()->GetPreloaded<subscriptions::SubscriptionPopup>();
    } else {
        _headshotChallengeCompletePopup = input.PopupRepository()->GetPreloaded<HeadshotChallengeCompletePopupUi>();
    }
}

HeadshotChallenge& HeadshotChallengeEndLevelViewController::Challenge() {
    if (!_hdChallenge) _hdChallenge = &App::HeadshotChallenge();
    return *_hdChallenge;
}

// The card never tells its screen's mini cards that it changed (it only holds `ShouldShow`), so the controller that
// changes it does: otherwise a card that is to show after the screen laid its mini cards out (the won screen decides
// last, and a popup may come first on either screen) would stand wherever it was last placed, over another card or
// off its place in the stack. A screen that is not presented yet ignores the notice and lays the card out itself.
void HeadshotChallengeEndLevelViewController::Show() {
    ChooseWhatShows();
    _card->VisibilityChange();
}

void HeadshotChallengeEndLevelViewController::ChooseWhatShows() {
    _card->ShouldShow = false;
    HeadshotChallenge& challenge = Challenge();
    HeadshotChallengePopupTracker& tracker = HeadshotChallenge::PopupTracker();
    if (!Concerns(challenge) || !challenge.IsChallengeRunning() ||
        !HeadshotChallenge::LevelWatcher().ScoredHeadShotsOnLevel()) {
        return;
    }
    if (!challenge.HasCompletedChallenge()) {
        if (challenge.HeadshotCountRatio() >= 0.5F && !tracker.HasSeenHalfwayPopupOnSession) {
            ShowPopupThenCard();
            tracker.HasSeenFirstPopupOnSession = tracker.HasSeenHalfwayPopupOnSession = true;
        } else if (tracker.HasSeenFirstPopupOnSession) {
            _card->ShouldShow = true;
        } else {
            ShowPopupThenCard();
            tracker.HasSeenFirstPopupOnSession = true;
        }
        return;
    }
    if (const Ref<subscriptions::SubscriptionPopup> subscription =
            _headshotChallengeCompletePopup.As<subscriptions::SubscriptionPopup>()) {
        subscription->SetupUi(true);
        subscription->ShowFromHeadshotChallengeCompleted();
    } else {
        _headshotChallengeCompletePopup->Show();
    }
    // The last chance's back button runs this again on the same popup: drop the earlier subscription first so one
    // close opens the last chance once.
    _headshotChallengeCompletePopup->Dismissed.UnsubscribeAll(this);
    _headshotChallengeCompletePopup->Dismissed.Subscribe(this,
                                                         &HeadshotChallengeEndLevelViewController::ShowAreYouSure);
    _headshotChallengeLastChancePopup->BackPressed.UnsubscribeAll(this);
    tracker.HasSeenFirstPopupOnSession = tracker.HasSeenHalfwayPopupOnSession = true;
}

void HeadshotChallengeEndLevelViewController::ShowPopupThenCard() {
    // The popup is preloaded and reused; a subscription left from an earlier showing would show the card twice.
    _headshotChallengePopup->Dismissed.UnsubscribeAll(this);
    _headshotChallengePopup->Show();
    _headshotChallengePopup->Dismissed.Subscribe(this, &HeadshotChallengeEndLevelViewController::OnPopupDismissed);
}

void HeadshotChallengeEndLevelViewController::OnPopupDismissed(ui::WindowView& popup) {
    popup.Dismissed.UnsubscribeAll(this);
    _card->ShouldShow = true;
    // Placed in the stack before it shows (see `Show`).
    _card->VisibilityChange();
    _card->Show();
}

void HeadshotChallengeEndLevelViewController::ShowAreYouSure(ui::WindowView& popup) {
    popup.Dismissed.UnsubscribeAll(this);
    if (!Concerns(Challenge())) return;
    _headshotChallengeLastChancePopup->Show();
    // Added once however often the offer and the last chance alternate.
    _headshotChallengeLastChancePopup->BackPressed.UnsubscribeAll(this);
    _headshotChallengeLastChancePopup->BackPressed.Subscribe(this, &HeadshotChallengeEndLevelViewController::Show);
}

void HeadshotChallengeEndLevelViewController::Dispose() {
    if (_headshotChallengeCompletePopup) _headshotChallengeCompletePopup->Dismissed.UnsubscribeAll(this);
    if (_headshotChallengeLastChancePopup) _headshotChallengeLastChancePopup->BackPressed.UnsubscribeAll(this);
    // Also the progress popup's: a screen dismissed while it is open must not be called back when it closes.
    if (_headshotChallengePopup) _headshotChallengePopup->Dismissed.UnsubscribeAll(this);
}

}  // namespace karvex::challenges
