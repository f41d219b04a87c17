#pragma once

#include <vector>

#include "base/ref.h"
#include "engine/scene/component.h"
#include "game/analytics/analytics.h"

namespace karvex::subscriptions {

/// Covers a store card with its overlays while the player holds the card's subscription.
class SubscriptionStoreCardAvailabilityChecker final : public Component {
public:
    KARVEX_ENUM(SubscriptionTypeCheck, SinglePlayer = 0, Multiplayer = 1);

    void Describe(Fields& fields) override;
    void SubscriptionStateChanged();

private:
    void OnCreate() override;
    void OnStart() override { SubscriptionStateChanged(); }
    void OnEnable() override { SubscriptionStateChanged(); }
    void OnDestroy() override;

    SubscriptionTypeCheck _subscriptionType = SubscriptionTypeCheck::SinglePlayer;
    std::vector<Ref<SceneObject>> _disabledOverlayList;
};

/// The subscription and the source that an offer reports.
class SubscriptionAnalyticsHelper final : public Component {
public:
    void Describe(Fields& fields) override;
    void UpdateAnalyticsInfo() const;
    analytics::SubscriptionType Type() const { return _type; }
    /// Written only, by the offers that share one helper between several; it is read through the helper's reports.
    void SetSource(analytics::SubscriptionSource source) { _source = source; }

private:
    analytics::SubscriptionType _type = analytics::SubscriptionType::NotSpecified;
    analytics::SubscriptionSource _source = analytics::SubscriptionSource::NotSpecified;
};

/// Logs an offer's showing, and its refusal when it goes without a purchase.
class SubscriptionAnalyticsEventTrigger final : public Component {
public:
    bool MustLogEvent() const;
    void SetHasSubscribed() { _hasSubscribed = true; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<SubscriptionAnalyticsHelper> _subscriptionAnalytics;
    bool _hasSubscribed = false;
};

/// Shows its object only when the chosen subscription states, or does not state, the weekly price of its trial.
class DisableSceneObjectBasedOnSubscriptionConfig final : public Component {
public:
    void Describe(Fields& fields) override;
    void UpdateUi();

    /// Whether Premium's, and Devevar Idad's, offer screens state the weekly price of the free trial.
    static bool ShowSinglePlayerFreeTrialPrice();
    static bool ShowMultiplayerFreeTrialPrice();

private:
    void OnCreate() override;
    void OnEnable() override { UpdateUi(); }
    void OnDestroy() override;

    bool _singlePlayer = true;
    bool _showOnShowPrice = false;
};

}  // namespace karvex::subscriptions
