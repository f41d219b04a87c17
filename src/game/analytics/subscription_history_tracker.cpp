#include "game/analytics/subscription_history_tracker.h"

#include "base/log.h"
#include "framework/core/save/save_document.h"
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::analytics {

SubscriptionHistoryTracker::SubscriptionHistoryTracker() {
    App::MenusLoaded().Subscribe(this, &SubscriptionHistoryTracker::RegisterListeners);
}

// This is the tracker's dispose: the application's holdings destroy it with the application object, and no one else
// ends it, so the listeners are let go of here rather than in a separate call. An interactor destroyed first has
// cleared its reference, and is skipped.
SubscriptionHistoryTracker::~SubscriptionHistoryTracker() {
    if (_singlePlayerSubscription) _singlePlayerSubscription->OnChanged.UnsubscribeAll(this);
    if (_multiplayerSubscription) _multiplayerSubscription->OnChanged.UnsubscribeAll(this);
}

// The interactors are looked up in the holdings, not through App's getters, which take them to be there: a run whose
// application lacks one (or has lost it) is what the check's "null" case reports.
void SubscriptionHistoryTracker::RegisterListeners() {
    if (!_singlePlayerSubscription) {
        _singlePlayerSubscription = app::Holdings::Find<subscriptions::SinglePlayerSubscriptionInteractor>();
        if (_singlePlayerSubscription) {
            _singlePlayerSubscription->OnChanged.Subscribe(this, &SubscriptionHistoryTracker::CheckSubscription);
        }
    }
    if (!_multiplayerSubscription) {
        _multiplayerSubscription = app::Holdings::Find<subscriptions::MultiplayerSubscriptionInteractor>();
        if (_multiplayerSubscription) {
            _multiplayerSubscription->OnChanged.Subscribe(this, &SubscriptionHistoryTracker::CheckSubscription);
        }
    }
    CheckSubscription();
}

void SubscriptionHistoryTracker::CheckSubscription() {
    std::string status = "none";
    if (!_singlePlayerSubscription || !_multiplayerSubscription) {
        Log::Warning(
            "[SubscriptionHistoryTracker:CheckSubscription()] -> Subscription interactor is null, analytics will "
            "fallback to SubscriberStatus none.");
    } else if (_multiplayerSubscription->IsSubscriber()) {
        status = "premium_plus";
        Log::Info("[SubscriptionHistoryTracker:CheckSubscription()] -> Subscription changed to premium_plus.");
    } else if (_singlePlayerSubscription->IsSubscriber()) {
        status = "premium";
        Log::Info("[SubscriptionHistoryTracker:CheckSubscription()] -> Subscription changed to premium.");
    } else {
        Log::Info("[SubscriptionHistoryTracker:CheckSubscription()] -> Subscription changed to none.");
    }
    Analytics::ToolsAnalytics().SetUserProperty(AnalyticsUserProperties::SubscriberStatus, status);
}

core::SaveValue SubscriptionHistoryTracker::Save(const core::SaveDocument&) {
    return core::SaveObject().Set(SaveTag::HasEverSubscribed, _hasEverSubscribed);
}

void SubscriptionHistoryTracker::Load(const core::SaveValue& value, const core::SaveDocument&) {
    if (value.IsObject() && value.AsObject()[SaveTag::HasEverSubscribed].AsBool()) _hasEverSubscribed = true;
}

}  // namespace karvex::analytics
