#include "game/economy/energy/popups/buy_energy.h"

#include "base/guard.h"
#include "base/log.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/popups/buy_energy_cards.h"
#include "game/economy/energy/watch_ad_video_for_energy.h"
#include "game/profile/profile.h"
#include "game/store/items/store_energy_pack_data.h"
#include "game/store/panel/buy_panel.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/offer_views.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::economy {

using core::SetActive;

KARVEX_COMPONENT(BuyEnergy);

void BuyEnergy::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_labelTitle", _labelTitle);
    fields("_waitCard", _waitCard);
    fields.Required("_energyCard", _energyCard);
    fields.Required("_energy", _energy);
    fields.Required("_energyAlwaysPaid", _energyAlwaysPaid);
    fields("_watchVideoCard", _watchVideoCard);
    fields("_watchVideoButton", _watchVideoButton);
    fields("_watchVideoButtonOff", _watchVideoButtonOff);
    fields("_watchVideoButtonOnRewardLabel", _watchVideoButtonOnRewardLabel);
    fields("_watchVideoButtonOffRewardLabel", _watchVideoButtonOffRewardLabel);
    fields("_subscriptionCard", _subscriptionCard);
    fields("_subscriptionType", _subscriptionType);
    fields("_subscriptionAnalyticsHelper", _subscriptionAnalyticsHelper);
    fields.Method("WatchVideo", &BuyEnergy::WatchVideo);
    fields.Method("OpenSubscriptionOffer", &BuyEnergy::OpenSubscriptionOffer);
}

void BuyEnergy::ShowBuyEnergy() {
    ShowMode(false);
}

void BuyEnergy::ShowNotEnoughEnergy() {
    ShowMode(true);
}

void BuyEnergy::ShowMode(bool notEnoughEnergy) {
    _labelTitle->SetKey(notEnoughEnergy ? "NoEnergyTitle" : "BuyEnergyTitle");
    SetActive(_waitCard, notEnoughEnergy);
    const Ref<store::StoreEnergyPackData>& pack = notEnoughEnergy ? _energy : _energyAlwaysPaid;
    _energyCard->Set(pack, 1, store::BuyOptions::All, Alignment{0.5F, 0.5F}, 0, true);
    _energyCard->ShowFreeItemConfirmation = true;
    // The refill card that holds the buy panel.
    if (const auto card = _energyCard->GetComponentInParent<BuyEnergyCard>(true)) card->SetEnergy(pack->Energy());
    // The mode is kept first: the subscription card's source is read from it.
    _notEnoughEnergy = notEnoughEnergy;
    if (_subscriptionAnalyticsHelper) {
        _subscriptionAnalyticsHelper->SetSource(SubscriptionAnalyticsSource());
    } else if (notEnoughEnergy) {
        // The not-enough popup's template must carry the helper; without it the popup still shows and sells, and its
        // subscription offer reports no source of its own.
        Log::Error("[BuyEnergy] The not-enough-energy popup has no subscription analytics helper");
    }
    _shouldAutoStartMission = notEnoughEnergy;
    _outOfEnergyDialog = notEnoughEnergy ? GetComponent<OutOfEnergyDialog>() : nullptr;
    Show();
}

bool BuyEnergy::ShouldAutoStartMission() const {
    return _shouldAutoStartMission && GetSceneObject().ActiveInHierarchy();
}

void BuyEnergy::OnEnable() {
    PopupView::OnEnable();
    App::User().EnergyChanged.Subscribe(this, &BuyEnergy::OnEnergyChanged);
    RegisterSubscriptionOnChanged();
    UpdateExtraCards();
    AdjustCards();
    if (_outOfEnergyDialog) _outOfEnergyDialog->TryShowDialog();
}

void BuyEnergy::OnDisable() {
    PopupView::OnDisable();
    if (!App::IsValid()) return;
    Subscription().OnChanged.Unsubscribe(this, &BuyEnergy::AdjustCards);
    App::User().EnergyChanged.Unsubscribe(this, &BuyEnergy::OnEnergyChanged);
}

subscriptions::SubscriptionInteractor& BuyEnergy::Subscription() const {
    if (_subscriptionType == analytics::SubscriptionType::MultiplayerSubscription) {
        return App::MultiplayerSubscriptionInteractor();
    }
    return App::SinglePlayerSubscriptionInteractor();
}

analytics::SubscriptionSource BuyEnergy::SubscriptionAnalyticsSource() const {
    return _notEnoughEnergy ? analytics::SubscriptionSource::NotEnoughEnergyPopup
                            : analytics::SubscriptionSource::BuyEnergyPopup;
}

void BuyEnergy::OpenSubscriptionOffer() {
    const bool multiplayer = _subscriptionType == analytics::SubscriptionType::MultiplayerSubscription;
    if (_subscriptionAnalyticsHelper) {
        _subscriptionAnalyticsHelper->UpdateAnalyticsInfo();
    } else {
        analytics::Analytics::SetLastSubscriptionType(multiplayer
                                                          ? analytics::SubscriptionType::MultiplayerSubscription
                                                          : analytics::SubscriptionType::SinglePlayerSubscription);
        analytics::Analytics::SetLastSubscriptionSource(SubscriptionAnalyticsSource());
    }
    // The offers are the menus' preloaded popups, reached through the factory of the screens that hold this popup;
    // placed outside them (as in a bare test scene) it has none to open.
    const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    if (!presenter) return;
    const Ref<subscriptions::SubscriptionPopup> popup =
        multiplayer ? Ref<subscriptions::SubscriptionPopup>(
                          presenter->PopupFactory().GetPreloaded<subscriptions::MultiplayerSubscriptionPopup>())
                    : presenter->PopupFactory().GetPreloaded<subscriptions::SubscriptionPopup>();
    if (!popup) return;
    popup->Show();
    // The offer may be a screen of its own, which this popup would cover.
    if (!popup->IsShowing()) Dismiss();
}

void BuyEnergy::RegisterSubscriptionOnChanged() {
    Subscription().OnChanged.Subscribe(this, &BuyEnergy::AdjustCards);
}

void BuyEnergy::AdjustCards() {
    // The cards' layout group places them again by itself when one of them shows or hides, so there is no table to
    // lay out here.
    SetActive(_subscriptionCard, Subscription().CanSubscribe());
}

void BuyEnergy::UpdateExtraCards() {
    SetActive(_watchVideoCard, !App::RewardedVideoLimiter().HasReachedLifeTimeLimit() &&
                                   WatchAdVideoForEnergy::ShouldUserHaveVideoAdForEnergyOption());
    ShowVideoAvailable(WatchAdVideoForEnergy::IsVideoAvailable());
}

void BuyEnergy::ShowVideoAvailable(bool isAvailable) {
    SetActive(_watchVideoButton, isAvailable);
    SetActive(_watchVideoButtonOff, !isAvailable);
}

void BuyEnergy::OnUpdate() {
    // The network readies its next video only after the last one has closed, while the popup stays up for another:
    // the button follows it then, as the note beside it does, rather than staying greyed until the popup opens again.
    if (_videoInFlight || !_watchVideoButton || !_watchVideoCard || !_watchVideoCard->ActiveInHierarchy()) return;
    const bool available = WatchAdVideoForEnergy::IsVideoAvailable();
    if (available != _watchVideoButton->ActiveSelf()) ShowVideoAvailable(available);
}

void BuyEnergy::OnEnergyChanged(int oldValue, int newValue) {
    if (newValue > oldValue && newValue == App::User().MaxEnergy()) Dismiss();
}

void BuyEnergy::WatchVideo() {
    ShowVideoAvailable(false);
    _videoInFlight = true;
    WatchAdVideoForEnergy::ShowVideo(Guard(this, [this](bool watched) {
        _videoInFlight = false;
        if (watched) WatchAdVideoForEnergy::GrantEnergy();
        UpdateExtraCards();
    }));
}

}  // namespace karvex::economy
