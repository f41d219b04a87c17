#include "game/subscriptions/purchase/ab_test_views.h"

#include "engine/routines/waits.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/legacy/store_item_pack.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {

KARVEX_COMPONENT(MultiplayerSubscriptionAbTestPopupSelector);
KARVEX_COMPONENT(FreeTrialDataChooser);

void MultiplayerSubscriptionAbTestPopupSelector::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("control", _control);
    fields.Required("twoStepA", _twoStepA);
    fields.Required("buttonContainer", _buttonContainer);
    fields.Method("SetApplePriceTier1", &MultiplayerSubscriptionAbTestPopupSelector::SetApplePriceTier1);
    fields.Method("SetApplePriceTier2", &MultiplayerSubscriptionAbTestPopupSelector::SetApplePriceTier2);
    fields.Method("SetApplePriceTier3", &MultiplayerSubscriptionAbTestPopupSelector::SetApplePriceTier3);
    fields.Method("SetApplePriceTier4", &MultiplayerSubscriptionAbTestPopupSelector::SetApplePriceTier4);
}

analytics::SubscriptionPopupName MultiplayerSubscriptionAbTestPopupSelector::EnabledPopup() {
    return MultiplayerSubscriptionAbTestConfig::Get().ControlEnabled ? analytics::SubscriptionPopupName::Control
                                                                     : analytics::SubscriptionPopupName::TwoStep;
}

// The offer's events name the layout shown, until the popup is hidden again; without a name set they would say that
// none was shown. The popup names it itself only when this selector is its first step, so a selector placed on a later
// step of a path names it here, as that step is switched on.
void MultiplayerSubscriptionAbTestPopupSelector::OnEnable() {
    analytics::Analytics::SetLastSubscriptionPopupName(EnabledPopup());
    _control->SetActive(false);
    _twoStepA->SetActive(false);
    const analytics::SubscriptionPopupName popup = EnabledPopup();
    if (popup == analytics::SubscriptionPopupName::TwoStep) _twoStepA->SetActive(true);
    if (popup == analytics::SubscriptionPopupName::Control) _control->SetActive(true);
}

void MultiplayerSubscriptionAbTestPopupSelector::SetApplePriceTier(int tier) {
    App::MultiplayerSubscriptionInteractor().SetApplePriceTier(tier);
    StartRoutine(ReEnable());
}

Routine MultiplayerSubscriptionAbTestPopupSelector::ReEnable() {
    _buttonContainer->SetActive(false);
    co_await NextFrame();
    _buttonContainer->SetActive(true);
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
    _storeItemPack = GetComponent<store::StoreItemPack>();
    // Placed on an object whose pack view was taken away, the chooser has nothing to fill.
    if (!_storeItemPack) return;
    // The pack without a trial is kept for the headshot challenge, but while the challenge is on the pack sells the
    // same trial as while it is off, so the challenge's switch is not read here and that pack is never shown.
    _storeItemPack->SetData(SubscriptionAbTestConfig::Use3DaysFreeTrial() ? _data3Days : _data7Days);
}

}  // namespace karvex::subscriptions
