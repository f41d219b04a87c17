#include "game/subscriptions/purchase/ab_test_views.h"

#include "engine/routines/waits.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/legacy/store_item_pack.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {

KARVEX_COMPONENT(MultiplayerSubscriptionAbTestPopupSelector);
KARVEX_COMPONENT(FreeTrialDataChooser);

void MultiplayerSubscriptionAbTestPopupSelector::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("control", _control);
    fields("twoStepA", _twoStepA);
    fields("buttonContainer", _buttonContainer);
    fields.Method("SetApplePriceTier1", &MultiplayerSubscriptionAbTestPopupSelector::SetApplePriceTier1);
    fields.Method("SetApplePriceTier2", &MultiplayerSubscriptionAbTestPopupSelector::SetApplePriceTier2);
    fields.Method("SetApplePriceTier3", &MultiplayerSubscriptionAbTestPopupSelector::SetApplePriceTier3);
    fields.Method("SetApplePriceTier4", &MultiplayerSubscriptionAbTestPopupSelector::SetApplePriceTier4);
}

analytics::SubscriptionPopupName MultiplayerSubscriptionAbTestPopupSelector::EnabledPopup() {
    return MultiplayerSubscriptionAbTestConfig::Get().ControlEnabled ? analytics::SubscriptionPopupName::Control
                                                                     : analytics::SubscriptionPopupName::TwoStep;
}

// The layout shown is the one the offer's events name, until the popup is hidden again.
void MultiplayerSubscriptionAbTestPopupSelector::OnEnable() {
    analytics::Analytics::SetLastSubscriptionPopupName(EnabledPopup());
    if (_control) _control->SetActive(false);
    if (_twoStepA) _twoStepA->SetActive(false);
    const bool twoStep = EnabledPopup() == analytics::SubscriptionPopupName::TwoStep;
    if (twoStep && _twoStepA) _twoStepA->SetActive(true);
    if (!twoStep && _control) _control->SetActive(true);
}

void MultiplayerSubscriptionAbTestPopupSelector::SetApplePriceTier(int tier) {
    if (!App::IsValid()) return;
    App::MultiplayerSubscriptionInteractor().SetApplePriceTier(tier);
    StartRoutine(ReEnable());
}

Routine MultiplayerSubscriptionAbTestPopupSelector::ReEnable() {
    if (!_buttonContainer) co_return;
    _buttonContainer->SetActive(false);
    co_await NextFrame();
    if (_buttonContainer) _buttonContainer->SetActive(true);
}

void FreeTrialDataChooser::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("dataNoFreeTrial", _dataNoFreeTrial);
    fields.Required("data7Days", _data7Days);
    fields.Required("data3Days", _data3Days);
}

void FreeTrialDataChooser::OnCreate() {
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &FreeTrialDataChooser::UpdateStoreItemPack);
    UpdateStoreItemPack();
}

void FreeTrialDataChooser::OnDestroy() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void FreeTrialDataChooser::UpdateStoreItemPack() {
    const Ref<store::StoreItemPack> pack = GetComponent<store::StoreItemPack>();
    if (!pack) return;
    // While the headshot challenge is on, the pack sells the same trial as without it.
    pack->SetData(SubscriptionAbTestConfig::Use3DaysFreeTrial() ? _data3Days : _data7Days);
}

}  // namespace karvex::subscriptions
