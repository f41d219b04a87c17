/*
 * Fills and runs an offer popup that is an ordinary scene object, and copies card settings into
 * cards and animators. Initialize stores the offer and writes the texts, price and items;
 * activating the object then runs OnEnable, which starts the countdown, so the offer has to be
 * given before Show. Both buttons report through signals: buying passes along an action that hides
 * the popup, while leaving plays the tweens first, then dismisses the popup and opens the store
 * screen.
 */
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_offer_fake_popup.h"

#include "base/culture.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/tween_groups.h"
#include "game/app/app.h"
#include "game/economy/performancerewards/performance_reward_card_setup_data.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_card.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_metric_card.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/ui/operation_blocked.h"
#include "game/offers/special/special_offer_card.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {

KARVEX_COMPONENT(PerformanceRewardOfferFakePopup);

// The required references are used below without null checks; the menus control is not among them,
// as Initialize supplies it and it may be missing.
void PerformanceRewardOfferFakePopup::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("offerTitle", _offerTitle);
    fields.Required("offerHeadline", _offerHeadline);
    fields.Required("priceLabel", _priceLabel);
    fields.Required("timer", _timer);
    fields.Required("blockMetagameOperationUi", _blockMetagameOperationUi);
    fields.Required("innerCardsSpawner", _innerCardsSpawner);
    fields.Required("orchestrator", _orchestrator);
    fields.Method("OnBuyClicked", &PerformanceRewardOfferFakePopup::OnBuyClicked);
    fields.Method("OnGoToOfferStoreClicked", &PerformanceRewardOfferFakePopup::OnGoToOfferStoreClicked);
}

void PerformanceRewardOfferFakePopup::Initialize(PerformanceRewardOfferPtr offer,
                                                 Ref<menus::MenusUiControl> menusControl, menus::MenusScreen storeToGo,
                                                 std::function<void()> onOfferEnded) {
    if (!offer) return;
    // The parameter is empty after the move, so everything below reads the offer through the
    // member.
    _currentOffer = std::move(offer);
    // Upper-casing follows the current culture because letters such as the Turkish i differ by
    // language; the headline keeps the translation's own case.
    _offerTitle->SetText(
        ToUpper(localization::Localization::Get("PerformanceRewardOfferPopupTitle"), Culture::Current()));
    _offerHeadline->SetText(localization::Localization::Get("PerformanceRewardOfferPopupHeadline"));
    const weapons::WeaponData* weapon = _currentOffer->WeaponData.Get();
    // A weapon that is gone, or one without a hard currency cost, shows a price of 0.
    const int price = weapon ? weapon->HardCurrencyCost().value_or(0) : 0;
    _priceLabel->SetText(core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(price)));
    _innerCardsSpawner->SpawnOfferItems(_currentOffer->GenerateOfferItems());
    _menusControl = std::move(menusControl);
    // Kept as a member because each enabling hands it to the countdown again.
    _onOfferEnded = std::move(onOfferEnded);
    _storeToGo = storeToGo;
}

void PerformanceRewardOfferFakePopup::OnEnable() {
    // Leaving for the store plays these tweens, so a popup shown again has to begin from their
    // start.
    _orchestrator->ResetTweens();
    // Shown before any offer was given (the presenter never does so), it has no countdown to start.
    if (_currentOffer) _timer->Initialize(_currentOffer->RemainingTime(), _onOfferEnded);
}

void PerformanceRewardOfferFakePopup::Show() {
    GetSceneObject().SetActive(true);
}

// The offer is kept, so showing the popup again restarts the countdown from the time that then
// remains.
void PerformanceRewardOfferFakePopup::Dismiss() {
    GetSceneObject().SetActive(false);
}

void PerformanceRewardOfferFakePopup::GoToOfferStore() {
    // Without a menus control, or with the store already on screen, there is nothing to switch.
    if (_menusControl && _menusControl->CurrentScreenType() != _storeToGo) _menusControl->ShowScreen(_storeToGo);
}

void PerformanceRewardOfferFakePopup::OnBuyClicked() {
    // With no subscriber nobody would buy or run the hiding action, so the popup stays open.
    if (!BuyClicked.HasSubscribers()) return;
    // The ceremony that holds the popup is taken down when the offer's countdown ends, which may happen while the
    // purchase waits on its confirmation.
    BuyClicked([self = Ref<PerformanceRewardOfferFakePopup>(this)] {
        if (self) self->Dismiss();
    });
}

void PerformanceRewardOfferFakePopup::OnGoToOfferStoreClicked() {
    // Raised before the tweens start, so subscribers hear of the press while the popup is still
    // showing.
    GoToOfferStoreClicked();
    const auto leave = [self = Ref<PerformanceRewardOfferFakePopup>(this)] {
        if (!self) return;
        self->Dismiss();
        self->GoToOfferStore();
    };
    _orchestrator->ResetTweens();
    // A second press before the tweens end would otherwise add another handler and leave twice.
    _orchestrator->OnTweensEnded.UnsubscribeAll(this);
    _orchestrator->OnTweensEnded.Subscribe(this, [this, leave](bool) {
        _orchestrator->OnTweensEnded.UnsubscribeAll(this);
        leave();
    });
    // Played only once the handler is in place, so tweens that end at once still lead to the
    // store.
    _orchestrator->PlayTweens(true);
}

Ref<karvex::Panel> PerformanceRewardOfferFakePopup::Panel() const {
    return GetComponent<karvex::Panel>();
}

// Measured from the items that Initialize spawns, so ask for it after that call.
float PerformanceRewardOfferFakePopup::TotalWidth() const {
    return static_cast<float>(_innerCardsSpawner->TotalWidth());
}

void PerformanceRewardCardInitializer::BaseSetupCard(PerformanceRewardCard& card,
                                                     const PerformanceRewardCardSetupData& setup) {
    card.Title()->SetText(ToUpper(localization::Localization::Get(setup.TitleKey()), Culture::Current()));
}

void PerformanceRewardCardInitializer::SetupCard(PerformanceRewardMetricCard& card,
                                                 const PerformanceRewardMetricCardSetupData& setup,
                                                 std::optional<int> max) {
    BaseSetupCard(card, setup);
    card.LockedSpriteName = setup.LockedIconSpriteName();
    card.UnlockedSpriteName = setup.UnlockedIconSpriteName();
    // With a maximum of 12 a value of 7 reads "7 / 12"; an empty maximum leaves just "7".
    card.Max = max;
}

void PerformanceRewardCardInitializer::BaseSetupAnimator(PerformanceRewardCardAnimator& animator,
                                                         const PerformanceRewardCardSetupData& setup) {
    animator.Duration = setup.FocusDuration();
    animator.FocusStartRatio = setup.FocusStart();
    animator.UnlockCardRatio = setup.UnlockCard();
    animator.FocusEndRatio = setup.FocusEnd();
    animator.Scale = setup.Scale();
}

void PerformanceRewardCardInitializer::SetupAnimator(PerformanceRewardMetricCardAnimator& animator,
                                                     const PerformanceRewardMetricCardSetupData& setup,
                                                     int targetValue) {
    BaseSetupAnimator(animator, setup);
    animator.IncrementValueAnim = setup.IncrementValueAnim();
    animator.IconScale = setup.IconScale();
    // The figure to count up to comes from the caller, not from the card's settings.
    animator.TargetValue = targetValue;
}

void PerformanceRewardCardInitializer::SetupAnimator(PerformanceRewardSpecialCardAnimator& animator,
                                                     const PerformanceRewardSpecialCardSetupData& setup,
                                                     const PerformanceRewardOfferFakePopup& fakePopup) {
    BaseSetupAnimator(animator, setup);
    animator.TweenAnim = setup.TweenAnim();
    animator.ScaleAnim = setup.ScaleAnim();
    animator.TransformDuration = setup.TransformDuration();
    animator.DramaticPauseDuration = setup.DramaticPauseDuration();
    animator.HeightDuration = setup.HeightDuration();
    animator.WidthDuration = setup.WidthDuration();
    animator.TargetPosition = fakePopup.GetTransform().Position();
    // A panel has no size of its own here; the popup's rectangle, which the panel fills, has its height.
    const Ref<RectTransform> rect = fakePopup.GetSceneObject().GetComponent<RectTransform>();
    // The fraction is cut off, so 359.8 becomes 359, and a popup without a rectangle gives 0.
    animator.TargetHeight = rect ? static_cast<int>(rect->Height()) : 0;
    // The width comes from the spawned items, not the rectangle, so the popup must be initialized
    // before this runs.
    animator.TargetWidth = static_cast<int>(fakePopup.TotalWidth());
}

}  // namespace karvex::economy
