/*
 * Drives the subscription card, whose picture, text, badge and countdown follow the player's
 * subscription and the last check-in answer. Present subscribes to the connection, the fetches and
 * the two interactors, then goes online or offline. Online it requests the bundles; both the
 * loaded bundles and a finished fetch lead to OnFetchSucceeded, which sets the badge count and may
 * start the countdown, and then to OnBundleReady, which redraws the card. A change of subscription
 * redraws it as well. When the countdown ends, UpdateTimer asks for a new fetch, which closes the
 * circle.
 */
#include "game/home/slots/subscription_slot.h"

#include "base/fields.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/home/slots/slot_components.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/subscriptions/perks/loot_box_claim.h"
#include "game/subscriptions/perks/perks_screen.h"
#include "game/subscriptions/perks/subscription_service.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::home {

using localization::Localization;

KARVEX_COMPONENT(SubscriptionSlotView);

void SubscriptionSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields.Required("loadingComponentView", _loadingComponentView);
    fields.Required("offlineComponentView", _offlineComponentView);
    fields.Required("imageComponentView", _imageComponentView);
    fields.Required("pipNotificationComponentView", _pipNotificationComponentView);
    fields.Required("timerComponentView", _timerComponentView);
    fields.Required("cardText", _cardText);
}

void SubscriptionSlotView::Setup(std::function<bool()> isUnlocked, std::function<bool()> isPipNotificationUnlocked,
                                 std::function<void()> onClick, const std::string& localizedText) {
    _isUnlocked = std::move(isUnlocked);
    // The member is filled first and then copied to the button, because OnBundleReady calls the
    // stored test again later. Passing the parameter itself after the move would hand over a
    // moved-from function.
    Button()->Setup(_isUnlocked, std::move(onClick));
    Button()->SetInteractable(false);
    _loadingComponentView->Enable(true);
    _timerComponentView->Enable(false);
    _pipNotificationComponentView->Setup(std::move(isPipNotificationUnlocked));
    _cardText->SetText(localizedText);
}

void SubscriptionSlotView::OnConnect(bool isBundleReady) {
    _offlineComponentView->Enable(false);
    _loadingComponentView->Enable(!isBundleReady);
}

// Runs on every redraw, also while the bundles still load: the test then answers false, so the
// loading sign stays and the button remains disabled.
void SubscriptionSlotView::OnBundleReady(const std::optional<Sprite>& sprite, int pipNotificationCount) {
    // The card's unlock test is the readiness of its bundles.
    const bool isBundleReady = _isUnlocked && _isUnlocked();
    _loadingComponentView->Enable(!isBundleReady);
    // Without visual data, or with no picture of that name in the bundle, the card shows none.
    _imageComponentView->SetSprite(sprite.value_or(Sprite()));
    Button()->SetInteractable(isBundleReady);
    if (pipNotificationCount < 1) {
        _pipNotificationComponentView->Enable(false);
    } else {
        _pipNotificationComponentView->Enable(true);
        _pipNotificationComponentView->SetNotification(std::to_string(pipNotificationCount));
    }
}

void SubscriptionSlotView::UpdateLocalization(const std::string& localizedText) {
    _cardText->SetText(localizedText);
}

void SubscriptionSlotView::SetTimerValue(TimeSpan timeSpan, bool isRunning) {
    // The value is written before the timer is switched, so that a timer just turned on already
    // has its time. With isRunning false it ends hidden.
    _timerComponentView->SetTimerValue(timeSpan, isRunning, "TimerLeft", "TimerStartsIn", false);
    _timerComponentView->Enable(isRunning);
}

void SubscriptionSlotView::OnDisconnect() {
    _offlineComponentView->Enable(true);
    _loadingComponentView->Enable(false);
    Button()->SetInteractable(false);
    _pipNotificationComponentView->Enable(false);
}

void SubscriptionSlotView::OnDismiss() {
    BaseSlotView::OnDismiss();
    Destroy(GetSceneObject());
}

// The inputs every card shares come from the home screen; the subscription service and the two interactors are this
// card's own and are taken from the application here, as the token makes the card.
SubscriptionSlotController::SubscriptionSlotController(const std::string& slotID, const SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "subscription-slot"),
      _metagameStatus(inputs.metagameStatus),
      _routineHelper(inputs.routines),
      _subscriptionService(&App::ServicesProvider().GetSubscriptionService()),
      _singlePlayerSubscriptionInteractor(&App::SinglePlayerSubscriptionInteractor()),
      _multiplayerSubscriptionInteractor(&App::MultiplayerSubscriptionInteractor()) {
    // Set in the body because a constructor cannot name an inherited member in its initializer
    // list.
    _slotID = slotID;
}

SubscriptionSlotController::~SubscriptionSlotController() {
    // The connection status is the application's, gone with it.
    if (!App::IsValid()) return;
    _metagameStatus->Connected.UnsubscribeAll(this);
    _metagameStatus->Disconnected.UnsubscribeAll(this);
}

const std::optional<subscriptions::SubscriptionCheckinResponse>& SubscriptionSlotController::CheckinResponse() const {
    return _subscriptionService->GetCheckinResponse();
}

bool SubscriptionSlotController::SlotAssetLoaderIsReady() const {
    // The card's only lock is the loading of its content.
    const ISlotAssetLoader* loader = const_cast<SubscriptionSlotController*>(this)->SlotAssetLoader();
    return loader && loader->IsReady();
}

bool SubscriptionSlotController::IsValid() const {
    return subscriptions::SubscriptionPerksRemoteConfig::Get().NewPerksEnabled();
}

bool SubscriptionSlotController::IsUnlocked() const {
    return SlotAssetLoaderIsReady();
}

void SubscriptionSlotController::Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath,
                                       const std::string& assetName, SceneObject& parent) {
    SlotControllerBase::Setup(slotContainer, assetReferencePath, assetName, parent);
    const std::string bundles[] = {std::string(SlotImagesBundle), std::string(AcquisitionBundle)};
    SlotAssetLoader()->AddBundles(bundles);
    _slotVisualData = Config().FindVisualData(_slotID);
}

std::string SubscriptionSlotController::GetLocalizedTextForCurrentSubscriberStatus() const {
    // The text knows two cases and the picture below three: a single-player subscriber and a
    // player without a subscription read the same text but see different pictures.
    return Localization::Get(MultiplayerSubscriptionInteractor().IsSubscriber() ? "SubscriptionMultiplayer"
                                                                                : "SubscriptionSingleplayer");
}

std::string SubscriptionSlotController::GetAssetNameForCurrentSubscriberStatus() const {
    if (MultiplayerSubscriptionInteractor().IsSubscriber()) return "subscription-plus-slot-sprite";
    if (SinglePlayerSubscriptionInteractor().IsSubscriber()) return "subscription-slot-sprite";
    return "subscription-default-slot-sprite";
}

void SubscriptionSlotController::Present() {
    // The card's bundles went to its loader in `Setup`; it keeps no further dependencies for the base to add here.
    const Ref<SubscriptionSlotView> view = GetView() ? GetView() : CreateView();
    if (!view) return;
    // Both tests are worked out when the view asks, not now, so they follow the loader and the
    // count as these change.
    view->Setup(Guard(this, [this] { return IsUnlocked(); }), Guard(this, [this] { return _pipNotificationCount > 0; }),
                Guard(this, &SubscriptionSlotController::OnButtonClick),
                ToUpper(GetLocalizedTextForCurrentSubscriberStatus()));
    MetagameStatus().Disconnected.Subscribe(this, &SubscriptionSlotController::OnDisconnected);
    SubscriptionService().OnFetchSucceeded.Subscribe(this, &SubscriptionSlotController::OnFetchSucceeded);
    // A change in either interactor needs just a redraw: OnBundleReady picks picture and text from
    // the status of that moment.
    SinglePlayerSubscriptionInteractor().OnChanged.Subscribe(this, &SubscriptionSlotController::OnBundleReady);
    MultiplayerSubscriptionInteractor().OnChanged.Subscribe(this, &SubscriptionSlotController::OnBundleReady);
    if (MetagameStatus().IsConnected()) {
        OnConnected();
    } else {
        OnDisconnected();
    }
}

void SubscriptionSlotController::OnConnected() {
    MetagameStatus().Connected.Unsubscribe(this, &SubscriptionSlotController::OnConnected);
    if (const Ref<SubscriptionSlotView> view = GetView()) view->OnConnect(SlotAssetLoaderIsReady());
    // Success goes to OnFetchSucceeded and not straight to OnBundleReady, because a check-in that
    // came before the bundles was passed over there. Whichever of the two arrives last passes its
    // test and sets the badge.
    RequestBundles(Guard(this, &SubscriptionSlotController::OnFetchSucceeded),
                   Guard(this, [this](const std::string&) { OnDisconnected(); }));
}

void SubscriptionSlotController::OnDisconnected() {
    // The countdown stops while offline. After a connection the bundle callback can start it again
    // from the clock, so the time spent offline is counted.
    StopRoutines();
    if (const Ref<SubscriptionSlotView> view = GetView()) view->OnDisconnect();
    // Subscribed once, however often the disconnection is told before the next connection.
    MetagameStatus().Connected.Unsubscribe(this, &SubscriptionSlotController::OnConnected);
    MetagameStatus().Connected.Subscribe(this, &SubscriptionSlotController::OnConnected);
}

void SubscriptionSlotController::OnFetchSucceeded() {
    const auto& checkin = CheckinResponse();
    // With the bundles or the check-in missing, the count keeps its last value and no countdown
    // starts, but the card is still redrawn.
    if (SlotAssetLoaderIsReady() && checkin) {
        _pipNotificationCount = checkin->hasLootBoxToClaim ? 1 : 0;
        if (!checkin->hasLootBoxToClaim && checkin->nextReward > 0 &&
            !MultiplayerSubscriptionInteractor().IsSubscriber()) {
            // This method can run many times, so the old countdown is stopped first; otherwise two
            // of them would write to the same timer.
            StopRoutines();
            StartRoutine(UpdateTimer());
        }
    }
    OnBundleReady();
}

void SubscriptionSlotController::OnBundleReady() {
    std::optional<Sprite> sprite;
    // Here the visual data only decides whether there is a picture at all; which one is chosen by
    // the subscription status.
    if (_slotVisualData) {
        bundles::Bundles& bundles = App::Bundles();
        const Ref<Texture> texture = bundles.LoadAssetSync<Texture>(GetAssetNameForCurrentSubscriberStatus(),
                                                                    bundles.GetBundle(SlotImagesBundle));
        if (texture) sprite = Sprite(texture);
    }
    const Ref<SubscriptionSlotView> view = GetView();
    if (!view) return;
    view->OnBundleReady(sprite, _pipNotificationCount);
    view->UpdateLocalization(ToUpper(GetLocalizedTextForCurrentSubscriberStatus()));
}

Routine SubscriptionSlotController::UpdateTimer() {
    // Started only after a check-in; one forgotten since (a new session) leaves nothing to count down.
    const auto& checkin = CheckinResponse();
    // The clock is read once, and the time then falls by one second per wait. With 3 seconds left
    // the timer shows 2, 1 and 0, is hidden, and one more second later the fetch is asked for. A
    // reward time already past skips the loop and reaches the fetch after one second.
    TimeSpan left =
        (checkin ? core::KarvexUtils::UnixToDateTime(checkin->nextReward) : DateTime()) - App::DateTime().UtcNow();
    const TimeSpan second = TimeSpan::FromSeconds(1);
    while (left > TimeSpan()) {
        left = left - second;
        // The view is looked up again each second, since it may go between two waits.
        if (const Ref<SubscriptionSlotView> view = GetView()) view->SetTimerValue(left, true);
        co_await Seconds(1);
    }
    if (const Ref<SubscriptionSlotView> view = GetView()) view->SetTimerValue(left, false);
    co_await Seconds(1);
    // The answer comes through OnFetchSucceeded, which can start the next countdown; the redraw
    // below does not depend on it.
    SubscriptionService().Fetch();
    OnBundleReady();
}

void SubscriptionSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    const auto& checkin = CheckinResponse();
    const Ref<ui::ScreenViewPresenter>& presenter = ViewPresenter();
    // A loot box to claim takes the click over, and no perks screen opens. A multiplayer
    // subscriber skips this branch and goes on to the screen.
    if (!MultiplayerSubscriptionInteractor().IsSubscriber() && checkin && checkin->hasLootBoxToClaim) {
        // Kept in a member so that the claim outlives this call; a further claim replaces and
        // destroys the one before.
        _claim = std::make_unique<subscriptions::SubscriptionPerksLootBoxApplyClaim>(
            SubscriptionService(), presenter->WindowFactory(), presenter->PopupFactory());
        _claim->OnClaimLootBox();
        OnBundleReady();
        return;
    }
    if (!IsUnlocked()) return;
    const auto screen = std::dynamic_pointer_cast<subscriptions::SubscriptionPerksScreenViewController>(
        presenter->PresentScreenViewController(menus::MenusScreen::SubscriptionPremiumPlusPerks));
    if (screen) screen->OfferImpressionTrigger = "HomeScreenCard";
}

void SubscriptionSlotController::Dismiss() {
    StopRoutines();
    if (App::IsValid()) {
        // Takes back the subscriptions of Present and the wait for Connected that OnDisconnected
        // may have left. The countdown is stopped before that, so it cannot ask for another fetch.
        MetagameStatus().Disconnected.UnsubscribeAll(this);
        MetagameStatus().Connected.UnsubscribeAll(this);
        SubscriptionService().OnFetchSucceeded.UnsubscribeAll(this);
        SinglePlayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
        MultiplayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
    }
    if (const Ref<SubscriptionSlotView> view = GetView()) view->Dismiss();
    SlotControllerBase::Dismiss();
}

}  // namespace karvex::home
