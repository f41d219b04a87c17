#pragma once

#include "base/ref.h"
#include "base/tracked.h"
#include "framework/core/save/saveable.h"

namespace karvex::subscriptions {
class MultiplayerSubscriptionInteractor;
class SinglePlayerSubscriptionInteractor;
}  // namespace karvex::subscriptions

namespace karvex::analytics {

/// Keeps the user property "subscriber_status" on the subscription the player holds, and whether one was ever held.
class SubscriptionHistoryTracker final : public Tracked, public core::ISaveable {
public:
    KARVEX_ENUM(SaveTag, HasEverSubscribed = 1);

    SubscriptionHistoryTracker();
    ~SubscriptionHistoryTracker() override;

    /// The flag, read and written; the setter only has an effect while the flag is false, so only true sticks.
    bool HasEverSubscribed() const { return _hasEverSubscribed; }
    void SetHasEverSubscribed(bool value) { _hasEverSubscribed = _hasEverSubscribed || value; }

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    void RegisterListeners();
    /// Sets "subscriber_status" from the interactors, also when it does not change: at each menus load and at each
    /// change of either interactor.
    void CheckSubscription();

    Ref<subscriptions::SinglePlayerSubscriptionInteractor> _singlePlayerSubscription;
    Ref<subscriptions::MultiplayerSubscriptionInteractor> _multiplayerSubscription;
    bool _hasEverSubscribed = false;
};

}  // namespace karvex::analytics
