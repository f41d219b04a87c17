/*
 * Shows the state of the subscription's loot box on a button and runs the claim when it is
 * pressed. The controller turns the service's latest check-in into a ViewInfo, and the view shows
 * it as unlocked, as a countdown or as loading. When the countdown ends or there is no time to
 * count to, the view raises TimeOver and the controller fetches again; the fresh answer reaches
 * the button at the next OnPresent. A press asks the service for a loot box and hands the receipt
 * to the reward presentation.
 */
#include "game/subscriptions/perks/loot_box_claim.h"

#include <algorithm>

#include "base/guard.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/economy/lootboxes/loot_box_utils.h"
#include "game/economy/rewards/screen/apply_and_deliver_claimable_receipt_rewards.h"
#include "game/menus/menu_music.h"
#include "game/subscriptions/perks/subscription_service.h"

namespace karvex::subscriptions {

using localization::Localization;

KARVEX_COMPONENT(ButtonClaimView);

namespace {

constexpr float FirstRetryDelay = 2;
// The waits before successive check-ins run 0, 2, 4, 8 and so on up to 256 seconds, then stay at
// 300, because doubling 256 would pass this limit.
constexpr float LongestRetryDelay = 300;

void PlayButtonSound() {
    // A view opened without a running game (a preview) has no menu music to play it.
    if (App::IsValid()) App::MenuMusic().PlayButtonPressClip();
}

}  // namespace

void ButtonClaimView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("buttonText", _buttonText);
    fields.Required("button", _button);
    fields.Required("loadingText", _loadingText);
    fields.Required("container", _container);
    fields.Required("containerLoading", _containerLoading);
}

// Can be called again for every new answer: it stops the running routine, restores the normal
// container and replaces the click handler. TimeToClaim matters only when the box is not ready.
void ButtonClaimView::SetupUi(const ViewInfo& viewInfo) {
    // The countdown and the wait for a check-in are the view's only routines.
    StopAllRoutines();
    _button->SetInteractable(viewInfo.IsReadyToClaim);
    _container->SetActive(true);
    _containerLoading->SetActive(false);
    _loadingText->SetText(ToUpper(Localization::Get("Loading")));
    const DateTime now = core::TrustedClock::UtcNow();
    if (viewInfo.IsReadyToClaim) {
        // A usable answer ends the series of retries, so the next one starts again without a wait.
        _retryDelay = 0;
        _buttonText->SetText(ToUpper(Localization::Get("Unlocked")));
    } else if (viewInfo.TimeToClaim < now) {
        // No time to count down to: ask for another check-in. A server that keeps answering no time at all would
        // otherwise be asked again in every frame, each answer rebuilding the screen and asking once more; so the
        // first asks at once and each one after waits longer than the one before.
        const float delay = _retryDelay;
        // The delay for this attempt was read above; this line prepares the one after it. It
        // survives between calls in _retryDelay, which is how repeated answers without a time are
        // spaced out.
        _retryDelay = delay == 0 ? FirstRetryDelay : std::min(delay * 2, LongestRetryDelay);
        StartRoutine(AskAgainAfter(delay));
    } else {
        // A time equal to now also lands here: the timer's loop is then skipped and the loading
        // state follows directly.
        _retryDelay = 0;
        StartRoutine(RunCardTimer(viewInfo.TimeToClaim - now));
    }
    _onClick = viewInfo.OnButtonClicked;
    // Without clearing, each setup would add one more handler and a single press would claim
    // several times. Clearing removes every subscriber of the button, including any added
    // elsewhere.
    _button->Clicked.Clear();
    _button->Clicked.Subscribe(this, [this] {
        if (_onClick) _onClick();
    });
}

// Keeps the loading state up during the wait. A new SetupUi stops this routine, so an answer that
// arrives earlier cancels the pending request.
Routine ButtonClaimView::AskAgainAfter(float delay) {
    _container->SetActive(false);
    _containerLoading->SetActive(true);
    if (delay > 0) co_await Seconds(delay);
    TimeOver();
}

void ButtonClaimView::ShowLoadingState() {
    _container->SetActive(false);
    _containerLoading->SetActive(true);
    TimeOver();
}

// Counts in whole one-second waits rather than reading the clock again. From 3 seconds the button
// shows 2, 1 and 0, each for a second, and then turns to loading. A span of 2.5 seconds also takes
// three waits, so the check-in is not asked for before the time has come.
Routine ButtonClaimView::RunCardTimer(TimeSpan timeSpan) {
    const TimeSpan second = TimeSpan::FromSeconds(1);
    while (timeSpan > TimeSpan()) {
        timeSpan = timeSpan - second;
        _buttonText->SetText(ToUpper(ui::WidgetUtils::FormatTimeSpan(timeSpan)));
        co_await Seconds(1);
    }
    ShowLoadingState();
}

SubscriptionPerksLootBoxApplyClaim::SubscriptionPerksLootBoxApplyClaim(SubscriptionService& service,
                                                                       ui::WindowFactory& windows,
                                                                       ui::PopupFactory& popups)
    : _subscriptionService(&service),
      _loadingAndErrorPopup(ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(popups)),
      _applyAndDeliverClaimableReceiptRewards(
          economy::LootBoxUtils::CreateApplyAndDeliverClaimableReceiptRewards(windows, popups)) {}

SubscriptionPerksLootBoxApplyClaim::~SubscriptionPerksLootBoxApplyClaim() = default;

void SubscriptionPerksLootBoxApplyClaim::OnClaimLootBox() {
    PlayButtonSound();
    _loadingAndErrorPopup->ShowLoading(true);
    // The loading popup is already up here, so each outcome has to end it: success dismisses it,
    // and everything else turns it into an error.
    _subscriptionService->GenerateLootBox(Guard(this, [this](bool success, const auto& answer) {
        // A successful claim whose answer carries no receipt has nothing to grant or show: it ends as a failed one,
        // rather than leaving the loading popup up.
        if (success && answer && answer->receipt) return OnClaimSuccessful(*answer->receipt);
        // A failure without any answer is shown with an empty code.
        if (_loadingAndErrorPopup) _loadingAndErrorPopup->ShowError(answer ? answer->code : std::string());
    }));
}

void SubscriptionPerksLootBoxApplyClaim::OnClaimSuccessful(const economy::ClaimableReceipt& receipt) {
    // Dismissed before the rewards are presented, so that the loading popup does not stay over
    // them.
    if (_loadingAndErrorPopup) _loadingAndErrorPopup->Dismiss();
    _applyAndDeliverClaimableReceiptRewards->ApplyAndPresentReward(receipt, std::string(Background),
                                                                   std::string(BundleName), {}, true);
}

SubscriptionPerksLootBoxViewController::SubscriptionPerksLootBoxViewController(SubscriptionService& service,
                                                                               Ref<ButtonClaimView> button,
                                                                               ui::WindowFactory& windows,
                                                                               ui::PopupFactory& popups)
    : _subscriptionService(&service),
      _buttonClaimView(std::move(button)),
      _subscriptionPerksLootBoxApplyClaim(
          std::make_unique<SubscriptionPerksLootBoxApplyClaim>(service, windows, popups)) {
    // The button is optional: without one there is no countdown to listen to, and OnPresent does
    // nothing visible.
    if (_buttonClaimView)
        _buttonClaimView->TimeOver.Subscribe(this, &SubscriptionPerksLootBoxViewController::OnTimeRunOver);
}

SubscriptionPerksLootBoxViewController::~SubscriptionPerksLootBoxViewController() {
    // The view can outlive this controller, and a countdown still running in it would otherwise
    // call a destroyed object.
    if (_buttonClaimView) _buttonClaimView->TimeOver.UnsubscribeAll(this);
}

ButtonClaimView::ViewInfo SubscriptionPerksLootBoxViewController::ParseButtonViewInfo() {
    ButtonClaimView::ViewInfo info;
    info.OnButtonClicked = Guard(this, [this] { _subscriptionPerksLootBoxApplyClaim->OnClaimLootBox(); });
    const auto& checkin = _subscriptionService->GetCheckinResponse();
    info.IsReadyToClaim = checkin && checkin->hasLootBoxToClaim;
    // Without a check-in the time is Unix 0, the start of 1970. That lies before now and the box
    // is not ready, so SetupUi takes the retry branch and asks for a check-in.
    info.TimeToClaim = core::KarvexUtils::UnixToDateTime(checkin ? checkin->nextReward : 0);
    return info;
}

void SubscriptionPerksLootBoxViewController::OnPresent() {
    const ButtonClaimView::ViewInfo info = ParseButtonViewInfo();
    if (_buttonClaimView) _buttonClaimView->SetupUi(info);
}

void SubscriptionPerksLootBoxViewController::OnTimeRunOver() {
    _subscriptionService->Fetch();
}

}  // namespace karvex::subscriptions
