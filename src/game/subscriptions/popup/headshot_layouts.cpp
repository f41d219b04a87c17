/*
 * Runs the popup pages that sell subscriptions around a headshot challenge: which packs are
 * offered, which title and price lines go with them, and when the buy button answers. On enabling,
 * a page reads a HeadshotChallengeProgress snapshot, directly or through its helpers, and sets its
 * containers, fills and labels from it. Snapshots are not kept, so code that runs later, such as a
 * tap or the end of an animation, takes a new one. While the challenge waits for its next date, a
 * routine shared by two of the layouts rewrites the countdown label each second until the layout
 * is hidden or the date passes.
 */
#include "game/subscriptions/popup/headshot_layouts.h"

#include <algorithm>

#include "base/format.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/text_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/challenges/headshot/headshot_challenge.h"
#include "game/challenges/headshot/headshot_widgets.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/panel/buy_panel.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {
namespace {

using localization::Localization;

/// The one-tap panels: the product, one of it, every way of paying, the price centred.
void SetUpPanel(const Ref<store::BuyPanel>& panel, const Ref<store::StoreItemPackData>& pack) {
    // Packs and panels are optional fields, so a layout may come with only some of them; a pair
    // that lacks either half is left as it is.
    if (!panel || !pack) return;
    panel->Set(pack.Get(), 1, store::BuyPanel::Options::All, Alignment{0.5F, 0.5F});
}

// Shared by the Android layout and the first step. The bonus is read from the interactor at each
// call, so a page enabled again states the current value.
void ShowBenefitBonus(const Ref<SubscriptionBenefitsLabelsUpdater>& labels) {
    // The benefit lines are optional; without a running game there is no bonus to state.
    if (labels && App::IsValid()) {
        labels->UpdateSoftCurrencyBonusLabel(
            App::SinglePlayerSubscriptionInteractor().UiRepetitionSoftCurrencyRewardBonus());
    }
}

}  // namespace

KARVEX_COMPONENT(SubscriptionHeadshotChallengeLayout);
KARVEX_COMPONENT(SubscriptionHeadshotChallengeAndroidLayout);
KARVEX_COMPONENT(SubscriptionHeadshotChallengeFirstStep);
KARVEX_COMPONENT(Subscription1ButtonHeadshotChallengeOneStepLayout);
KARVEX_COMPONENT(Subscription3ButtonsHeadshotChallengeOneStepLayout);

// Gathers the challenge's state into one plain value, so that a method decides from a single
// consistent reading. Config, eligibility, running and timer are separate answers: an eligible
// challenge need not be running, and a completed one may still have a closed timer.
HeadshotChallengeProgress HeadshotChallengeProgress::Now() {
    HeadshotChallengeProgress progress;
    // Without a running game there is no challenge: nothing counted, nothing offered.
    if (!App::IsValid()) return progress;
    const challenges::HeadshotChallenge& challenge = App::HeadshotChallenge();
    progress.count = challenge.HeadshotCount();
    progress.required = challenges::HeadshotChallenge::HeadShotTotalRequired();
    // Taken from the challenge itself, not worked out here as required minus count; the first
    // step's title does that subtraction on its own.
    progress.remaining = challenge.RemainingHeadshots();
    progress.enabled = challenges::HeadshotChallenge::IsEnabledOnConfig();
    // Inverted: the challenge says when its UI must be hidden, while the layouts ask when it may
    // be shown.
    progress.eligible = !challenge.HideChallengeUi();
    progress.running = challenge.IsChallengeRunning();
    progress.timerOpen = challenge.IsTimerUnlocked();
    progress.ratio = challenge.HeadshotCountRatio();
    return progress;
}

// The count goes first and the total second, and the localized format has to take them in that
// order: 3 headshots out of 10 pass as 3, 10.
std::string HeadshotChallengeProgress::ProgressText() const {
    return Localization::Format("HeadshotChallengeAmountFormat", count, required);
}

// Both references are taken by value, so the coroutine holds its own copies across the waits and
// does not depend on the caller's arguments. It ends by itself when the label or layout is gone,
// the layout is inactive, or the date has passed; a layout enabled again has to start a new one.
Routine CountDownToNextChallenge(Ref<Label> label, Ref<SceneObject> layout) {
    // Without a running game there is no next challenge to count down to.
    if (!App::IsValid()) co_return;
    const DateTime next = App::HeadshotChallenge().NextChallengeDate();
    // Computed before the loop so that a date already past never enters it and the label keeps its
    // text.
    TimeSpan left = next - core::TrustedClock::UtcNow();
    while (label && layout && layout->ActiveInHierarchy() && left >= TimeSpan()) {
        // Measured from the clock on each pass instead of subtracting a second, so late wake-ups
        // do not add up. Starting with 2.5 seconds left, the passes write about 2.5, 1.5 and 0.5;
        // the next one finds -0.5 and stops.
        left = next - core::TrustedClock::UtcNow();
        // The second that passes the date ends the countdown on its last text rather than writing a time below zero.
        if (left < TimeSpan()) break;
        label->SetText(
            Localization::Format("HeadshotChallengeAvailableCounter", ui::WidgetUtils::FormatTimeSpanShorter(left)));
        // The conditions of the loop are tested again after this wait, as the label or layout may
        // have gone or been hidden meanwhile.
        co_await Seconds(1);
    }
}

void SubscriptionHeadshotChallengeLayout::SubscriptionPopupButton::Describe(Fields& fields) {
    // The one field of the entry that must be present: Initialize and the layout's OnEnable use
    // the button without a check, while a missing tween merely leaves the button unscaled.
    fields.Required("button", button);
    fields("tweenScale", tweenScale);
    fields("subscriptionPack", subscriptionPack);
    fields("priceLocalization", priceLocalization);
    fields("IsSubscriptionEnabled", IsSubscriptionEnabled);
}

// The handler captures this entry, which is a member of the layout passed as owner; the
// subscription is made in the owner's name, so the two belong together and an entry should not be
// given a different owner.
void SubscriptionHeadshotChallengeLayout::SubscriptionPopupButton::Initialize(const Tracked* owner) {
    if (tweenScale) tweenScale->ResetToBeginning();
    button->Clicked.Subscribe(owner, [this] { OnButtonClicked(); });
}

// Fields marked Required are used below without a null check, so making one optional means adding
// a check wherever it is used. The optional labels and the sequencer are tested before use.
void SubscriptionHeadshotChallengeLayout::Describe(Fields& fields) {
    SubscriptionBaseLayout::Describe(fields);
    fields("freeTrial", _freeTrial);
    fields("weekly", _weekly);
    fields("monthly", _monthly);
    fields("yearly", _yearly);
    fields("titleGrid", _titleGrid);
    fields.Required("headshotChallengeCompletedTitleLabel", _headshotChallengeCompletedTitleLabel);
    fields.Required("continueButton", _continueButton);
    fields.Required("continueLabel", _continueLabel);
    fields.Required("continueLabelFirstRow", _continueLabelFirstRow);
    fields.Required("continueLabelSecondRow", _continueLabelSecondRow);
    fields.Required("buttonPulser", _buttonPulser);
    fields.Required("BuyButtonLabels", _buyButtonLabels);
    fields.Required("BuyButtonLabelsFreeTrial", _buyButtonLabelsFreeTrial);
    fields.Required("freeCompleteFill", _freeCompleteFill);
    fields.Required("weeklyCompleteFill", _weeklyCompleteFill);
    fields.Required("freeSkullIconContainer", _freeSkullIconContainer);
    fields.Required("freeRightTextContainer", _freeRightTextContainer);
    fields.Required("freeCenterTextContainer", _freeCenterTextContainer);
    fields.Required("weeklySkullIconContainer", _weeklySkullIconContainer);
    fields.Required("weeklyRightTextContainer", _weeklyRightTextContainer);
    fields.Required("weeklyCenterTextContainer", _weeklyCenterTextContainer);
    fields.Required("freeSkullAnimation", _freeSkullAnimation);
    fields.Required("weeklyskullAnimation", _weeklyskullAnimation);
    fields("weeklyHeadshotsRemainingLabel", _weeklyHeadshotsRemainingLabel);
    fields("sequencer", _sequencer);
    fields("freeTrialButtonGrid", _freeTrialButtonGrid);
    fields("weeklyButtonGrid", _weeklyButtonGrid);
    fields("buttonsGrid", _buttonsGrid);
    fields("tryForFreeLabel", _tryForFreeLabel);
}

int SubscriptionHeadshotChallengeLayout::NFreeTrialDays() {
    return SubscriptionAbTestConfig::NsingleFreeTrialDays();
}

// Follows the picked button, so the pack changes with every SelectButton; it is null until the
// first pick.
Ref<store::StoreItemPackData> SubscriptionHeadshotChallengeLayout::GetSubscriptionBuyable() const {
    return _current ? _current->IapPack() : Ref<store::StoreItemPackData>();
}

// Wires the taps once, apart from OnEnable, which can run many times; subscribing there would add
// another handler at each showing and one tap would then act repeatedly.
void SubscriptionHeadshotChallengeLayout::OnCreate() {
    for (SubscriptionPopupButton* button : AllButtons()) {
        button->Initialize(this);
        button->ButtonClicked.Subscribe(this, &SubscriptionHeadshotChallengeLayout::SelectButton);
    }
    _continueButton->Clicked.Subscribe(this, [this] { BuySubscription(); });
}

// Shows either the trial button or the weekly one, never both, and then picks the one shown, which
// fills the header, the price lines and the continue button through SelectButton.
void SubscriptionHeadshotChallengeLayout::OnEnable() {
    const HeadshotChallengeProgress progress = HeadshotChallengeProgress::Now();
    // The trial is open in two ways: offered directly, or earned by completing the challenge while
    // its timer is open. A completed challenge with a closed timer and no direct trial leaves the
    // weekly button in its place.
    const bool trialOpen = progress.DirectTrial() || (progress.Completed() && progress.timerOpen);
    _freeTrial.button->GetSceneObject().SetActive(trialOpen);
    _weekly.button->GetSceneObject().SetActive(!trialOpen);
    // Has to be set before SelectButton below, because UpdatePopupLayout reads it to decide
    // whether the continue button can be pressed.
    _freeTrial.IsSubscriptionEnabled = progress.DirectTrial() || progress.Completed();

    // Comes after the two buttons are switched, so the grid is laid out for the one that is now
    // active.
    RepositionIfActive(_buttonsGrid);
    _freeCompleteFill->SetFillAmount(progress.ratio);
    _weeklyCompleteFill->SetFillAmount(progress.ratio);
    if (_sequencer) {
        _sequencer->ResetToBeginning();
        _sequencer->PlayForward();
    }
    _freeSkullAnimation->PlayFillAnimation();
    _weeklyskullAnimation->PlayFillAnimation();
    SetupTitle();
    // Picks a button at every enabling, so a choice made during an earlier showing is not carried
    // over.
    SelectButton(trialOpen ? _freeTrial : _weekly);

    const bool shown = progress.ChallengeShown();
    // The skull icon and the right-hand text go together; the centred text takes their place when
    // there is no challenge to show.
    _freeSkullIconContainer->SetActive(shown);
    _freeRightTextContainer->SetActive(shown);
    _weeklySkullIconContainer->SetActive(shown);
    _weeklyRightTextContainer->SetActive(shown);
    _freeCenterTextContainer->SetActive(!shown);
    _weeklyCenterTextContainer->SetActive(!shown);

    if (_weeklyHeadshotsRemainingLabel) {
        // The countdown needs a closed timer and, unless the challenge is completed, a challenge
        // that is shown. Completed with the timer closed counts down even if the challenge is not
        // shown; incomplete and not shown does not.
        const bool countdown = progress.Completed() ? !progress.timerOpen : !progress.timerOpen && shown;
        _weeklyHeadshotsRemainingLabel->GetSceneObject().SetActive(countdown);
        // Stopped even when no countdown follows, or a routine from an earlier showing could go on
        // writing to the label that was just hidden.
        StopRoutine(_countdown);
        if (countdown) UpdateTimeRemainingLabel(_weeklyHeadshotsRemainingLabel);
    }
    if (progress.Completed()) RepositionIfActive(_freeTrialButtonGrid);
    RepositionIfActive(_weeklyButtonGrid);
    if (_tryForFreeLabel) {
        _tryForFreeLabel->SetText(Localization::Format(tryForFreeLabelKey, premiumTrialDaysCount,
                                                       GetPriceColored(PriceOf(_freeTrial.IapPack()))));
    }
}

void SubscriptionHeadshotChallengeLayout::UpdateTimeRemainingLabel(const Ref<Label>& label) {
    // At most one countdown may run per layout: two would write the same label, each on its own
    // second.
    StopRoutine(_countdown);
    _countdown = StartRoutine(CountDownToNextChallenge(label, &GetSceneObject()));
}

void SubscriptionHeadshotChallengeLayout::SetupTitle() {
    _headshotChallengeCompletedTitleLabel->GetSceneObject().SetActive(true);
}

// The single path for changing the choice, used by taps and by OnEnable. It repaints all the
// buttons, moves the choice, refreshes the continue button, sets the header for the pack and
// reports the pack as shown.
void SubscriptionHeadshotChallengeLayout::SelectButton(SubscriptionPopupButton& clicked) {
    for (SubscriptionPopupButton* button : AllButtons()) {
        Subscription3ButtonsLayout::SetButtonSpritesTo(
            button->button.Get(), std::string(button == &clicked ? selectedButton : disabledButton));
    }
    // The previous choice is kept just long enough for UpdatePopupLayout to scale it down. On the
    // first pick it is null and nothing is scaled down.
    _last = _current;
    _current = &clicked;
    // Must follow the change of _current, since the labels, the price and the enabled state are
    // all read from it; the header updates below read it too.
    UpdatePopupLayout();

    const HeadshotChallengeProgress progress = HeadshotChallengeProgress::Now();
    if (&clicked == &_freeTrial) {
        // The same test as in OnEnable, on a new snapshot, so the labels follow the state at the
        // time of the tap.
        const bool trialOpen = progress.DirectTrial() || (progress.Completed() && progress.timerOpen);
        _buyButtonLabels->SetActive(!trialOpen);
        _buyButtonLabelsFreeTrial->SetActive(trialOpen);
        // A directly offered trial with an incomplete challenge does not pulse; a completed
        // challenge does, as do the paid packs below.
        if (progress.Completed()) {
            _buttonPulser->PlayForward();
        } else {
            _buttonPulser->SetEnabled(false);
        }
        UpdateHeaderToWeeklyFreeTrial();
    } else {
        if (&clicked == &_weekly) UpdateHeaderToWeekly();
        if (&clicked == &_monthly) UpdateHeaderToMonthly();
        if (&clicked == &_yearly) UpdateHeaderToYearly();
        _buyButtonLabels->SetActive(true);
        _buyButtonLabelsFreeTrial->SetActive(false);
        _buttonPulser->PlayForward();
    }
    // Reports every pick, including the one OnEnable makes, so one showing of the popup can report
    // several packs. An entry without a pack is not reported.
    if (clicked.IapPack()) SubscriptionShown(clicked.IapPack(), PositionOf(clicked.IapPack()));
}

// Gives the place of a pack in the order trial 0, weekly 1, monthly 2, yearly 3, the same numbers
// the Android layout reports. The monthly pack thus gives 2. An unknown pack gives 0, like the
// trial, and a pack held by two entries gives the later place.
int SubscriptionHeadshotChallengeLayout::PositionOf(const Ref<store::StoreItemPackData>& pack) const {
    int position = 0;
    const SubscriptionPopupButton* buttons[] = {&_freeTrial, &_weekly, &_monthly, &_yearly};
    for (int index = 0; index < 4; ++index) {
        if (buttons[index]->IapPack() == pack) position = index;
    }
    return position;
}

void SubscriptionHeadshotChallengeLayout::ScaleButton(SubscriptionPopupButton& button, bool up) {
    if (button.tweenScale) button.tweenScale->Play(up);
}

void SubscriptionHeadshotChallengeLayout::UpdatePopupLayout() {
    // Down first, up second: when the same button is picked again, both pointers name it, and the
    // reverse order would leave the chosen button scaled down.
    if (_last) ScaleButtonDown(*_last);
    if (_current) ScaleButtonUp(*_current);
    _continueLabel->SetText(Localization::Get(ContinueTag));
    const bool enabled = _current && _current->IsSubscriptionEnabled;
    // An enabled pack shows its price in two rows; a disabled one shows how many headshots are
    // still missing, with the continue button not answering.
    if (enabled) {
        SetSubscriptionLabels();
    } else {
        SetFreeTrialLabels();
    }
    _continueButton->SetInteractable(enabled);
}

// Each entry brings its own text key, so the wording around the price can differ by period while
// the price itself comes from the pack.
std::string SubscriptionHeadshotChallengeLayout::PriceLineOf(const SubscriptionPopupButton& button) const {
    return Localization::Format(button.PriceLocalization(), PriceOf(button.IapPack()));
}

// Mirror of SetFreeTrialLabels: the single label and the two rows share the button, so each method
// must switch off what the other switches on.
void SubscriptionHeadshotChallengeLayout::SetSubscriptionLabels() {
    _continueLabel->GetSceneObject().SetActive(false);
    _continueLabelFirstRow->SetActive(true);
    _continueLabelSecondRow->GetSceneObject().SetActive(true);
    if (_current) _continueLabelSecondRow->SetText(PriceLineOf(*_current));
}

void SubscriptionHeadshotChallengeLayout::SetFreeTrialLabels() {
    _continueLabel->GetSceneObject().SetActive(true);
    // Takes a new snapshot, as this also runs from taps made well after the layout was enabled.
    UpdateLabelWithRemainingHeadshotsText(*_continueLabel, HeadshotChallengeProgress::Now().remaining, false);
    _continueLabelFirstRow->SetActive(false);
    _continueLabelSecondRow->GetSceneObject().SetActive(false);
}

void SubscriptionHeadshotChallengeLayout::UpdateLabelWithRemainingHeadshotsText(Label& label, int remaining,
                                                                                bool forceUpper) {
    const std::string text = Localization::Format(RemainingHeadshotsTag, remaining);
    // Upper-cased after formatting, so the whole finished text is affected and the placeholder in
    // the localized format is not touched.
    label.SetText(forceUpper ? ToUpper(text) : text);
}

void SubscriptionHeadshotChallengeLayout::SetHeader(const std::string& text) {
    _headshotChallengeCompletedTitleLabel->SetText(text);
    // Laid out after the text is set, since a longer or shorter title can change the space it
    // takes.
    RepositionIfActive(_titleGrid);
}

void SubscriptionHeadshotChallengeLayout::UpdateHeaderToWeeklyFreeTrial() {
    const Ref<store::StoreItemPackData> pack = _current ? _current->IapPack() : Ref<store::StoreItemPackData>();
    SetHeader(Localization::Format(tryForFreeLabelKey, NFreeTrialDays(), GetPriceColored(PriceOf(pack))));
}

// Puts the period's name in bold on the first line and the price line of the picked button under
// it. With nothing picked the second line is empty.
void SubscriptionHeadshotChallengeLayout::PeriodHeader(const char* periodKey) {
    SetHeader(Format("[b]{0}[/b]\n{1}", Localization::Get(periodKey), _current ? PriceLineOf(*_current) : ""));
}

// Marks the challenge as completed after a purchase of whichever pack, without looking at the
// headshot count.
void SubscriptionHeadshotChallengeLayout::OnSubscriptionBoughtSuccessfully() {
    // A purchase answered after the game was torn down has no challenge or save left to mark.
    if (!App::IsValid()) return;
    // Set before saving, so that the save written next already contains it.
    App::HeadshotChallenge().SetHasEverCompletedChallenge(true);
    App::SaveGame();
}

void SubscriptionHeadshotChallengeAndroidLayout::Describe(Fields& fields) {
    SubscriptionBaseLayout::Describe(fields);
    fields("closeButton", _closeButton);
    fields("freeTrialIap", _freeTrialIap);
    fields("weeklyIap", _weeklyIap);
    fields("monthlyIap", _monthlyIap);
    fields("yearlyIap", _yearlyIap);
    fields("headshotChallengeBuyPanel", _headshotChallengeBuyPanel);
    fields("weeklyBuyPanel", _weeklyBuyPanel);
    fields("monthlyBuyPanel", _monthlyBuyPanel);
    fields("yearlyBuyPanel", _yearlyBuyPanel);
    fields("weeklyButton", _weeklyButton);
    fields.Required("headshotChallengeContainer", _headshotChallengeContainer);
    fields.Required("distribute", _distribute);
    fields("headshotsRemainingLabel", _headshotsRemainingLabel);
    fields.Required("headshotCompleteFill", _headshotCompleteFill);
    fields.Required("skullAnimation", _skullAnimation);
    fields("sequencer", _sequencer);
    fields("BenefitLabels", _benefitLabels);
    fields.Required("freeTrialMessageLabel", _freeTrialMessageLabel);
    fields.Method("OnHeadshotChallengeClicked",
                  &SubscriptionHeadshotChallengeAndroidLayout::OnHeadshotChallengeClicked);
    fields.Method("OnWeeklyClicked", &SubscriptionHeadshotChallengeAndroidLayout::OnWeeklyClicked);
    fields.Method("OnMonthlyClicked", &SubscriptionHeadshotChallengeAndroidLayout::OnMonthlyClicked);
    fields.Method("OnYearlyClicked", &SubscriptionHeadshotChallengeAndroidLayout::OnYearlyClicked);
}

// Decides whether the challenge has a place on the page. In a player's first challenge it appears
// only once a headshot is counted: 0 hides it, 1 shows it. In later challenges it appears even at
// 0, provided the player is eligible.
bool SubscriptionHeadshotChallengeAndroidLayout::ShouldShowHeadshotButton() {
    const HeadshotChallengeProgress progress = HeadshotChallengeProgress::Now();
    if (!progress.eligible) return false;
    if (!App::HeadshotChallenge().IsFirstChallenge()) return true;
    return progress.count > 0;
}

void SubscriptionHeadshotChallengeAndroidLayout::OnStart() {
    if (_closeButton) {
        _closeButton->Clicked.Subscribe(this, [this] {
            // The popup is looked up at the tap and may be null, in which case the tap does
            // nothing.
            if (SubscriptionPopup* popup = Popup()) popup->CloseButtonClick();
        });
    }
    SetUpPanel(_headshotChallengeBuyPanel, _freeTrialIap);
    SetUpPanel(_weeklyBuyPanel, _weeklyIap);
    SetUpPanel(_monthlyBuyPanel, _monthlyIap);
    SetUpPanel(_yearlyBuyPanel, _yearlyIap);
    // The skull's fill waits for the entrance to finish; without a sequencer nothing here starts
    // it.
    if (_sequencer)
        _sequencer->Finished.Subscribe(this, &SubscriptionHeadshotChallengeAndroidLayout::TriggerHeadshotAnimation);
}

void SubscriptionHeadshotChallengeAndroidLayout::OnEnable() {
    if (_sequencer) {
        _sequencer->ResetToBeginning();
        _sequencer->PlayForward();
    }
    SetupRewards();
    const bool shown = ShouldShowHeadshotButton();
    _headshotChallengeContainer->SetActive(shown);
    _freeTrialMessageLabel->SetActive(shown);
    // Follows the switching of the challenge container, so the remaining panels are spaced for
    // what is visible.
    _distribute->Reposition();
    // The weekly button is orange when it leads the page and dark gray when the challenge is shown
    // beside it.
    SetButtonSprite(_weeklyButton.Get(), shown ? buttonGrayDarkSpriteName : buttonOrangeSpriteName);
    if (!shown) return;
    const HeadshotChallengeProgress progress = HeadshotChallengeProgress::Now();
    _headshotCompleteFill->SetFillAmount(progress.ratio);
    if (_headshotsRemainingLabel) {
        StopRoutine(_countdown);
        // One label serves two texts: the headshots still missing while the challenge runs, or the
        // time to the next one otherwise. Any earlier countdown is stopped first, or it would
        // overwrite the headshot text within a second.
        if (progress.running) {
            UpdateLabelWithRemainingHeadshotsText(*_headshotsRemainingLabel, progress.remaining, true);
        } else {
            UpdateTimeRemainingLabel();
        }
    }
    SubscriptionShown(_weeklyIap, 1);
    SubscriptionShown(_monthlyIap, 2);
    SubscriptionShown(_yearlyIap, 3);
    if (ShouldShowHeadshotButton()) SubscriptionShown(_freeTrialIap, 0);
}

void SubscriptionHeadshotChallengeAndroidLayout::SetButtonSprite(Button* button, std::string_view spriteName) {
    Subscription3ButtonsLayout::SetButtonSpritesTo(button, std::string(spriteName));
}

void SubscriptionHeadshotChallengeAndroidLayout::UpdateLabelWithRemainingHeadshotsText(Label& label, int remaining,
                                                                                       bool forceUpper) {
    const std::string text = Localization::Format(RemainingHeadshotsTag, remaining);
    label.SetText(forceUpper ? ToUpper(text) : text);
}

void SubscriptionHeadshotChallengeAndroidLayout::UpdateTimeRemainingLabel() {
    StopRoutine(_countdown);
    _countdown = StartRoutine(CountDownToNextChallenge(_headshotsRemainingLabel, &GetSceneObject()));
}

void SubscriptionHeadshotChallengeAndroidLayout::SetupRewards() {
    ShowBenefitBonus(_benefitLabels);
}

void SubscriptionHeadshotChallengeAndroidLayout::TriggerHeadshotAnimation() {
    // Eligibility is read when the entrance ends, not when it began, as it may have changed in
    // between.
    if (HeadshotChallengeProgress::Now().eligible) _skullAnimation->PlayFillAnimation();
}

void SubscriptionHeadshotChallengeAndroidLayout::OnHeadshotChallengeClicked() {
    const HeadshotChallengeProgress progress = HeadshotChallengeProgress::Now();
    // The trial is sold only while the challenge runs and its count is reached: with 20 required,
    // a tap at 19 does nothing and a tap at 20 buys. Other taps are dropped without a message.
    if (progress.count < progress.required || !progress.running) return;
    Buy(_freeTrialIap);
}

void SubscriptionHeadshotChallengeAndroidLayout::Buy(const Ref<store::StoreItemPackData>& pack) {
    // Stored before the call because BuySubscription takes no pack; the choice reaches the
    // purchase through this member.
    _selectedIap = pack;
    BuySubscription();
}

void SubscriptionHeadshotChallengeFirstStep::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("title", _title);
    fields.Required("completedChallengeTitle", _completedChallengeTitle);
    fields.Required("skullIconContainer", _skullIconContainer);
    fields.Required("titleLabel", _titleLabel);
    fields.Required("skullProgressLabel", _skullProgressLabel);
    fields("BenefitLabels", _benefitLabels);
}

void SubscriptionHeadshotChallengeFirstStep::OnEnable() {
    SetupTitle();
    SetupSkullIcon();
    SetupRewards();
}

void SubscriptionHeadshotChallengeFirstStep::SetupTitle() {
    const HeadshotChallengeProgress progress = HeadshotChallengeProgress::Now();
    // Reaching the count is not enough: once the challenge no longer runs, the ordinary title
    // returns with its default text.
    const bool completed = progress.count >= progress.required && progress.running;
    _completedChallengeTitle->SetActive(completed);
    _title->SetActive(!completed);
    if (completed) return;
    // Not clamped: while the challenge runs and is incomplete, at least one headshot is missing.
    _titleLabel->SetText(progress.running
                             ? Localization::Format(remainingXHeadshotsTitleKey, progress.required - progress.count)
                             : Localization::Get(defaultTitleKey));
}

void SubscriptionHeadshotChallengeFirstStep::SetupSkullIcon() {
    const HeadshotChallengeProgress progress = HeadshotChallengeProgress::Now();
    _skullIconContainer->SetActive(progress.running);
    // Written even when the icon is hidden, so the label is already right if its container is
    // shown.
    _skullProgressLabel->SetText(progress.ProgressText());
}

void SubscriptionHeadshotChallengeFirstStep::SetupRewards() {
    ShowBenefitBonus(_benefitLabels);
}

void Subscription1ButtonHeadshotChallengeOneStepLayout::Describe(Fields& fields) {
    SubscriptionBaseLayout::Describe(fields);
    fields("isPremiumPlus", _isPremiumPlus);
    fields.Required("skullProgressLabel", _skullProgressLabel);
    fields.Required("titleFirstLine", _titleFirstLine);
    fields("weekly3DaysIap", _weekly3DaysIap);
    fields("weeklyFreeTrial3DaysIap", _weeklyFreeTrial3DaysIap);
    fields("weekly7DaysIap", _weekly7DaysIap);
    fields("weeklyFreeTrial7DaysIap", _weeklyFreeTrial7DaysIap);
    fields("closeButton", _closeButton);
    fields.Required("buyButton", _buyButton);
    fields("tryForFreeLabel", _tryForFreeLabel);
    fields("tweenSequencer", _tweenSequencer);
    fields.Method("OnTweenSequenceFinished",
                  &Subscription1ButtonHeadshotChallengeOneStepLayout::OnTweenSequenceFinished);
}

// The two kinds of subscription have their trial lengths configured separately; this choice feeds
// both the pack and the text of the label, which keeps the two in agreement.
int Subscription1ButtonHeadshotChallengeOneStepLayout::NFreeTrialDays() const {
    return _isPremiumPlus ? SubscriptionAbTestConfig::NmultiFreeTrialDays()
                          : SubscriptionAbTestConfig::NsingleFreeTrialDays();
}

// Chosen anew at each call from the four authored packs by the current trial length. The price
// label and the report of the shown pack both go through here, so they name the same pack as long
// as the configuration stays the same.
Ref<store::StoreItemPackData> Subscription1ButtonHeadshotChallengeOneStepLayout::WeeklyIap() const {
    return Subscription3ButtonsLayout::ChooseWeeklyIap(NFreeTrialDays(), _weekly3DaysIap, _weeklyFreeTrial3DaysIap,
                                                       _weekly7DaysIap, _weeklyFreeTrial7DaysIap);
}

void Subscription1ButtonHeadshotChallengeOneStepLayout::OnStart() {
    if (_closeButton) {
        _closeButton->Clicked.Subscribe(this, [this] {
            if (SubscriptionPopup* popup = Popup()) popup->CloseButtonClick();
        });
    }
    _buyButton->Clicked.Subscribe(this, [this] { BuySubscription(); });
    if (_tweenSequencer) {
        _tweenSequencer->Finished.Subscribe(
            this, &Subscription1ButtonHeadshotChallengeOneStepLayout::OnTweenSequenceFinished);
    }
}

void Subscription1ButtonHeadshotChallengeOneStepLayout::OnEnable() {
    SetupSkullIcon();
    if (_tweenSequencer) {
        // Disabled before the replay, not after: the end of the sequence is what enables the
        // button, and a sequence ending at once would otherwise be followed by the disabling.
        SetButtonsEnabled(false);
        _tweenSequencer->Replay();
    } else {
        // Without an entrance nothing would end it and enable the button again.
        SetButtonsEnabled(true);
    }
    UpdateLabels();
    SubscriptionShown(WeeklyIap(), 0);
}

void Subscription1ButtonHeadshotChallengeOneStepLayout::SetupSkullIcon() {
    const HeadshotChallengeProgress progress = HeadshotChallengeProgress::Now();
    // When no challenge runs, the label keeps whatever text it had.
    if (progress.running) _skullProgressLabel->SetText(progress.ProgressText());
}

void Subscription1ButtonHeadshotChallengeOneStepLayout::UpdateTitle() {
    // The text names the count in some languages, so it is given.
    _titleFirstLine->SetText(core::KarvexUtils::CapitalizeFirst(
        Localization::Format(titleFirstLineKey, HeadshotChallengeProgress::Now().count)));
}

void Subscription1ButtonHeadshotChallengeOneStepLayout::UpdateLabels() {
    UpdateTitle();
    if (_tryForFreeLabel) {
        // The days and the price are both taken at this moment, the price from the pack chosen for
        // those same days.
        _tryForFreeLabel->SetText(
            Localization::Format(tryForFreeLabelKey, NFreeTrialDays(), GetPriceColored(PriceOf(WeeklyIap()))));
    }
}

void Subscription1ButtonHeadshotChallengeOneStepLayout::SetButtonsEnabled(bool enabled) {
    _buyButton->SetInteractable(enabled);
}

void Subscription3ButtonsHeadshotChallengeOneStepLayout::Describe(Fields& fields) {
    Subscription3ButtonsLayout::Describe(fields);
    fields.Required("weeklySkullIconContainer", _weeklySkullIconContainer);
    fields.Required("weeklyRightTextContainer", _weeklyRightTextContainer);
    fields.Required("weeklyCenterTextContainer", _weeklyCenterTextContainer);
    fields.Required("weeklySkullAnimation", _weeklySkullAnimation);
    fields.Required("skullProgressLabel", _skullProgressLabel);
}

// The inherited buttons and texts are refreshed first, then the challenge's part of the weekly
// button is set over them.
void Subscription3ButtonsHeadshotChallengeOneStepLayout::OnEnable() {
    UpdateUi();
    SetupSkullIcon();
}

void Subscription3ButtonsHeadshotChallengeOneStepLayout::SetupSkullIcon() {
    const HeadshotChallengeProgress progress = HeadshotChallengeProgress::Now();
    _weeklySkullAnimation->PlayFillAnimation();
    // Icon and right-hand text depend on eligibility, the progress text below on a running
    // challenge; an eligible player without a running one sees the icon with the label's earlier
    // text.
    _weeklySkullIconContainer->SetActive(progress.eligible);
    _weeklyRightTextContainer->SetActive(progress.eligible);
    _weeklyCenterTextContainer->SetActive(!progress.eligible);
    if (progress.running) _skullProgressLabel->SetText(progress.ProgressText());
}

void Subscription3ButtonsHeadshotChallengeOneStepLayout::UpdateTitle() {
    UpdateHeader();
    // The second line is optional, whereas the first is written without a check.
    if (_titleSecondLine) _titleSecondLine->SetText(Localization::Get(_titleSecondLineKey));
}

void Subscription3ButtonsHeadshotChallengeOneStepLayout::UpdateHeader() {
    // As in the one-button step, the text names the count in some languages, so it is given.
    _titleFirstLine->SetText(core::KarvexUtils::CapitalizeFirst(
        Localization::Format(_titleFirstLineKey, HeadshotChallengeProgress::Now().count)));
}

// Replaces the first line with a fixed text that takes no count; a later UpdateHeader writes the
// counted title back.
void Subscription3ButtonsHeadshotChallengeOneStepLayout::UpdateHeaderToWeekly() {
    _titleFirstLine->SetText(Localization::Get("BecomePremiumUser"));
}

}  // namespace karvex::subscriptions
