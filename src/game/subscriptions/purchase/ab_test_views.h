#pragma once

#include "base/ref.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/analytics/analytics_enums.h"

namespace karvex::store {
class StoreItemPack;
class StoreItemPackData;
}  // namespace karvex::store

namespace karvex::subscriptions {

class SubscriptionStoreItemPackData;

/// Shows the multiplayer popup's control variant or its two-step variant, as the A/B record says, and carries the price
/// tier controls of the tests.
class MultiplayerSubscriptionAbTestPopupSelector final : public Component {
public:
    void Describe(Fields& fields) override;

    static analytics::SubscriptionPopupName EnabledPopup();
    void SetApplePriceTier1() { SetApplePriceTier(0); }
    void SetApplePriceTier2() { SetApplePriceTier(1); }
    void SetApplePriceTier3() { SetApplePriceTier(2); }
    void SetApplePriceTier4() { SetApplePriceTier(3); }

private:
    void OnEnable() override;
    void SetApplePriceTier(int tier);
    Routine ReEnable();

    Ref<SceneObject> _control;
    Ref<SceneObject> _twoStepA;
    Ref<SceneObject> _buttonContainer;
};

/// Beside a store pack view: sells the subscription with the free trial that the A/B record grants.
class FreeTrialDataChooser final : public Component {
public:
    void Describe(Fields& fields) override;
    void UpdateStoreItemPack();

private:
    void OnCreate() override;
    void OnEnable() override { UpdateStoreItemPack(); }
    void OnDestroy() override;

    Ref<SubscriptionStoreItemPackData> _dataNoFreeTrial;
    Ref<SubscriptionStoreItemPackData> _data7Days;
    Ref<SubscriptionStoreItemPackData> _data3Days;
    Ref<store::StoreItemPack> _storeItemPack;
};

}  // namespace karvex::subscriptions
