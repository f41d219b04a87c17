/*
 * Fills and animates the arena challenge's popups: the offer after a loss, the prize confirmation,
 * the boss dialog, the congratulations and the paged details. Callers set a popup's public flags
 * first, because the OnWillShow methods turn them into visible and hidden objects. The failed
 * popup hands its figures on to an accumulated prizes view and a completion prizes view. The
 * latter runs a counting label whose end comes back through signals: count, completion view, then
 * popup, which dismisses itself. Choices of the player leave through signals too, so no purchase
 * or prize is settled here.
 */
#include "game/pvp/arenachallenge/views/arena_challenge_popups.h"

#include <algorithm>
#include <utility>

#include "base/culture.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/pvp/arenachallenge/legacy/reward_animations.h"
#include "game/pvp/hub/data/pvp_config_service.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/store/multipliers.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(ArenaChallengeNumberAnimation);
KARVEX_COMPONENT(ArenaChallengeCompletionPrizesView);
KARVEX_COMPONENT(ArenaChallengeAccumulatedPrizesView);
KARVEX_COMPONENT(ArenaChallengeFailedPopupView);
KARVEX_COMPONENT(ArenaChallengeLosePrizesConfirmationPopupView);
KARVEX_COMPONENT(ArenaChallengeBossDontLosePrizesPopupView);
KARVEX_COMPONENT(ArenaChallengeCongratulationsView);
KARVEX_COMPONENT(ArenaChallengeSwipeDirection);
KARVEX_COMPONENT(ArenaChallengeDetailsPopupView);

// Diamonds pass through the hard currency multiplier before they are written, so stored amounts
// and shown ones can differ. Text that shows diamonds should come through here to agree with the
// rest of the popups.
std::string DisplayedDiamonds(std::int64_t amount) {
    return ToText(App::UiHardCurrencyMultiplier().GetDisplayValue(amount), "N0", App::GetCurrentCulture());
}

// Both ends are positions in the region list counted from 1, hence the + 1 on each index. With the
// top region at index 3 and the last at index 24 the result is {4, 25}. The accumulated prizes
// show both ends, while the details popup uses only the second.
std::pair<int, int> WeaponTierRange() {
    const profile::RegionList& regions = App::User().Regions();
    const Ref<campaign::RegionData> top = regions.Top();
    // The list has no top while no region is unlocked; the range then starts at the first. It always has a last one.
    return {(top ? regions.IndexOf(*top) : 0) + 1, regions.IndexOf(*regions.LastRegion()) + 1};
}

namespace {

// Unlike diamonds, tokens are written as stored, with no display multiplier.
std::string Tokens(std::int64_t amount) {
    return ToText(amount, "N0", App::GetCurrentCulture());
}

}  // namespace

void ArenaChallengeNumberAnimation::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("startDelay", _startDelay);
    fields("finishDelay", _finishDelay);
    fields("animationTime", _animationTime);
}

// Every layout puts the count on a label, but nothing checks that pairing when a layout loads, so a count without one
// still runs to its end and only writes nothing.
Label* ArenaChallengeNumberAnimation::NumberLabel() {
    // The flag is kept apart from the pointer so that a look-up that found nothing is remembered
    // as well; testing the pointer alone would search again on every frame of a count without a
    // label.
    if (!_numberLabelLookedUp) {
        _numberLabel = GetComponent<Label>();
        _numberLabelLookedUp = true;
    }
    return _numberLabel.Get();
}

// Playing again during the start delay replaces the pending start, so two quick calls give one
// count. The numbers are read when counting starts and on each frame after, not here, so changing
// them during a count changes what is shown.
void ArenaChallengeNumberAnimation::Play() {
    _delayedStart.Kill();
    _delayedStart = tween::After(this, _startDelay, [this] { StartCounting(); });
}

void ArenaChallengeNumberAnimation::StartCounting() {
    // A count started again while the last one waited to finish ends once, with the new one.
    _finishing.Kill();
    _running = true;
    _startAnimationTime = Time::Now();
    // The first number is written at once, so the label does not keep the last count's final
    // figure until the next update.
    if (Label* label = NumberLabel()) label->SetText(core::FormattedString(InitialNumber));
}

void ArenaChallengeNumberAnimation::OnUpdate() {
    // The count still runs while it waits out its finish delay. Without the second test each of
    // those frames would schedule the finish anew and push the end back.
    if (!_running || _finishing.IsActive()) return;
    // A layout's counting time of 0 would divide by zero: the count then ends on its first frame.
    const float t = _animationTime > 0 ? (Time::Now() - _startAnimationTime) / _animationTime : 1.0f;
    // A late frame can put t past 1, and the clamp keeps the number from overshooting. From 100 to
    // 140 over 2 seconds, 0.5 seconds in gives a fraction of 0.25 and shows 110; at 2.3 seconds
    // the fraction is 1 and 140 is shown.
    const float fraction = std::clamp(t, 0.0f, 1.0f);
    const float value = static_cast<float>(InitialNumber) + static_cast<float>(FinalNumber - InitialNumber) * fraction;
    // The cast drops the decimals, so while counting up a number appears only once it has been
    // fully reached.
    if (Label* label = NumberLabel()) label->SetText(core::FormattedString(static_cast<std::int64_t>(value)));
    // The final number is already on the label at this point, so the finish delay is the time the
    // player has to read it.
    if (t < 1) return;
    _finishing = tween::After(this, _finishDelay, [this] { Finish(); });
}

// All waits are stopped and the running flag is cleared before the signal goes out, so a listener
// finds the count at rest and can set up the next one.
void ArenaChallengeNumberAnimation::Finish() {
    // A count finished early must not raise its end a second time when its wait would have.
    _delayedStart.Kill();
    _finishing.Kill();
    _running = false;
    OnFinish();
}

// A count hidden during its start delay does not begin later by itself; it needs a new Play.
void ArenaChallengeNumberAnimation::OnDisable() {
    _delayedStart.Kill();
}

void ArenaChallengeCompletionPrizesView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_weaponTierLabel", _weaponTierLabel);
    fields.Required("_diamondsBackLabel", _diamondsBackLabel);
    fields.Required("_coinsLabel", _coinsLabel);
    fields.Required("_pvpTokensLabel", _pvpTokensLabel);
    fields.Required("_numberAnimation", _numberAnimation);
}

// The weapon tier, coins and tokens change at once, even during a count. Only the diamonds wait,
// since their line is hidden then and belongs to the count until it ends.
void ArenaChallengeCompletionPrizesView::UpdateMetadata(const ViewInfo& info) {
    _weaponTierLabel->SetText(ToUpper(Localization::Format("ac_tier_weapon", info.MaxWeaponTier)));
    _coinsLabel->SetText(core::FormattedString(info.MaxReachableCoinReward));
    _pvpTokensLabel->SetText(Tokens(info.MaxReachableTokenReward));
    if (_isAnimating) {
        // The pair is back diamonds first, then the continue cost, the same order in which
        // SetupDiamonds takes them when the queue is replayed.
        _deferred.emplace_back(info.DiamondsBackQuantity, info.ContinueCost);
    } else {
        SetupDiamonds(info.DiamondsBackQuantity, info.ContinueCost);
    }
}

// The line shows the sum still unadded: the diamonds back in bold, then twice the continue cost.
// AnimateDiamonds counts to the sum of these same two figures, so the doubling has to stay equal
// in both places.
void ArenaChallengeCompletionPrizesView::SetupDiamonds(std::int64_t diamondsBack, std::int64_t continueDiamonds) {
    _diamondsBackLabel->SetText(
        Format("[b]{0}[/b] + {1}", DisplayedDiamonds(diamondsBack), DisplayedDiamonds(2 * continueDiamonds)));
}

void ArenaChallengeCompletionPrizesView::AnimateDiamonds(std::int64_t diamondsBack, std::int64_t continueDiamonds) {
    SetupDiamonds(diamondsBack, continueDiamonds);
    // Listened to once: a count started again before the last one ended ends once, with the new one.
    _numberAnimation->OnFinish.UnsubscribeAll(this);
    _numberAnimation->OnFinish.Subscribe(this, &ArenaChallengeCompletionPrizesView::OnNumberAnimationFinished);
    // The count works on display values, as its label writes numbers without any multiplier. If
    // the diamonds back display as 100 and the doubled cost as 40, the line reads 100 + 40 and the
    // count runs from 100 to 140.
    _numberAnimation->InitialNumber = App::UiHardCurrencyMultiplier().GetDisplayValue(diamondsBack);
    // Each part is converted by itself and then added, so the end of the count matches the two
    // figures on the line even if the conversion rounds.
    _numberAnimation->FinalNumber = App::UiHardCurrencyMultiplier().GetDisplayValue(diamondsBack) +
                                    App::UiHardCurrencyMultiplier().GetDisplayValue(2 * continueDiamonds);
    // Set before the count is played, so that any UpdateMetadata from here on queues its diamonds
    // instead of writing them.
    _isAnimating = true;
    // The count has a label of its own where the line stands, so the line steps aside while it runs: both drawn at
    // once would lay one figure over the other.
    _diamondsBackLabel->GetSceneObject().SetActive(false);
    _numberAnimation->GetSceneObject().SetActive(true);
    _numberAnimation->Play();
}

// The order matters: the flag is cleared and the line is visible again with its latest figures
// before NumberAnimationFinished tells the popup, whose handler dismisses it.
void ArenaChallengeCompletionPrizesView::OnNumberAnimationFinished() {
    _numberAnimation->OnFinish.UnsubscribeAll(this);
    _isAnimating = false;
    _numberAnimation->GetSceneObject().SetActive(false);
    _diamondsBackLabel->GetSceneObject().SetActive(true);
    // The queue is emptied before it is replayed, so the next count starts with none waiting.
    // Updates run in the order they came and each overwrites the line, so the last one stays; with
    // nothing queued, the line keeps the figures AnimateDiamonds wrote.
    for (const auto& [back, cost] : std::exchange(_deferred, {})) SetupDiamonds(back, cost);
    NumberAnimationFinished();
}

// The four required labels are the ones UpdateViewInfo writes without a null check. A new label
// used there needs to be required as well.
void ArenaChallengeAccumulatedPrizesView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_coinsLabel", _coinsLabel);
    fields.Required("_pvpTokensLabel", _pvpTokensLabel);
    fields("CoinIconWidget", _coinIconWidget);
    fields("PvpTokenIconWidget", _pvpTokenIconWidget);
    fields("WeaponIconWidget", _weaponIconWidget);
    fields("CoinNumberAnimation", _coinNumberAnimation);
    fields("PvpTokenNumberAnimation", _pvpTokenNumberAnimation);
    fields("WeaponNumberAnimation", _weaponNumberAnimation);
    fields.Required("_weaponRangingLabel", _weaponRangingLabel);
    fields.Required("_weaponsLabel", _weaponsLabel);
    fields("challengeInformation", _challengeInformation);
    fields("startNewchallengeInformation", _startNewchallengeInformation);
    fields.Method("OnInformation", &ArenaChallengeAccumulatedPrizesView::OnInformation);
}

// The tier range comes from the player's regions at the time of the call and not from the info, so
// it moves on only when this is called again.
void ArenaChallengeAccumulatedPrizesView::UpdateViewInfo(const ViewInfo& info) {
    const auto [top, last] = WeaponTierRange();
    _weaponRangingLabel->SetText(ToUpper(Localization::Format("ac_weapon_ranging_from_tier", top, last)));
    // Grouped, as the game writes every quantity on screen.
    _weaponsLabel->SetText(localization::Number(info.WeaponRewardCount));
    _coinsLabel->SetText(core::FormattedString(info.AccumulatedCoins));
    _pvpTokensLabel->SetText(Tokens(info.AccumulatedTokens));
}

// The quoted keys are what the framework is given, and their spelling is mixed: some start with an
// underscore and some do not. Renaming a member is harmless, but changing a key breaks its match
// with whatever is stored under it.
void ArenaChallengeFailedPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_diamondsLabel", _diamondsLabel);
    fields.Required("_continueButton", _continueButton);
    fields.Required("_losePrizesButton", _losePrizesButton);
    fields.Required("_divider", _divider);
    fields.Required("buttonContinueFooter", _buttonContinueFooter);
    fields.Required("_buttonContinueHighlight", _buttonContinueHighlight);
    fields.Required("_textBeforeWinChallenge", _textBeforeWinChallenge);
    fields.Required("_textAfterWinChallenge", _textAfterWinChallenge);
    fields.Required("popupContainerWidget", _popupContainerWidget);
    fields("popupContainerPositionBig", _popupContainerPositionBig);
    fields("popupContainerPositionSmall", _popupContainerPositionSmall);
    fields.Required("accumulatedPrizesWidget", _accumulatedPrizesWidget);
    fields("accumulatedPrizesPositionLeft", _accumulatedPrizesPositionLeft);
    fields("accumulatedPrizesPositionCenter", _accumulatedPrizesPositionCenter);
    fields.Required("AccumulatedPrizesView", _accumulatedPrizesView);
    fields.Required("_completionPrizesView", _completionPrizesView);
    fields.Required("diamondMovementAnimations", _diamondMovementAnimations);
    fields.Method("OnContinue", &ArenaChallengeFailedPopupView::OnContinue);
    fields.Method("OnLosePrizes", &ArenaChallengeFailedPopupView::OnLosePrizes);
    fields.Method("OnInformation", &ArenaChallengeFailedPopupView::OnInformation);
}

ArenaChallengeAccumulatedPrizesView::ViewInfo ArenaChallengeFailedPopupView::ParseAccumulatedPrizesViewInfo(
    const ViewInfo& info) {
    // The values are matched by position. Coins and tokens stand side by side, so swapping them
    // here or reordering the target struct could compile and still show each under the other's
    // label.
    return {info.WeaponRewardCount, info.AccumulatedCoins, info.AccumulatedTokens};
}

ArenaChallengeCompletionPrizesView::ViewInfo ArenaChallengeFailedPopupView::ParsePrizesViewInfo(const ViewInfo& info) {
    // Also matched by position: tier, diamonds back, continue cost, coins, tokens.
    return {info.MaxWeaponTier, info.DiamondsBackQuantity, info.ContinueCost, info.MaxReachableCoinReward,
            info.MaxReachableTokenReward};
}

void ArenaChallengeFailedPopupView::UpdateView(const ViewInfo& info) {
    _accumulatedPrizesView->UpdateViewInfo(ParseAccumulatedPrizesViewInfo(info));
    _completionPrizesView->UpdateMetadata(ParsePrizesViewInfo(info));
    // The popup takes the new diamonds at once, even while the completion view holds them back for
    // a running count. The price on the button can therefore change before the line does.
    SetupDiamonds(info.DiamondsBackQuantity, info.ContinueCost);
}

// Each call moves the current pair into the previous one before overwriting it. Diamonds back of
// 100 and then 150 leave 100 as previous and 150 as current. Copying after the assignment would
// lose the old values.
void ArenaChallengeFailedPopupView::SetupDiamonds(std::int64_t diamondsBack, std::int64_t continueDiamonds) {
    _previousAccumulatedGems = _accumulatedGems;
    _accumulatedGems = diamondsBack;
    _previousContinueCost = _continueCost;
    _continueCost = continueDiamonds;
    // The run's free continue shows its price too: it is what the boss dialog over it offers for free, and the
    // diamonds that fly from the button into the diamonds back.
    _diamondsLabel->SetText(DisplayedDiamonds(continueDiamonds));
}

void ArenaChallengeFailedPopupView::PlayDiamondMovements() {
    for (const Ref<ArenaChallengeUiMovementAnimation>& diamond : _diamondMovementAnimations) {
        // The object is turned on before its movement is played, because HideDiamondMovements
        // leaves it inactive between runs.
        diamond->GetSceneObject().SetActive(true);
        diamond->PlayForward();
    }
}

void ArenaChallengeFailedPopupView::HideDiamondMovements() {
    for (const Ref<ArenaChallengeUiMovementAnimation>& diamond : _diamondMovementAnimations)
        diamond->GetSceneObject().SetActive(false);
}

void ArenaChallengeFailedPopupView::OnCreate() {
    PopupView::OnCreate();
    // Subscribed once when the popup is created and not on each show, which would add a further
    // handler every time the popup came back.
    _completionPrizesView->NumberAnimationFinished.Subscribe(this,
                                                             &ArenaChallengeFailedPopupView::OnNumberAnimationFinished);
}

// Uses the figures last given to SetupDiamonds, so UpdateView has to come first. The flying
// diamonds and the count start together, but only the end of the count closes the popup.
void ArenaChallengeFailedPopupView::RevampPlayDiamondsAnimation() {
    PlayDiamondMovements();
    // Blocks a second press while the diamonds fly. The button comes back when the count ends or,
    // failing that, the next time the popup is shown.
    SetContinueButtonEnabled(false);
    _completionPrizesView->AnimateDiamonds(_accumulatedGems, _continueCost);
    SetupDiamonds(_accumulatedGems, _continueCost);
}

// The popup is dismissed before OnDiamondAnimationFinish is raised, so its listeners act after the
// dismissal. The button is enabled last and stays blocked while they run.
void ArenaChallengeFailedPopupView::OnNumberAnimationFinished() {
    HideDiamondMovements();
    Dismiss();
    OnDiamondAnimationFinish();
    SetContinueButtonEnabled(true);
}

void ArenaChallengeFailedPopupView::SetContinueButtonEnabled(bool enabled) {
    _continueButton->SetInteractable(enabled);
}

// OnWillShow turns both objects off, so a highlight asked for before the popup shows is lost.
// OnShowPopup is raised later, once the popup is enabled, and is a point where it lasts.
void ArenaChallengeFailedPopupView::HighlightButtonContinue() {
    _buttonContinueFooter->SetActive(true);
    _buttonContinueHighlight->SetActive(true);
}

// Puts the popup back to a known state on every show, as one popup object serves many losses.
// CanContinue, IsFirstRoundLose and PlayerAlreadyWonChallenge are read only here, so changing them
// while the popup is open has no effect until the next show.
void ArenaChallengeFailedPopupView::OnWillShow() {
    PopupView::OnWillShow();
    _buttonContinueFooter->SetActive(false);
    _buttonContinueHighlight->SetActive(false);
    // A popup dismissed while its diamonds flew comes back without them.
    HideDiamondMovements();
    // Visibility and interaction are separate: without a continue the button is gone altogether,
    // while during the animation it stays in view and only stops reacting.
    _continueButton->GetSceneObject().SetActive(CanContinue);
    SetContinueButtonEnabled(true);
    // The first loss of a run cannot give the prizes up.
    _losePrizesButton->SetInteractable(!IsFirstRoundLose);
    // Once the challenge is won there are no completion prizes left to show. Their view and the
    // divider go, the container takes its small preset, and the accumulated prizes move from the
    // left to the centre.
    _divider->SetActive(!PlayerAlreadyWonChallenge);
    _completionPrizesView->GetSceneObject().SetActive(!PlayerAlreadyWonChallenge);
    _textBeforeWinChallenge->SetActive(!PlayerAlreadyWonChallenge);
    _textAfterWinChallenge->SetActive(PlayerAlreadyWonChallenge);
    ApplyRectTransformPreset(*_popupContainerWidget,
                             PlayerAlreadyWonChallenge ? _popupContainerPositionSmall : _popupContainerPositionBig);
    ApplyRectTransformPreset(*_accumulatedPrizesWidget, PlayerAlreadyWonChallenge ? _accumulatedPrizesPositionCenter
                                                                                  : _accumulatedPrizesPositionLeft);
}

void ArenaChallengeFailedPopupView::OnLateEnable() {
    PopupView::OnLateEnable();
    OnShowPopup();
}

void ArenaChallengeLosePrizesConfirmationPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_messageGiveUp", _messageGiveUp);
    fields.Required("_messageBeforeWinChallenge", _messageBeforeWinChallenge);
    fields.Required("_messageAfterWinChallenge", _messageAfterWinChallenge);
    fields.Required("_losePrizesButton", _losePrizesButton);
    fields.Required("_collectPrizesButton", _collectPrizesButton);
    fields.Method("OnBack", &ArenaChallengeLosePrizesConfirmationPopupView::OnBack);
    fields.Method("OnLosePrizes", &ArenaChallengeLosePrizesConfirmationPopupView::OnLosePrizes);
    fields.Method("OnCollectPrizes", &ArenaChallengeLosePrizesConfirmationPopupView::OnCollectPrizes);
}

// Writes only the message shown to a player who has neither called to give up nor won the
// challenge. The other two messages are plain objects that are just switched on or off.
void ArenaChallengeLosePrizesConfirmationPopupView::SetDiamondsBack(std::int64_t diamondsBack) {
    _messageBeforeWinChallenge->SetText(
        ToUpper(Localization::Format("ac_give_up_and_lose_prizes", DisplayedDiamonds(diamondsBack))));
}

// Exactly one message and one button are visible for any mix of the two flags. PlayerCallGiveUp
// wins over PlayerAlreadyWonChallenge: with both set, only the give-up message and the collect
// button appear.
void ArenaChallengeLosePrizesConfirmationPopupView::OnWillShow() {
    PopupView::OnWillShow();
    _messageGiveUp->SetActive(PlayerCallGiveUp);
    _collectPrizesButton->SetActive(PlayerCallGiveUp);
    _losePrizesButton->SetActive(!PlayerCallGiveUp);
    _messageBeforeWinChallenge->GetSceneObject().SetActive(!PlayerCallGiveUp && !PlayerAlreadyWonChallenge);
    _messageAfterWinChallenge->SetActive(!PlayerCallGiveUp && PlayerAlreadyWonChallenge);
}

void ArenaChallengeBossDontLosePrizesPopupView::Describe(Fields& fields) {
    DialogPopup::Describe(fields);
    fields.Required("_freeDiamondsLabel", _freeDiamondsLabel);
    fields.Required("containerBodyFirstTweenAlpha", _containerBodyFirstTweenAlpha);
    fields.Required("containerBodyLastTweenAlpha", _containerBodyLastTweenAlpha);
    fields.Method("OnCollectDiamonds", &ArenaChallengeBossDontLosePrizesPopupView::OnCollectDiamonds);
    fields.Method("ChangeToContainerBodyLast", &ArenaChallengeBossDontLosePrizesPopupView::ChangeToContainerBodyLast);
}

// Swaps the two bodies in sequence: the first one's tween plays backwards, and only at its end is
// the last body turned on and the first turned off. Once the last body is active, further calls do
// nothing.
void ArenaChallengeBossDontLosePrizesPopupView::ChangeToContainerBodyLast() {
    if (_containerBodyLastTweenAlpha->GetSceneObject().ActiveSelf()) return;
    const Ref<Tweener> first = _containerBodyFirstTweenAlpha;
    const Ref<Tweener> last = _containerBodyLastTweenAlpha;
    // The callback holds its own references to both tweens, so it does not depend on the popup's
    // members when it runs.
    first->SetOnFinished(this, [first, last] {
        last->GetSceneObject().SetActive(true);
        first->GetSceneObject().SetActive(false);
    });
    first->PlayReverse();
}

void ArenaChallengeBossDontLosePrizesPopupView::SetFreeDiamondsLabel(int freeDiamonds) {
    _freeDiamondsLabel->SetText(DisplayedDiamonds(freeDiamonds));
}

// Dismissed first, so whatever the listeners open or play comes after this dialog has been told to
// close.
void ArenaChallengeBossDontLosePrizesPopupView::OnCollectDiamonds() {
    Dismiss();
    OnPressCollectDiamondsButton();
}

void ArenaChallengeCongratulationsView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("collectPrizesButton", _collectPrizesButton);
    fields.Required("tweenAlpha", _tweenAlpha);
}

void ArenaChallengeCongratulationsView::OnStart() {
    PopupView::OnStart();
    // The view refuses an ordinary dismissal, which leaves the collect button as the way on that
    // is wired here.
    SetCanDismiss(false);
    _collectPrizesButton->Clicked.Subscribe(this, &ArenaChallengeCongratulationsView::OnCollect);
}

void ArenaChallengeCongratulationsView::OnLateEnable() {
    PopupView::OnLateEnable();
    // Replayed on each enable, so the fade runs every time the view appears and not just the first
    // time.
    _tweenAlpha->Replay();
}

void ArenaChallengeSwipeDirection::Describe(Fields& fields) {
    WidgetComponent::Describe(fields);
}

// Only the horizontal start is kept; vertical movement plays no part in the direction.
void ArenaChallengeSwipeDirection::OnPointerDown(const PointerEvent& event) {
    _mouseDownPositionX = event.position.x;
}

// The signals name the side to turn to, not the way the finger went. Down at 300 and up at 420 is
// +120, a drag to the right, which raises ToLeft and brings the previous page. There is no minimum
// distance, and a release at the same x counts as ToRight.
void ArenaChallengeSwipeDirection::OnPointerUp(const PointerEvent& event) {
    if (event.position.x - _mouseDownPositionX > 0) {
        ToLeft();
    } else {
        ToRight();
    }
}

void ArenaChallengeDetailsPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("buttonNext", _buttonNext);
    fields.Required("buttonPrevious", _buttonPrevious);
    fields.Required("swipeDirection", _swipeDirection);
    fields.Required("_pages", _pages);
    fields.Required("_tier25WeaponDescription", _tier25WeaponDescription);
    fields("prizesInformationTextureName", _prizesInformationTextureName);
    fields("prizesInformationRevampTextureName", _prizesInformationRevampTextureName);
    fields.Required("prizesInformationTextureComponent", _prizesInformationTextureComponent);
    fields.Method("OnClosePressed", &ArenaChallengeDetailsPopupView::OnClosePressed);
}

void ArenaChallengeDetailsPopupView::OnCreate() {
    PopupView::OnCreate();
    // The picture is chosen once, at creation, so a later change of the configuration does not
    // reach a popup that already exists.
    const bool revamp = App::ServicesProvider().GetPvpInfoService().GetPvpConfigService().Enabled();
    const std::string& name = revamp ? _prizesInformationRevampTextureName : _prizesInformationTextureName;
    // A layout that names no picture keeps the one it is drawn with: a look-up of no name would clear it.
    if (!name.empty()) {
        _prizesInformationTextureComponent->SetTexture(Resources::Load<Texture>("Textures/ArenaChallenge/" + name));
    }
    // Swipes and buttons lead to the same two handlers, so both wrap around the ends in the same
    // way.
    _swipeDirection->ToRight.Subscribe(this, &ArenaChallengeDetailsPopupView::NextPage);
    _buttonNext->Clicked.Subscribe(this, &ArenaChallengeDetailsPopupView::NextPage);
    _swipeDirection->ToLeft.Subscribe(this, &ArenaChallengeDetailsPopupView::PreviousPage);
    _buttonPrevious->Clicked.Subscribe(this, &ArenaChallengeDetailsPopupView::PreviousPage);
}

// A popup becomes active as it shows: the first page and the jackpot's text are set just before, so the first frame
// already has them.
void ArenaChallengeDetailsPopupView::OnWillShow() {
    PopupView::OnWillShow();
    // Needs only the last region's number, which does not depend on how far the player has come.
    _tier25WeaponDescription->SetText(Localization::Format("ac_tier_dezive_description", WeaponTierRange().second));
    ShowPage(0);
}

// Every page but the one asked for is turned off, not only the current one, so that a layout saved with more than one
// page on still opens on a single page. A popup without pages has nothing to turn to.
void ArenaChallengeDetailsPopupView::ShowPage(int index) {
    const auto pages = _pages->GetTransform().Children();
    if (pages.empty()) return;
    // NextPage and PreviousPage step from this index, so a page turned on without going through
    // ShowPage would leave them counting from the wrong place.
    _currentPageIndex = index;
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) pages[i]->GetSceneObject().SetActive(i == index);
}

// The count is read on every turn, so pages added or removed later are taken into account, and the
// test keeps the remainder from dividing by zero. With three pages, going on from index 2 gives 3
// % 3 = 0, the first page.
void ArenaChallengeDetailsPopupView::NextPage() {
    const int count = static_cast<int>(_pages->GetTransform().Children().size());
    if (count > 0) ShowPage((_currentPageIndex + 1) % count);
}

void ArenaChallengeDetailsPopupView::PreviousPage() {
    const int count = static_cast<int>(_pages->GetTransform().Children().size());
    // The count is added before the remainder is taken, because in C++ -1 % 3 is -1 and not 2.
    // From index 0 of three pages, (0 + 3 - 1) % 3 gives 2, the last page.
    if (count > 0) ShowPage((_currentPageIndex + count - 1) % count);
}

}  // namespace karvex::pvp
