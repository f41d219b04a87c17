/*
 * Runs the store's subscription section while the headshot challenge is configured on, and picks
 * between two other store variants when it is off. The panel shows four choices, free trial
 * included, or three, depending on whether the challenge's UI is hidden. Enabling it copies the
 * headshot counts into the panel, fills the progress label and starts an entrance in which the end
 * of one part starts the next. A pressed choice reports to the panel, which keeps a single
 * selection and hands its item to the buy panel. Buying then acts on that item, and a successful
 * free-trial purchase completes the challenge.
 */
#include "game/challenges/headshot/headshot_store_panel.h"

#include <cmath>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/time/app_date_time.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/challenges/headshot/headshot_challenge.h"
#include "game/challenges/headshot/headshot_widgets.h"
#include "game/store/buy_result.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/panel/buy_panel.h"
#include "game/subscriptions/perks/store_subscription.h"

namespace karvex::challenges {

KARVEX_COMPONENT(HeadshotChallengeAbStoreSelector);
KARVEX_COMPONENT(HeadshotChallengeSubscriptionButton);
KARVEX_COMPONENT(HeadshotChallengeSubscriptionButtonPriced);
KARVEX_COMPONENT(HeadshotChallengeStoreUi);

using app::App;
using localization::Localization;

namespace {

// An item without a store id counts as having no free trial, so the caller needs no null check of
// its own for the id.
bool HasFreeTrial(const store::StoreItemPackData& data) {
    const store::IapId* id = data.IapId();
    return id && id->HasFreeTrial();
}

}  // namespace

// The selector.

void HeadshotChallengeAbStoreSelector::Describe(Fields& fields) {
    fields.Required("headshotChallengeStoreWindow", _headshotChallengeStoreWindow);
    fields.Required("control", _control);
    fields.Required("storeWithPopup", _storeWithPopup);
}

// The selector sits in the store's subscription section, which has no window of its own: the section is enabled each
// time its store window shows it, and chooses its variant then.
void HeadshotChallengeAbStoreSelector::OnEnable() {
    const bool challenge = HeadshotChallenge::IsEnabledOnConfig();
    _headshotChallengeStoreWindow->SetActive(challenge);
    // With the challenge on, the store A/B test is not consulted and the other two objects keep
    // the active state they had.
    if (challenge) return;
    using Variant = subscriptions::SingleplayerStoreSubscriptionAbTestSelector::SingleplayerStoreSubscription;
    const bool withPopup =
        subscriptions::SingleplayerStoreSubscriptionAbTestSelector::EnabledPopup() == Variant::StoreWithPopup;
    // Both go off before the chosen one goes on, so a variant left active by an earlier enabling
    // does not stay beside the new one.
    _control->SetActive(false);
    _storeWithPopup->SetActive(false);
    (withPopup ? _storeWithPopup : _control)->SetActive(true);
}

// The choices.

void HeadshotChallengeSubscriptionButton::Describe(Fields& fields) {
    AnimatedButton::Describe(fields);
    // Registered without Required, unlike the price label below: the code that sets the price, the
    // buy text and the purchase tests for a missing pack.
    fields("subscriptionPackData", _subscriptionPackData);
    fields.Method("Pressed", &HeadshotChallengeSubscriptionButton::Pressed);
}

// The button does not toggle itself. It passes the press to the panel above it, which has to
// deselect the earlier choice as well; with no such panel among its parents the press does
// nothing.
void HeadshotChallengeSubscriptionButton::Pressed() {
    if (const Ref<HeadshotChallengeStoreUi> panel = GetComponentInParent<HeadshotChallengeStoreUi>())
        panel->OnAnimatedButtonClick(*this);
}

void HeadshotChallengeSubscriptionButtonPriced::Describe(Fields& fields) {
    HeadshotChallengeSubscriptionButton::Describe(fields);
    fields.Required("priceLabel", _priceLabel);
    fields("subscriptionRecurrenceLocalizationKey", _subscriptionRecurrenceLocalizationKey);
}

void HeadshotChallengeSubscriptionButtonPriced::OnEnable() {
    HeadshotChallengeSubscriptionButton::OnEnable();
    // The lookup can stop at three points: no pack, no store id, or no product info. Each leaves
    // `info` empty, and the label then falls back to the general buy text, as it does for a
    // product whose price is an empty string.
    const store::IapId* id = SubscriptionPackData() ? SubscriptionPackData()->IapId() : nullptr;
    const std::optional<store::ProductInfo> info = id ? id->GetProductInfo(1) : std::nullopt;
    if (info && !info->Price().empty()) {
        _priceLabel->SetText(ToUpper(Localization::Format(_subscriptionRecurrenceLocalizationKey, info->Price())));
    } else {
        _priceLabel->SetText(Localization::Get("BuyIAPButton"));
    }
}

// The panel.

void HeadshotChallengeStoreUi::Describe(Fields& fields) {
    fields.Required("amountRemaningLabel", _amountRemaningLabel);
    fields.Required("buySelectedLabel", _buySelectedLabel);
    fields.Required("buyPanel", _buyPanel);
    fields.Required("titleTweens", _titleTweens);
    fields.Required("subtitleTweens", _subtitleTweens);
    fields.Required("privacyTweens", _privacyTweens);
    fields.Required("buySelectedButton", _buySelectedButton);
    fields.Required("bulletPointBox", _bulletPointBox);
    fields.Required("fourButtonLayoutContainer", _fourButtonLayoutContainer);
    fields.Required("fourLayoutYearlyButton", _fourLayoutYearlyButton);
    fields.Required("fourLayoutMonthlyButton", _fourLayoutMonthlyButton);
    fields.Required("fourLayoutWeeklyButton", _fourLayoutWeeklyButton);
    fields.Required("fourLayoutFreeTrialButton", _fourLayoutFreeTrialButton);
    fields.Required("threeButtonLayoutContainer", _threeButtonLayoutContainer);
    fields.Required("threeLayoutYearlyButton", _threeLayoutYearlyButton);
    fields.Required("threeLayoutMonthlyButton", _threeLayoutMonthlyButton);
    fields.Required("threeLayoutWeeklyButton", _threeLayoutWeeklyButton);
    fields.Required("iconAndBarAnimator", _iconAndBarAnimator);
    fields.Method("OnPressedBuy", &HeadshotChallengeStoreUi::OnPressedBuy);
}

HeadshotChallenge& HeadshotChallengeStoreUi::Challenge() {
    return App::HeadshotChallenge();
}

// Worked out from the challenge at each call and not stored, while the two containers are switched
// in `OnEnable` alone. The button accessors below all follow this answer, so they change layout
// together.
bool HeadshotChallengeStoreUi::IsFourButtonLayout() const {
    return !Challenge().HideChallengeUi();
}

const Ref<HeadshotChallengeSubscriptionButton>& HeadshotChallengeStoreUi::YearlyButton() const {
    return IsFourButtonLayout() ? _fourLayoutYearlyButton : _threeLayoutYearlyButton;
}

const Ref<HeadshotChallengeSubscriptionButton>& HeadshotChallengeStoreUi::MonthlyButton() const {
    return IsFourButtonLayout() ? _fourLayoutMonthlyButton : _threeLayoutMonthlyButton;
}

const Ref<HeadshotChallengeSubscriptionButton>& HeadshotChallengeStoreUi::WeeklyButton() const {
    return IsFourButtonLayout() ? _fourLayoutWeeklyButton : _threeLayoutWeeklyButton;
}

// Covers both layouts, the inactive one included, unlike the accessors above, which give the
// current layout's button.
std::vector<Ref<HeadshotChallengeSubscriptionButton>> HeadshotChallengeStoreUi::AllButtons() const {
    return {_fourLayoutYearlyButton,  _fourLayoutMonthlyButton,  _fourLayoutWeeklyButton, _fourLayoutFreeTrialButton,
            _threeLayoutYearlyButton, _threeLayoutMonthlyButton, _threeLayoutWeeklyButton};
}

// Links one choice's entrance to the next; a null `next` marks the last choice of a layout. `next`
// is captured by value because the lambda runs long after the call, when a reference to an
// argument such as the temporary made from nullptr would dangle.
void HeadshotChallengeStoreUi::ChainShow(const Ref<HeadshotChallengeSubscriptionButton>& button,
                                         const Ref<HeadshotChallengeSubscriptionButton>& next) {
    button->ShowTweeners().OnTweensEnded.Subscribe(this, [this, next](bool forward) {
        if (next) return next->ChangeShowStatus(forward);
        // The last choice of its layout: the four choices go on to the skull and bar, both to the buy button.
        if (IsFourButtonLayout()) {
            _iconAndBarAnimator->Play();
            _buySelectedButton->PlayTweens(forward);
        } else {
            PlayAnimationThirdStage(forward);
        }
    });
}

// Wires the whole entrance once: title, subtitle, bullet points, choices, buy button, privacy
// text. Nothing is unsubscribed first, so running this again would make each step fire twice.
void HeadshotChallengeStoreUi::OnCreate() {
    _freeTrialButtonBoxCollider = _fourLayoutFreeTrialButton->GetComponent<Button>();
    _iconAndBarAnimator->InitUi();
    // The count follows the bar: the animator is wired to the label here rather than in the template.
    _iconAndBarAnimator->AnimationTick.Subscribe(this, &HeadshotChallengeStoreUi::UpdateAmountLabel);
    _iconAndBarAnimator->AnimationEnd.Subscribe(this, &HeadshotChallengeStoreUi::SetAmountLabelToFinalValue);
    _titleTweens->OnTweensEnded.Subscribe(this, [this](bool forward) { _subtitleTweens->PlayTweens(forward); });
    _subtitleTweens->OnTweensEnded.Subscribe(this, [this](bool forward) { _bulletPointBox->PlayAnimation(forward); });
    _bulletPointBox->OnAnimationEnded.Subscribe(this, &HeadshotChallengeStoreUi::PlayAnimationSecondStage);
    ChainShow(_fourLayoutYearlyButton, _fourLayoutMonthlyButton);
    ChainShow(_fourLayoutMonthlyButton, _fourLayoutWeeklyButton);
    ChainShow(_fourLayoutWeeklyButton, _fourLayoutFreeTrialButton);
    ChainShow(_fourLayoutFreeTrialButton, nullptr);
    ChainShow(_threeLayoutYearlyButton, _threeLayoutMonthlyButton);
    ChainShow(_threeLayoutMonthlyButton, _threeLayoutWeeklyButton);
    ChainShow(_threeLayoutWeeklyButton, nullptr);
    _buySelectedButton->OnTweensEnded.Subscribe(this, [this](bool forward) { _privacyTweens->PlayTweens(forward); });
    // Set when the last part has ended, not when the entrance starts. Until then another enabling
    // resets the parts and plays them from the title again.
    _privacyTweens->OnTweensEnded.Subscribe(this, [this](bool) { _hasAnimatedOnce = true; });
}

void HeadshotChallengeStoreUi::OnEnable() {
    const HeadshotChallenge& challenge = Challenge();
    // The counts are read before the label and the entrance are set up, since both work from these
    // copies. They stay fixed until the next enabling, so the ticking label counts towards a
    // steady target.
    _headShotsCount = challenge.HeadshotCount();
    _headShotsRequired = HeadshotChallenge::HeadShotTotalRequired();
    // With 12 of 30 headshots this is 18. It is zero or less once the challenge is reached, but
    // the label code shows the completion text then and does not use it.
    _headShotsDelta = _headShotsRequired - _headShotsCount;
    // A free-trial choice laid out without a touch area of its own has nothing to lock.
    if (_freeTrialButtonBoxCollider) _freeTrialButtonBoxCollider->SetEnabled(_headShotsCount >= _headShotsRequired);
    const bool four = IsFourButtonLayout();
    _threeButtonLayoutContainer->SetActive(!four);
    _fourButtonLayoutContainer->SetActive(four);
    // The skull and bar belong with the four choices: a player whom the challenge no longer concerns sees no progress.
    _iconAndBarAnimator->GetSceneObject().SetActive(four);
    if (four) InitFreeTrialContainerUi();
    PlayAnimationFirstStage();
    Challenge().LogAnalyticsShowStore();
}

// Yearly is taken if it is marked to begin selected, then monthly; weekly is the fallback whether
// marked or not. The free trial is not a candidate, so it becomes the selection through a press.
void HeadshotChallengeStoreUi::OnStart() {
    Ref<HeadshotChallengeSubscriptionButton> first = YearlyButton();
    if (!first->BeginSelected()) first = MonthlyButton()->BeginSelected() ? MonthlyButton() : WeeklyButton();
    first->ChangeSelected(true);
    SetSelectedData(first->SubscriptionPackData());
    UpdateSelectedLabel(_selectedData.Get());
}

// Ends the countdown that enabling may have started. Its loop checks for activity about once a
// second, so a quick off and on could otherwise leave the old loop writing beside the new one.
void HeadshotChallengeStoreUi::OnDisable() {
    StopAllRoutines();
}

// Sets both together because a purchase uses both: the buy panel holds what is bought, and
// `_selectedData` tells whether that is the free trial. Changing one alone would let them
// disagree.
void HeadshotChallengeStoreUi::SetSelectedData(const Ref<store::StoreItemPackData>& data) {
    _selectedData = data;
    _buyPanel->Set(Ref<store::IBuyable>(data.Get()), 1, store::BuyPanel::Options::Iap);
}

std::string HeadshotChallengeStoreUi::CompleteText() const {
    // The text names the count: shown as it stands it would say "{0}".
    return Localization::Format("HeadshotChallengePopupSubtitleComplete", _headShotsCount);
}

void HeadshotChallengeStoreUi::InitFreeTrialContainerUi() {
    const HeadshotChallenge& challenge = Challenge();
    // A challenge that is not running has no count to show: the label gives the time left while
    // the timer is locked, and the locked text once it is not.
    if (!challenge.IsChallengeRunning()) {
        if (!challenge.IsTimerUnlocked()) {
            StartRoutine(UpdateTimeRemainingLabel());
        } else {
            _amountRemaningLabel->SetText(ToUpper(Localization::Get("HeadshotChallengeFeatureLocked")));
        }
        return;
    }
    if (_headShotsCount >= _headShotsRequired) return _amountRemaningLabel->SetText(CompleteText());
    // Before the entrance has finished, the label starts at the full requirement, because the
    // bar's ticks will count it down. Afterwards the bar is not played again, so the remaining
    // number goes in directly: with 12 of 30 scored, 30 the first time and 18 later.
    _amountRemaningLabel->SetText(ToUpper(Localization::Format(
        "HeadshotChallengeAmountRemaningStore", _hasAnimatedOnce ? _headShotsDelta : _headShotsRequired)));
}

// Rewrites the label about once a second until the date passes or the panel is inactive. The date
// is read once, at the start. With 2.5 seconds left it writes at about 2.5, 1.5 and 0.5, then
// finds a negative time and stops.
Routine HeadshotChallengeStoreUi::UpdateTimeRemainingLabel() {
    const DateTime next = Challenge().NextChallengeDate();
    TimeSpan remaining = next - core::AppDateTime::UtcNow();
    while (GetSceneObject().ActiveInHierarchy() && remaining >= TimeSpan()) {
        remaining = next - core::AppDateTime::UtcNow();
        // The wait has ended between two steps: the label keeps the last time left rather than show a negative one.
        if (remaining < TimeSpan()) break;
        _amountRemaningLabel->SetText(Localization::Format("HeadshotChallengeAvailableCounter",
                                                           ui::WidgetUtils::FormatTimeSpanShorter(remaining)));
        co_await Seconds(1);
    }
}

void HeadshotChallengeStoreUi::OnAnimatedButtonClick(HeadshotChallengeSubscriptionButton& button) {
    // Pressing the current choice changes nothing, so a press can move the selection but not clear
    // it.
    if (button.IsSelected()) return;
    button.ToggleSelectStatus();
    SetSelectedData(button.SubscriptionPackData());
    // The pressed button is skipped by identity, since it has just been toggled on and would be
    // switched off again. The free trial has no counterpart in the three-choice layout, so it is
    // handled separately below.
    for (const auto& other : {YearlyButton(), MonthlyButton(), WeeklyButton()}) {
        if (other && other.Get() != &button && other->IsSelected()) other->ToggleSelectStatus();
    }
    if (_fourLayoutFreeTrialButton.Get() != &button && _fourLayoutFreeTrialButton->IsSelected())
        _fourLayoutFreeTrialButton->ToggleSelectStatus();
    UpdateSelectedLabel(button.SubscriptionPackData().Get());
}

// A null item gives the plain subscribe text. An item with a free trial is named by the localized
// trial wording instead of its own title.
void HeadshotChallengeStoreUi::UpdateSelectedLabel(const store::StoreItemPackData* data) {
    if (!data) return _buySelectedLabel->SetText(ToUpper(Localization::Get("ButtonSubscribe")));
    const std::string name = HasFreeTrial(*data) ? Localization::Get("SubscriptionFreeTrial") : data->Title();
    _buySelectedLabel->SetText(ToUpper(Localization::Format("ButtonSubscribeWithPackageName", name)));
}

// The reset has to come before the title plays: the title's end sets off the rest, and parts still
// in their final state would be visible ahead of their turn.
void HeadshotChallengeStoreUi::PlayAnimationFirstStage() {
    if (_hasAnimatedOnce) return;
    ResetIntroAnimation();
    _titleTweens->PlayTweens(true);
}

// The parameter is there to fit the bullet box's signal and is not used. Starting the yearly
// choice is enough, as the links made in `OnCreate` bring in the others of its layout.
void HeadshotChallengeStoreUi::PlayAnimationSecondStage(bool) {
    YearlyButton()->ChangeShowStatus(true);
}

void HeadshotChallengeStoreUi::PlayAnimationThirdStage(bool) {
    _buySelectedButton->PlayTweens(true);
}

void HeadshotChallengeStoreUi::ResetIntroAnimation() {
    _titleTweens->ResetTweens();
    _subtitleTweens->ResetTweens();
    _bulletPointBox->ResetAnimation();
    for (const auto& button : AllButtons()) button->ShowTweeners().ResetTweens();
    _buySelectedButton->ResetTweens();
    _privacyTweens->ResetTweens();
    _iconAndBarAnimator->SoftReset();
}

// Counts down from the requirement as the bar fills: with 12 of 30 scored, progress 0 shows 30,
// 0.5 shows 24 and 1 shows 18. When the challenge is not running, the label holds the countdown or
// the locked text, which the ticks must not overwrite.
void HeadshotChallengeStoreUi::UpdateAmountLabel(float progress) {
    if (!Challenge().IsChallengeRunning()) return;
    const int shown = static_cast<int>(
        std::floor(static_cast<float>(_headShotsRequired) - static_cast<float>(_headShotsCount) * progress));
    _amountRemaningLabel->SetText(ToUpper(Localization::Format("HeadshotChallengeAmountRemaningStore", shown)));
}

// Settles the label on the exact remainder wherever the last tick fell, and is the step that swaps
// the number for the completion text when the requirement is met.
void HeadshotChallengeStoreUi::SetAmountLabelToFinalValue() {
    if (!Challenge().IsChallengeRunning()) return;
    if (_headShotsCount >= _headShotsRequired) return _amountRemaningLabel->SetText(ToUpper(CompleteText()));
    _amountRemaningLabel->SetText(
        ToUpper(Localization::Format("HeadshotChallengeAmountRemaningStore", _headShotsDelta)));
}

void HeadshotChallengeStoreUi::OnPressedBuy() {
    // A second press while the store still works on the first would start a second purchase; a layout whose choices
    // hold no item has nothing to buy.
    if (_buying || !_selectedData) return;
    // Decided before the purchase and captured by value, because the player can select another
    // choice while the store is still working.
    const bool freeTrial = _selectedData == _fourLayoutFreeTrialButton->SubscriptionPackData();
    if (freeTrial) Challenge().LogAnalyticsTryStartFreeTrialFromStore();
    // Set before the call, so that a result delivered during `BuyIap` itself can clear it; set
    // afterwards, it would stay true and block later presses.
    _buying = true;
    _buyPanel->BuyIap(Guard(this, [this, freeTrial](store::BuyResult result) {
        // Cleared whatever the result, so a failed purchase can be tried again. Completing the
        // challenge needs both a success and the free-trial item; other subscriptions bought here
        // do not complete it.
        _buying = false;
        if (freeTrial && result == store::BuyResult::Succeeded) Challenge().CompleteChallenge();
    }));
}

}  // namespace karvex::challenges
