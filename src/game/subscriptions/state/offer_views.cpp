/*
 * Keeps store cards and offer screens in step with the player's subscriptions and the remote
 * config, and reports how offers fare. The card overlays and the price-dependent objects subscribe
 * to a change event in OnCreate, work out their state afresh on each change and each enabling, and
 * unsubscribe in OnDestroy. The analytics trigger relies on the helper beside it, which writes the
 * offer's type and source into shared analytics state before the showing is logged.
 */
#include "game/subscriptions/state/offer_views.h"

#include <fmt/core.h>

#include "framework/remoteconfig/remote_config.h"
#include "game/app/app.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {

KARVEX_COMPONENT(SubscriptionStoreCardAvailabilityChecker);
KARVEX_COMPONENT(SubscriptionAnalyticsHelper);
KARVEX_COMPONENT(SubscriptionAnalyticsEventTrigger);
KARVEX_COMPONENT(DisableSceneObjectBasedOnSubscriptionConfig);

namespace {

// Null while the app is not valid, or for a value outside the enum. Creation, destruction and
// refresh can all run at such a time, so each caller checks the result.
SubscriptionInteractor* InteractorOf(SubscriptionStoreCardAvailabilityChecker::SubscriptionTypeCheck type) {
    if (!App::IsValid()) return nullptr;
    switch (type) {
        case SubscriptionStoreCardAvailabilityChecker::SubscriptionTypeCheck::SinglePlayer:
            return &App::SinglePlayerSubscriptionInteractor();
        case SubscriptionStoreCardAvailabilityChecker::SubscriptionTypeCheck::Multiplayer:
            return &App::MultiplayerSubscriptionInteractor();
    }
    return nullptr;
}

}  // namespace

void SubscriptionStoreCardAvailabilityChecker::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_subscriptionType", _subscriptionType);
    fields("_disabledOverlayList", _disabledOverlayList);
}

void SubscriptionStoreCardAvailabilityChecker::OnCreate() {
    if (SubscriptionInteractor* interactor = InteractorOf(_subscriptionType)) {
        interactor->OnChanged.Subscribe(this, &SubscriptionStoreCardAvailabilityChecker::SubscriptionStateChanged);
    }
}

void SubscriptionStoreCardAvailabilityChecker::OnDestroy() {
    if (SubscriptionInteractor* interactor = InteractorOf(_subscriptionType))
        interactor->OnChanged.UnsubscribeAll(this);
}

void SubscriptionStoreCardAvailabilityChecker::SubscriptionStateChanged() {
    if (_disabledOverlayList.empty()) return;
    const SubscriptionInteractor* interactor = InteractorOf(_subscriptionType);
    // No interactor counts as no subscription, so the overlays are then switched off.
    const bool holds = interactor && interactor->IsSubscriber();
    for (const Ref<SceneObject>& overlay : _disabledOverlayList) overlay->SetActive(holds);
}

void SubscriptionAnalyticsHelper::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_type", _type);
    fields("_source", _source);
}

void SubscriptionAnalyticsHelper::UpdateAnalyticsInfo() const {
    using analytics::Analytics;
    // A value left at NotSpecified does not overwrite the one an earlier offer stored.
    if (_type != analytics::SubscriptionType::NotSpecified) Analytics::SetLastSubscriptionType(_type);
    if (_source != analytics::SubscriptionSource::NotSpecified) Analytics::SetLastSubscriptionSource(_source);
    // The trigger, unlike the two values above, is replaced on every call. Only single-player with
    // AfterRepetition gives "ButtonPremium"; any other pair gives its two names joined by a
    // hyphen, NotSpecified included.
    const bool button = _type == analytics::SubscriptionType::SinglePlayerSubscription &&
                        _source == analytics::SubscriptionSource::AfterRepetition;
    SubscriptionPopup::SetImpressionTrigger(button ? std::string("ButtonPremium")
                                                   : fmt::format("{}-{}", EnumName(_type), EnumName(_source)));
}

void SubscriptionAnalyticsEventTrigger::OnCreate() {
    _subscriptionAnalytics = GetComponent<SubscriptionAnalyticsHelper>();
}

// True only for an offer of one of the two known subscriptions that the player does not hold at
// this moment. The answer can change between showing and hiding, so both ask again.
bool SubscriptionAnalyticsEventTrigger::MustLogEvent() const {
    // An offer authored without its helper on the same object names no subscription, and so has nothing to report.
    if (!App::IsValid() || !_subscriptionAnalytics) return false;
    switch (_subscriptionAnalytics->Type()) {
        case analytics::SubscriptionType::MultiplayerSubscription:
            return !App::MultiplayerSubscriptionInteractor().IsSubscriber();
        case analytics::SubscriptionType::SinglePlayerSubscription:
            return !App::SinglePlayerSubscriptionInteractor().IsSubscriber();
        default: return false;
    }
}

void SubscriptionAnalyticsEventTrigger::OnEnable() {
    if (!MustLogEvent()) return;
    _hasSubscribed = false;
    // The log call takes no arguments, so the type and source must be in place before it.
    _subscriptionAnalytics->UpdateAnalyticsInfo();
    analytics::Analytics::LogSubscriptionPrint();
}

void SubscriptionAnalyticsEventTrigger::OnDisable() {
    // Either sign of a purchase stops the refusal: the flag set through SetHasSubscribed, or the
    // interactor already reporting a subscriber.
    if (!_hasSubscribed && MustLogEvent()) analytics::Analytics::LogSubscriptionDeclined();
}

void DisableSceneObjectBasedOnSubscriptionConfig::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_singlePlayer", _singlePlayer);
    fields("_showOnShowPrice", _showOnShowPrice);
}

// The subscription lasts from creation to destruction, not just while enabled, because UpdateUi
// can switch off its own object. Tied to enabling, a hidden object would miss the config change
// that should bring it back.
void DisableSceneObjectBasedOnSubscriptionConfig::OnCreate() {
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &DisableSceneObjectBasedOnSubscriptionConfig::UpdateUi);
}

void DisableSceneObjectBasedOnSubscriptionConfig::OnDestroy() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

bool DisableSceneObjectBasedOnSubscriptionConfig::ShowSinglePlayerFreeTrialPrice() {
    return SinglePlayerSubscriptionInteractor::ShowWeeklyPrice();
}

bool DisableSceneObjectBasedOnSubscriptionConfig::ShowMultiplayerFreeTrialPrice() {
    return MultiplayerSubscriptionInteractor::ShowWeeklyPrice();
}

void DisableSceneObjectBasedOnSubscriptionConfig::UpdateUi() {
    const bool shows = _singlePlayer ? ShowSinglePlayerFreeTrialPrice() : ShowMultiplayerFreeTrialPrice();
    // Active when the two flags agree. With the default `_showOnShowPrice` of false, a stated
    // price (true) hides the object and an unstated one shows it; with true it is the reverse.
    GetSceneObject().SetActive(shows == _showOnShowPrice);
}

}  // namespace karvex::subscriptions
